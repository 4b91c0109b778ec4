#pragma once
// The named pictures of platform/Pictures.h as textures the renderer draws. CPU only:
// pictures live for the whole program, so textures found here stay valid while a frame
// that uses them is drawn.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace rollway::render {

struct Picture {
    Texture texture;
    bool sliced = false;   // drawn 9-sliced on the interface
    UiSlices slices;       // texels of the corners when sliced
    std::function<void()> make;  // set until a picture registered by its maker is first looked up
};

// The picture of that name, built-in or registered. A name nobody registered logs once
// and gives the white picture; an empty name gives null (the caller's plain colour).
const Picture* FindPicture(const std::string& name);
const Picture& WhitePicture();
// Every picture's texture, for uploading them all before play; pictures waiting for
// their maker are made first.
void AppendPictureTextures(std::vector<const Texture*>& out);
// Changes whenever a picture is registered or replaced.
uint32_t PictureGeneration();

}  // namespace rollway::render
