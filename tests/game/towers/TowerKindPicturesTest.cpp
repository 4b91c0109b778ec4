/*
 * Checks the pictures made in code for the kinds of tower: that each is registered under its name
 * at its size, that the tower list refers to those names, and that the images are usable on
 * screen. The image checks read raw pixels, mostly the alpha channel, through small helpers that
 * register the pictures first, so every test can run alone or in any order. The list of expected
 * pictures is built anew on each call but in a fixed order, which lets one test match two passes
 * over it by index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "game/dice/TowerKindPictures.h"
#include "platform/Pictures.h"

using namespace rollway;
namespace tkp = rollway::TowerKindPictures;

namespace {

struct Expected {
    std::string name;
    int width, height;
};

// Three pictures for each kind, then the seven shared ones. A new picture has to be added here to
// be covered by the size and version tests.
std::vector<Expected> AllPictures() {
    std::vector<Expected> all;
    for (int i = 0; i < tkp::kKindCount; ++i) {
        all.push_back({tkp::kFacetNames[i], tkp::kFacetSize, tkp::kFacetSize});
        all.push_back({tkp::kIconNames[i], tkp::kIconSize, tkp::kIconSize});
        all.push_back({tkp::kCardNames[i], tkp::kCardWidth, tkp::kCardHeight});
    }
    all.push_back({tkp::kLock, tkp::kLockSize, tkp::kLockSize});
    all.push_back({tkp::kSelectorEntryDefault, tkp::kSelectorEntrySize, tkp::kSelectorEntrySize});
    all.push_back({tkp::kSelectorEntrySelected, tkp::kSelectorEntrySize, tkp::kSelectorEntrySize});
    all.push_back({tkp::kRerollButton, tkp::kRerollButtonSize, tkp::kRerollButtonSize});
    all.push_back({tkp::kUnlockStep, tkp::kUnlockStepSize, tkp::kUnlockStepSize});
    all.push_back({tkp::kUnlockStepPassed, tkp::kUnlockStepSize, tkp::kUnlockStepSize});
    all.push_back({tkp::kDieBody, tkp::kDieBodySize, tkp::kDieBodySize});
    return all;
}

const render::Texture& Registered(const std::string& name) {
    tkp::EnsureRegistered();
    const render::Picture* picture = render::FindPicture(name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one. The name has to be a registered one.
    EXPECT_NE(picture, nullptr) << name;
    return picture->texture;
}

// Pixels are stored row by row with four bytes each, alpha last. In a picture 64 wide, pixel (2,
// 1) has its alpha at (64 + 2) * 4 + 3 = 267. Both coordinates must lie inside the picture.
uint8_t AlphaAt(const render::Texture& t, int x, int y) {
    return t.Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.Width()) + static_cast<size_t>(x)) * 4 + 3];
}

// Share of pixels at least half covered.
float CoveredShare(const render::Texture& t) {
    int covered = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) covered += AlphaAt(t, x, y) >= 128 ? 1 : 0;
    return static_cast<float>(covered) / static_cast<float>(t.Width() * t.Height());
}

TEST(TowerKindPicturesTest, EveryNameIsRegisteredAtItsSize) {
    tkp::EnsureRegistered();
    for (const Expected& e : AllPictures()) {
        // Stops the test at a missing name, before Registered reads the texture behind it.
        ASSERT_TRUE(HasPicture(e.name)) << e.name;
        const render::Texture& t = Registered(e.name);
        EXPECT_EQ(t.Width(), e.width) << e.name;
        EXPECT_EQ(t.Height(), e.height) << e.name;
        EXPECT_GT(CoveredShare(t), 0.1f) << e.name << " is (nearly) empty";
    }
}

TEST(TowerKindPicturesTest, LaterCallsLeaveThePicturesAlone) {
    tkp::EnsureRegistered();
    std::vector<uint32_t> versions;
    // The versions are noted once everything is registered; after the repeated calls below each
    // must still be the same.
    for (const Expected& e : AllPictures()) versions.push_back(Registered(e.name).Version());
    tkp::EnsureRegistered();
    tkp::EnsureRegistered();
    const std::vector<Expected> all = AllPictures();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Registered(all[i].name).Version(), versions[i]) << all[i].name;
}

// The names the tower list asks for are the names made here, kind by kind.
TEST(TowerKindPicturesTest, TowerListNamesTheseKindPictures) {
    std::ifstream file(std::string(ROLLWAY_SOURCE_DIR) + "/data/assets/towers_datas.asset.json");
    // Checked before parsing, which would throw on a file that could not be opened.
    ASSERT_TRUE(file.good());
    const nlohmann::json towers = nlohmann::json::parse(file)["Towers"];
    // The loop indexes the list by kind, and reading past the end of a constant JSON array is
    // undefined, so the sizes must agree first.
    ASSERT_EQ(towers.size(), static_cast<size_t>(tkp::kKindCount));
    for (int i = 0; i < tkp::kKindCount; ++i) {
        const nlohmann::json& kind = towers[static_cast<size_t>(i)];
        EXPECT_EQ(kind["FacetMaterial"]["_texture"], tkp::FacetName(i));
        EXPECT_EQ(kind["SelectIcon"], tkp::IconName(i));
        EXPECT_EQ(kind["UnlockCard"], tkp::CardName(i));
    }
    // The nearest index on either side of the valid range. The names come back as empty strings
    // there; a null pointer would fail the comparison.
    for (int outside : {-1, tkp::kKindCount}) {
        EXPECT_STREQ(tkp::FacetName(outside), "");
        EXPECT_STREQ(tkp::IconName(outside), "");
        EXPECT_STREQ(tkp::CardName(outside), "");
    }
}

// Facets cover the die's faces whole; icons, cards and the lock lie on other things and
// keep their symbol clear of the picture's edge (nothing cut off, no box round it).
TEST(TowerKindPicturesTest, FacetsAreOpaqueAndIconsStandFree) {
    for (int kind = 0; kind < tkp::kKindCount; ++kind) {
        const render::Texture& facet = Registered(tkp::kFacetNames[kind]);
        // Counts every pixel that is not fully opaque, so a single soft one is enough to fail.
        int seeThrough = 0;
        for (int y = 0; y < facet.Height(); ++y)
            for (int x = 0; x < facet.Width(); ++x) seeThrough += AlphaAt(facet, x, y) < 255 ? 1 : 0;
        EXPECT_EQ(seeThrough, 0) << tkp::kFacetNames[kind];
    }
    std::vector<std::string> free = {tkp::kLock, tkp::kRerollButton, tkp::kUnlockStep, tkp::kSelectorEntrySelected};
    for (int kind = 0; kind < tkp::kKindCount; ++kind) free.push_back(tkp::kIconNames[kind]);
    for (const std::string& name : free) {
        const render::Texture& t = Registered(name);
        const int w = t.Width(), h = t.Height();
        // Adds up the alpha along all four edges, corners twice. One fully opaque edge pixel
        // already reaches the limit of 255, while a faint trace passes: twenty pixels of alpha 12
        // make 240.
        int border = 0;
        for (int i = 0; i < w; ++i) border += AlphaAt(t, i, 0) + AlphaAt(t, i, h - 1);
        for (int i = 0; i < h; ++i) border += AlphaAt(t, 0, i) + AlphaAt(t, w - 1, i);
        EXPECT_LT(border, 255) << name << " touches its edge";
    }
}

// The six kinds must be told apart at a glance: seen as small as 12 x 12 pixels, every pair
// of icons still differs clearly in shape or colour.
TEST(TowerKindPicturesTest, KindsDifferAtAGlance) {
    constexpr int kCells = 12;
    std::vector<std::vector<float>> small(tkp::kKindCount);
    for (int kind = 0; kind < tkp::kKindCount; ++kind) {
        const render::Texture& t = Registered(tkp::kIconNames[kind]);
        small[kind].assign(kCells * kCells * 4, 0.0f);
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                // Integer division maps each pixel to one of 12 x 12 cells. In a picture 128 by
                // 128, pixel (50, 100) falls in column 4 and row 9, so its four sums start at (9 *
                // 12 + 4) * 4 = 448. A coordinate stays below the size, so the result never
                // reaches 12.
                const size_t cell = (static_cast<size_t>(y * kCells / t.Height()) * kCells + static_cast<size_t>(x * kCells / t.Width())) * 4;
                const uint8_t* px = &t.Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.Width()) + static_cast<size_t>(x)) * 4];
                const float a = px[3] / 255.0f;
                // Colour is weighted by alpha, so whatever colour a see-through pixel holds does
                // not count as a difference.
                for (int c = 0; c < 3; ++c) small[kind][cell + c] += px[c] / 255.0f * a;
                small[kind][cell + 3] += a;
            }
        // Worked out as a float, because the picture's size need not be a multiple of 12.
        const float perCell = static_cast<float>(t.Width() * t.Height()) / (kCells * kCells);
        for (float& v : small[kind]) v /= perCell;
    }
    // The inner loop starts after the outer index, so each pair is compared once and no icon with
    // itself.
    for (int a = 0; a < tkp::kKindCount; ++a)
        for (int b = a + 1; b < tkp::kKindCount; ++b) {
            float difference = 0.0f;
            for (size_t i = 0; i < small[a].size(); ++i) difference += std::fabs(small[a][i] - small[b][i]);
            // An opaque white cell against an empty one adds 4, one for each channel. The average
            // of 0.25 over 144 cells is a total of 36, so two icons must differ by more than nine
            // such cells.
            EXPECT_GT(difference / (kCells * kCells), 0.25f) << tkp::kIconNames[a] << " looks like " << tkp::kIconNames[b];
        }
}

}  // namespace
