/*
 * Checks that a frame's byte count matches its dimensions, then writes it as a four-channel PNG
 * and logs any failure.
 */
#include "engine/render/FrameCapture.h"

#include <stb_image_write.h>

#include "engine/render/RenderLog.h"

namespace rollway::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        LogRenderError("cannot write %s: %dx%d frame with %zu bytes", path.c_str(), width, height, rgba.size());
        return false;
    }
    // The flip flag is global to stb_image_write, so it is set before each write.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        LogRenderError("cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace rollway::render
