/*
 * Keeps one program-wide table of named pictures, filled with built-in shapes on first use and
 * extended by RegisterPicture and RegisterPictureMaker. A maker is stored without being run;
 * FindPicture runs it on the first lookup, and the maker is expected to call RegisterPicture for
 * the same name. Names that cannot be resolved are logged once and drawn white. The table takes no
 * lock, so calls must not overlap across threads.
 */
#include "engine/render/PictureLibrary.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/render/ProceduralTextures.h"
#include "platform/Log.h"
#include "platform/Pictures.h"

namespace rollway::render {
namespace {

constexpr int kShapeSize = 64;
// Used both for the drawn corner radius and for the slices, so the stretched middle starts where
// the rounding ends.
constexpr float kPanelCorner = 16.0f;

struct Library {
    // Nodes never move, so pointers to pictures stay valid as names are added.
    std::unordered_map<std::string, Picture> pictures;
    // Names already logged, since a missing picture may be looked up again and again; registering
    // a name removes it so a later failure is reported afresh.
    std::unordered_set<std::string> reportedMissing;
    uint32_t generation = 1;

    Library() {
        Add("white", MakeWhiteTexture());
        Add("soft_circle", MakeSoftCircleTexture(kShapeSize));
        Add("disc", MakeDiscTexture(kShapeSize));
        Add("ring", MakeRingTexture(kShapeSize, 6.0f));
        Picture& panel = Add("rounded_panel", MakeRoundedRectTexture(kShapeSize, kPanelCorner));
        panel.sliced = true;
        panel.slices = {kPanelCorner, kPanelCorner, kPanelCorner, kPanelCorner};
    }
    Picture& Add(const std::string& name, Texture texture) {
        Picture& p = pictures[name];
        p.texture = std::move(texture);
        return p;
    }
};

// Built on first call, so registration works even during static initialisation.
Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

// Dereferenced unchecked: the constructor adds "white" and no entry is ever erased.
const Picture& WhitePicture() { return TheLibrary().pictures.find("white")->second; }

void AppendPictureTextures(std::vector<const Texture*>& out) {
    // A renderer asks for every texture to upload them before play, so pictures still
    // waiting for their maker are made now rather than in the middle of a wave.
    std::vector<std::string> pending;
    // Names are collected first because a maker may add pictures, and an insertion can invalidate
    // the map's iterators.
    for (const auto& entry : TheLibrary().pictures)
        if (entry.second.make) pending.push_back(entry.first);
    for (const std::string& name : pending) FindPicture(name);
    for (const auto& entry : TheLibrary().pictures) out.push_back(&entry.second.texture);
}

uint32_t PictureGeneration() { return TheLibrary().generation; }

const Picture* FindPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    Library& lib = TheLibrary();
    auto it = lib.pictures.find(name);
    if (it != lib.pictures.end()) {
        Picture& picture = it->second;
        if (picture.make) {
            // Made now, on first use; the maker registers the pixels under this name.
            std::function<void()> make = std::move(picture.make);
            // Cleared before the call, so a maker that looks up its own name does not recurse and
            // one that fails is not retried. The local copy keeps the function alive while
            // RegisterPicture resets the entry's make.
            picture.make = nullptr;
            make();
        }
        // The reference survives insertions by the maker. An entry that had pixels before still
        // returns them if its new maker registers nothing.
        if (picture.texture.Width() > 0) return &picture;
        if (lib.reportedMissing.insert(name).second)
            LogError("The maker of picture \"" + name + "\" registered no picture; drawing it white");
        return &WhitePicture();
    }
    if (lib.reportedMissing.insert(name).second)
        LogError("No picture named \"" + name + "\" was registered; drawing it white");
    return &WhitePicture();
}

}  // namespace rollway::render

namespace rollway {

bool RegisterPicture(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    if (name.empty()) {
        LogError("RegisterPicture needs a name");
        return false;
    }
    // Four bytes per pixel: 64x64 needs 16384. A non-positive side gives 0, which is refused
    // below.
    size_t expected = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    if (expected == 0 || rgba.size() != expected) {
        LogError("Picture \"" + name + "\": " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                 std::to_string(expected) + " RGBA bytes, got " + std::to_string(rgba.size()));
        return false;
    }
    render::Library& lib = render::TheLibrary();
    render::Picture& p = lib.pictures[name];
    // Moving into the existing texture bumps its version, so a replaced picture uploads again.
    p.texture = render::Texture(width, height, std::move(rgba));
    p.texture.filter = render::TextureFilter::Mipmapped;
    // Replacing "rounded_panel" therefore yields an unsliced picture.
    p.sliced = false;
    p.make = nullptr;
    lib.reportedMissing.erase(name);
    return true;
}

bool RegisterPictureMaker(const std::string& name, std::function<void()> make) {
    if (name.empty() || !make) {
        LogError("RegisterPictureMaker needs a name and a maker");
        return false;
    }
    render::Library& lib = render::TheLibrary();
    render::Picture& p = lib.pictures[name];
    p.make = std::move(make);
    lib.reportedMissing.erase(name);
    ++lib.generation;
    return true;
}

// True for a picture still waiting for its maker, and does not run it.
bool HasPicture(const std::string& name) {
    const render::Library& lib = render::TheLibrary();
    return lib.pictures.find(name) != lib.pictures.end();
}

}  // namespace rollway
