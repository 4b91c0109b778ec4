// The bot plays each board at the level number it comes at in the game, and wins.
#include <gtest/gtest.h>

#include "engine/services/RunReportData.h"
#include "game/autoplay/AutoplayBot.h"
#include "platform/Log.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

// A board's level number, and the seed it is played with.
struct BoardCase {
    int level;
    uint32_t seed;
};
void PrintTo(const BoardCase& c, std::ostream* os) { *os << "level " << c.level << ", seed " << c.seed; }

class BoardsBotTest : public testing_support::LevelSession, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardsBotTest, TheBotWinsTheBoardAtItsOwnLevel) {
    const int level = GetParam().level;
    OpenStoredLevel(level, GetParam().seed);
    if (HasFatalFailure()) return;
    ScopedLogCapture log;
    SceneObject& object = CreateObject("Autoplay Bot");
    DontDestroyOnLoad(object);
    AutoplayBot& bot = object.AddComponent<AutoplayBot>();
    bot._levelsToPlay = 0;  // the test stops after one level
    const int maxFrames = static_cast<int>(400.0f / kFrame);
    for (int i = 0; i < maxFrames && bot.LevelsEnded() == 0; ++i) Frame();
    ASSERT_GE(bot.LevelsEnded(), 1) << log.Joined();
    const auto& report = app::RunReportData::Instance().levels.at(0);
    EXPECT_EQ(report["level"], level);
    EXPECT_EQ(report["result"], "win") << log.Joined();
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardsBotTest,
                         ::testing::Values(BoardCase{1, 2}, BoardCase{2, 2}, BoardCase{3, 2}, BoardCase{4, 2},
                                           BoardCase{5, 2}, BoardCase{6, 2}, BoardCase{7, 2}, BoardCase{8, 2},
                                           BoardCase{9, 2}, BoardCase{10, 2}, BoardCase{11, 2}, BoardCase{12, 2},
                                           // towers that left only a gap along the edge of the boulder field
                                           BoardCase{11, 4011}, BoardCase{11, 18011}));

}  // namespace
}  // namespace rollway
