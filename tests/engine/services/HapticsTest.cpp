/*
 * Plays presets through the static Haptics interface and compares the list it records with what
 * should have been played. That state outlives a test, so the fixture resets it before and after
 * each one. The tests cover the on/off switch, the limits on duration and strength, and the lookup
 * of standard presets by kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/Haptics.h"

namespace rollway {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() { Haptics::Reset(); }
    ~HapticsTest() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, SwitchedOffNothingPlaysAndSwitchedOnThePresetIsRecorded) {
    const HapticPreset tap{"LightImpact", 15, 0.35f};
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::PlayPreset(tap);
    EXPECT_TRUE(Haptics::PlayedPresets().empty());

    Haptics::SetEnabled(true);
    Haptics::PlayPreset(tap);
    Haptics::PlayPreset({"HeavyImpact", 40, 1.0f});
    EXPECT_EQ(Haptics::PlayedPresets(), (std::vector<HapticPreset>{tap, {"HeavyImpact", 40, 1.0f}}));
}

TEST_F(HapticsTest, PresetsAreKeptWithinWhatADeviceAccepts) {
    // An empty played means that nothing may be recorded for the given preset.
    struct Case { HapticPreset given; std::optional<HapticPreset> played; };
    // A duration or strength of zero, a negative duration or a NaN strength drops the preset.
    // Values that are too large are cut to the limit instead: 60000 ms becomes 5000 and strength
    // 3.0 becomes 1.0.
    const Case cases[] = {
        {{"None", 0, 0.0f}, std::nullopt},
        {{"Silent", 50, 0.0f}, std::nullopt},
        {{"Negative", -10, 0.5f}, std::nullopt},
        {{"NaN", 20, std::nanf("")}, std::nullopt},
        {{"TooStrong", 20, 3.0f}, HapticPreset{"TooStrong", 20, 1.0f}},
        {{"TooLong", 60000, 0.5f}, HapticPreset{"TooLong", 5000, 0.5f}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's record, so the list can be compared with exactly one preset.
        // Playing straight afterwards also relies on Reset leaving haptics switched on.
        Haptics::Reset();
        Haptics::PlayPreset(c.given);
        if (c.played) {
            EXPECT_EQ(Haptics::PlayedPresets(), std::vector<HapticPreset>{*c.played}) << c.given.name;
        } else {
            EXPECT_TRUE(Haptics::PlayedPresets().empty()) << c.given.name;
        }
    }
}

TEST_F(HapticsTest, StandardPresetsAreFoundByKindInAnySpelling) {
    for (const char* spelling : {"LightImpact", "light impact", "LIGHT_IMPACT"}) {
        std::optional<HapticPreset> preset = Haptics::StandardPreset(spelling);
        ASSERT_TRUE(preset) << spelling;
        EXPECT_EQ(preset->name, "LightImpact");
    }
    for (const char* kind : {"Selection", "Success", "Warning", "Failure", "MediumImpact", "HeavyImpact",
                             "RigidImpact", "SoftImpact"}) {
        std::optional<HapticPreset> preset = Haptics::StandardPreset(kind);
        ASSERT_TRUE(preset) << kind;
        EXPECT_GT(preset->durationMs, 0) << kind;
        EXPECT_GT(preset->strength, 0.0f) << kind;
    }
    // "None" is a known kind that plays nothing, whereas an unknown kind gives no preset.
    ASSERT_TRUE(Haptics::StandardPreset("None"));
    Haptics::PlayPreset(*Haptics::StandardPreset("None"));
    EXPECT_TRUE(Haptics::PlayedPresets().empty());
    EXPECT_FALSE(Haptics::StandardPreset("Thunder"));
}

}  // namespace
}  // namespace rollway
