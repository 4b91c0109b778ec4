// The program rendering offscreen: --offscreen --frames 5 --screenshot F --at-frame 3.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/render/GlContext.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

// Tries a tiny 16 x 16 context and keeps only whether it could be made. The tests skip, and do not
// fail, on a machine without offscreen GL, with the reason from why in the skip message.
bool CanRender(std::string* why) {
    render::GlContextOptions gl;
    gl.offscreen = true;
    gl.width = 16;
    gl.height = 16;
    return render::GlContext::Create(gl, why) != nullptr;
}

app::Options OffscreenRun(const std::string& dataDir, int64_t frames) {
    app::Options o;
    o.offscreen = true;
    o.dataDir = dataDir;
    o.frames = frames;
    o.seed = 1;
    return o;
}

TEST(OffscreenRunTest, WritesTheScreenshotOfTheAskedFrameAndRunsOn) {
    std::string why;
    if (!CanRender(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
    testing_support::TempDataFolder folder;
    app::Options o = OffscreenRun(folder.Path().string(), 5);
    o.screenshotPath = folder.File("frame3.png");
    // Frame 3 of 5, so the run still has frames to play after the picture is taken.
    o.screenshotFrame = 3;
    o.reportPath = folder.File("report.json");
    ASSERT_EQ(app::Run(o), 0);

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb_image give RGBA whatever the file holds: pixel i starts at i
    // * 4 and its alpha is at i * 4 + 3.
    unsigned char* pixels = stbi_load(o.screenshotPath.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "a PNG at " << o.screenshotPath;
    // The frame is the size the game sees headless, opaque, and not blank.
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    bool opaque = true, coloured = false;
    for (int i = 0; i < w * h; ++i) {
        opaque &= pixels[i * 4 + 3] == 255;
        // One pixel whose red, green and blue add up to more than 60 is enough: 20, 20, 20 does
        // not count, 21, 20, 20 does.
        coloured |= pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2] > 60;
    }
    stbi_image_free(pixels);
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(coloured);
    EXPECT_TRUE(std::filesystem::exists(o.reportPath)) << "the run went on to its end";
}

TEST(OffscreenRunTest, ScreenshotOfAFrameNeverReachedFails) {
    std::string why;
    if (!CanRender(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
    testing_support::TempDataFolder folder;
    app::Options o = OffscreenRun(folder.Path().string(), 2);
    o.screenshotPath = folder.File("never.png");
    // The run ends after 2 frames, so frame 5 never comes and the status has to tell it.
    o.screenshotFrame = 5;
    EXPECT_EQ(app::Run(o), 1);
    EXPECT_FALSE(std::filesystem::exists(o.screenshotPath));
}

}  // namespace
