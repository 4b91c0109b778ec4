// The bot plays each board at the level number it comes at in the game, and wins.
#include <gtest/gtest.h>

#include "engine/services/RunReportData.h"
#include "game/autoplay/AutoplayBot.h"
#include "platform/Log.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class BoardsBotTest : public testing_support::LevelSession, public ::testing::WithParamInterface<int> {};

TEST_P(BoardsBotTest, TheBotWinsTheBoardAtItsOwnLevel) {
    const int level = GetParam();
    OpenStoredLevel(level, 2);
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

INSTANTIATE_TEST_SUITE_P(Boards, BoardsBotTest, ::testing::Range(1, 13));

}  // namespace
}  // namespace rollway
