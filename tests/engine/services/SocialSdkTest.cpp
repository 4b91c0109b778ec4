/*
 * Runs the start-up and resume sequence of SocialSdk with the application id taken from the
 * environment, from services.json, or not available at all. The captured log must tell whether an
 * id is present without containing it. SDK state and environment variables last for the whole
 * process, so the fixture clears both around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/TempDataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"

namespace rollway {
namespace {

constexpr const char* kSecret = "app-4815162342-secret";

class SocialSdkTest : public ::testing::Test {
protected:
    // The folder member is built before this body and destroyed after the destructor's body, so
    // both resets run while it exists.
    SocialSdkTest() {
        ::unsetenv("ROLLWAY_SOCIAL_APP_ID");
        SocialSdk::Reset();
    }
    ~SocialSdkTest() override {
        ::unsetenv("ROLLWAY_SOCIAL_APP_ID");
        SocialSdk::Reset();
    }

    // The start-up sequence of the game: initialise once, then activate on each resume.
    void StartAndResumeTwice() {
        int completions = 0;
        SocialSdk::Initialize([&] {
            ++completions;
            SocialSdk::ActivateApp();
        });
        // Initialize must have called back before it returned; the lambda also captures a local by
        // reference.
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(SocialSdk::IsInitialized());
        SocialSdk::ActivateApp();
        SocialSdk::ActivateApp();
        // One activation inside the callback and two resumes make three.
        EXPECT_EQ(SocialSdk::ActivationCount(), 3);
    }

    test::TempDataFolder folder;
};

TEST_F(SocialSdkTest, TheApplicationIdIsNeverLoggedWhereverItComesFrom) {
    {
        ::setenv("ROLLWAY_SOCIAL_APP_ID", kSecret, 1);
        ScopedLogCapture log;
        StartAndResumeTwice();
        EXPECT_TRUE(SocialSdk::HasApplicationId());
        EXPECT_TRUE(log.Contains("present"));
        EXPECT_FALSE(log.Contains(kSecret)) << log.Joined();
        EXPECT_TRUE(log.Contains("activated (3)"));
    }
    ::unsetenv("ROLLWAY_SOCIAL_APP_ID");
    // Puts the activation count back to zero, so the second pass can expect three again. With the
    // variable unset, the id can come only from services.json.
    SocialSdk::Reset();
    {
        ASSERT_TRUE(ReplaceFileAtomically(folder.File("services.json"),
                                          std::string(R"({"socialAppId": ")") + kSecret + "\"}"));
        ScopedLogCapture log;
        StartAndResumeTwice();
        EXPECT_TRUE(SocialSdk::HasApplicationId());
        EXPECT_FALSE(log.Contains(kSecret)) << log.Joined();
    }
}

TEST_F(SocialSdkTest, WithoutSettingsItStillStartsAndSaysTheIdIsAbsent) {
    ASSERT_TRUE(ReplaceFileAtomically(folder.File("services.json"), "{not json"));
    ScopedLogCapture log;
    SocialSdk::ActivateApp();  // too early: not counted
    EXPECT_EQ(SocialSdk::ActivationCount(), 0);
    // The helper still expects three activations, so the early call must leave no trace.
    StartAndResumeTwice();
    EXPECT_FALSE(SocialSdk::HasApplicationId());
    EXPECT_TRUE(log.Contains("absent"));
    EXPECT_EQ(folder.Read("services.json"), "{not json");  // a settings file is never moved or rewritten
}

}  // namespace
}  // namespace rollway
