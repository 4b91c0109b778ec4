/*
 * Tests the interface pictures at both ends: the pixels made in code and the level templates that
 * refer to them by name. The pixel tests register the pictures, fetch their textures through the
 * picture library and measure coverage, edges and colour. The template test reads the JSON files
 * directly, without building a scene, and walks objects and components with small search helpers.
 * Those helpers return pointers into the parsed document, so the document must outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "game/ui/presentation/InterfacePictures.h"
#include "platform/Pictures.h"

using namespace rollway;
namespace ip = rollway::InterfacePictures;

namespace {

// Registers first, so a test can ask for a picture without relying on another test having run.
const render::Texture& Registered(const std::string& name) {
    ip::EnsureRegistered();
    const render::Picture* picture = render::FindPicture(name);
    EXPECT_NE(picture, nullptr) << name;
    return picture->texture;
}

// Four bytes a pixel, row after row from the first: in a picture 10 wide, x = 2, y = 1 starts at
// byte (1 * 10 + 2) * 4 = 48. The pointer looks into the texture's own pixels.
const uint8_t* PixelAt(const render::Texture& t, int x, int y) {
    return &t.Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.Width()) + static_cast<size_t>(x)) * 4];
}

// Every picture is made at its size, holds a real symbol, and keeps it clear of the edge
// on a transparent background (nothing cut off, no box round it on the button's disc).
TEST(InterfacePicturesTest, EveryNameIsRegisteredAndStandsFree) {
    ip::EnsureRegistered();
    for (const char* name : ip::kNames) {
        ASSERT_TRUE(HasPicture(name)) << name;
        const render::Texture& t = Registered(name);
        ASSERT_EQ(t.Width(), ip::kSize) << name;
        ASSERT_EQ(t.Height(), ip::kSize) << name;
        int covered = 0, border = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                const uint8_t alpha = PixelAt(t, x, y)[3];
                covered += alpha >= 128 ? 1 : 0;
                // Sums the alpha instead of counting pixels, so faint smoothing at the edge
                // passes: three border pixels of alpha 60 make 180, under the limit of 255, while
                // one opaque pixel fails. The single condition adds a corner only once.
                if (x == 0 || y == 0 || x == t.Width() - 1 || y == t.Height() - 1) border += alpha;
            }
        EXPECT_GT(covered, t.Width() * t.Height() / 10) << name << " is (nearly) empty";
        EXPECT_LT(border, 255) << name << " touches its edge";
    }
}

// Versions are noted after the first registration and compared after two more calls. Both loops
// run through kNames in the same order, which is what lets the index i pair them up.
TEST(InterfacePicturesTest, LaterCallsLeaveThePicturesAlone) {
    ip::EnsureRegistered();
    std::vector<uint32_t> versions;
    for (const char* name : ip::kNames) versions.push_back(Registered(name).Version());
    ip::EnsureRegistered();
    ip::EnsureRegistered();
    size_t i = 0;
    for (const char* name : ip::kNames) EXPECT_EQ(Registered(name).Version(), versions[i++]) << name;
}

// The switch must tell on from off even seen small: averaged over a 12 x 12 grid the two
// pictures still differ clearly, and only the off picture carries the red strike.
TEST(InterfacePicturesTest, HapticsOnAndOffDifferAtAGlance) {
    constexpr int kCells = 12;
    auto small = [](const render::Texture& t) {
        std::vector<float> cells(kCells * kCells * 4, 0.0f);
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                // Multiplying before dividing keeps the cell index between 0 and 11: at a height
                // of 24, row 23 gives 23 * 12 / 24 = 11. The final factor of 4 leaves room for
                // red, green, blue and alpha.
                const size_t cell = (static_cast<size_t>(y * kCells / t.Height()) * kCells + static_cast<size_t>(x * kCells / t.Width())) * 4;
                const uint8_t* px = PixelAt(t, x, y);
                const float a = px[3] / 255.0f;
                // Colour is weighted by alpha, so the colour stored in transparent pixels cannot
                // make two pictures seem different.
                for (int c = 0; c < 3; ++c) cells[cell + c] += px[c] / 255.0f * a;
                cells[cell + 3] += a;
            }
        const float perCell = static_cast<float>(t.Width() * t.Height()) / (kCells * kCells);
        for (float& v : cells) v /= perCell;
        return cells;
    };
    const std::vector<float> on = small(Registered(ip::kHapticsOn)), off = small(Registered(ip::kHapticsOff));
    float difference = 0.0f;
    for (size_t i = 0; i < on.size(); ++i) difference += std::fabs(on[i] - off[i]);
    // Divided by the cells but not the channels, so this is the mean per cell of four summed
    // differences, with 4 as its ceiling.
    EXPECT_GT(difference / (kCells * kCells), 0.25f);

    auto redPixels = [](const render::Texture& t) {
        int red = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                const uint8_t* px = PixelAt(t, x, y);
                red += px[3] > 200 && px[0] > 180 && px[1] < 100 && px[2] < 100 ? 1 : 0;
            }
        return red;
    };
    EXPECT_EQ(redPixels(Registered(ip::kHapticsOn)), 0);
    EXPECT_GT(redPixels(Registered(ip::kHapticsOff)), ip::kSize * ip::kSize / 50);
}

// ---- The level templates use these names ------------------------------------------------

nlohmann::json Template(const std::string& file) {
    std::ifstream in(std::string(ROLLWAY_SOURCE_DIR) + "/data/templates/" + file);
    EXPECT_TRUE(in.good()) << file;
    // A file that cannot be opened records a failure and yields an empty object, in which the
    // searches below find nothing and return null.
    return in.good() ? nlohmann::json::parse(in)["root"] : nlohmann::json::object();
}

// The member's array in place (so pointers into it stay valid), or an empty one.
const nlohmann::json& List(const nlohmann::json& object, const char* member) {
    // Static, so the reference returned for a missing member stays valid after the call.
    static const nlohmann::json kNone = nlohmann::json::array();
    return object.contains(member) ? object.at(member) : kNone;
}

// The first object (depth first) named `name`, or null.
const nlohmann::json* FindObject(const nlohmann::json& object, const std::string& name) {
    // The object itself is tested before its children, so an outer match wins over a nested one of
    // the same name.
    if (object.value("name", "") == name) return &object;
    for (const nlohmann::json& child : List(object, "children"))
        if (const nlohmann::json* found = FindObject(child, name)) return found;
    return nullptr;
}

const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    for (const nlohmann::json& component : List(object, "components"))
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

// The picture of the button's "Icon" child.
std::string IconPicture(const nlohmann::json& button) {
    // Missing parts come back as readable text, so a failed comparison says which part was absent.
    const nlohmann::json* icon = FindObject(button, "Icon");
    if (!icon) return "(no Icon child)";
    const nlohmann::json* image = FindComponent(*icon, "Image");
    return image ? image->value("_picture", "") : "(no Image)";
}

// Ties the names in the data to the constants in code: renaming a picture in one place only fails
// here.
TEST(InterfacePicturesTest, TheButtonsShowThesePictures) {
    // Kept in a local because the pointers found below point into it.
    const nlohmann::json common = Template("level_common.template.json");
    const nlohmann::json* haptics = FindObject(common, "Haptic Button");
    ASSERT_NE(haptics, nullptr);
    const nlohmann::json* hapticButton = FindComponent(*haptics, "HapticButton");
    ASSERT_NE(hapticButton, nullptr);
    EXPECT_EQ(hapticButton->value("_activatedSprite", ""), ip::kHapticsOn);
    EXPECT_EQ(hapticButton->value("_deactivatedSprite", ""), ip::kHapticsOff);
    EXPECT_EQ(IconPicture(*haptics), ip::kHapticsOn);  // the switch starts on

    const nlohmann::json menus = Template("level_menus.template.json");
    const nlohmann::json* pause = FindObject(menus, "Pause Button");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(IconPicture(*pause), ip::kPause);
}

}  // namespace
