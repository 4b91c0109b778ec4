/*
 * Checks the game's analytics, haptics and social start-up by driving their components in a small
 * world and reading back what the platform side recorded. Those records are static, so each test
 * starts by resetting them. The level test goes furthest: frames advance the play time, and the
 * result is checked in the event list, the log and the analytics file.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/services/HapticManager.h"
#include "game/services/SDKEvents.h"
#include "game/services/SocialInit.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"
#include "platform/Time.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::Reset();
        Haptics::Reset();
        SocialSdk::Reset();
    }
    // Done here and not in the test body, because a failed ASSERT leaves the body early and would
    // keep the clock frozen for the next test.
    void TearDown() override { testing_hooks::UnfreezeClocks(); }
    testing_support::TempDataFolder folder;
    World world;
};

TEST_F(ServicesTest, LevelFinishReportsWholeSecondsOfTheGameClockAndTheLogAgrees) {
    SDKEvents& sdk = CreateObject("sdk").AddComponent<SDKEvents>();
    // This half second passes before the level starts and must not count: with it the 75.9 s below
    // would be 76.4 and be reported as 76.
    world.Frame(0.5f);
    sdk.LevelStarted(4);
    // The play time follows the frames, not the wall clock, and goes on in a pause.
    testing_hooks::FreezeMonotonicSeconds(100.0);
    Time::SetTimeScale(0.0f);
    // 759 frames of 0.1 s make 75.9 s, and the event must say 75: the fraction is dropped, not
    // rounded up to 76.
    for (int i = 0; i < 759; ++i) world.Frame(0.1f);
    Time::SetTimeScale(1.0f);
    ScopedLogCapture log;
    sdk.LevelEnded(4, "win", true);
    const auto& sent = Analytics::ReportedEvents();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].params.size(), 1u);
    EXPECT_EQ(sent[0].params[0].first, "level_number");
    const auto& p = sent[1].params;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].first, "level_number");
    EXPECT_EQ(std::get<int>(p[0].second), 4);
    EXPECT_EQ(std::get<std::string>(p[1].second), "win");
    EXPECT_EQ(p[2].first, "time");
    EXPECT_EQ(std::get<int>(p[2].second), 75);
    EXPECT_TRUE(log.Contains("<color=yellow>Level finished: 4; Result: win;</color><color=yellow> Time: 75;</color>"));
    // Both events reached the analytics file, one line each.
    auto text = ReadWholeFile(PathInData("analytics.jsonl"));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
    EXPECT_NE(text->find(R"("event":"level_finish")"), std::string::npos);
}

TEST_F(ServicesTest, HapticsPlayTheConfiguredPresetAndNothingWhenSwitchedOff) {
    HapticManager& h = CreateObject("haptics").AddComponent<HapticManager>();
    Haptics::SetEnabled(true);
    h.Play(VibroImpact::TowerSkillCharged);
    ASSERT_EQ(Haptics::PlayedPresets().size(), 1u);
    EXPECT_EQ(Haptics::PlayedPresets()[0].name, "Success");
    Haptics::SetEnabled(false);
    // Played while switched off, so the list keeps its one preset.
    h.Play(VibroImpact::Roll);
    EXPECT_EQ(Haptics::PlayedPresets().size(), 1u);
    Haptics::SetEnabled(true);
}

TEST_F(ServicesTest, SocialStartupInitialisesOnceAndActivatesOnEveryStartAndResume) {
    CreateObject("social").AddComponent<SocialInit>();
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);
    Application::Resumed().Fire();
    EXPECT_EQ(SocialSdk::ActivationCount(), 2);
}

}  // namespace
