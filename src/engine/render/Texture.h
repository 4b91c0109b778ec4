#pragma once
// A picture in CPU memory (RGBA8 or single-channel R8) that the renderer uploads at its
// first draw and again whenever MarkChanged() bumped the version.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GpuHandle.h"
#include "platform/Math.h"

namespace rollway::render {

enum class TextureFormat : uint8_t { Rgba8, R8 };
enum class TextureFilter : uint8_t { Linear, Nearest, Mipmapped };
enum class TextureWrap : uint8_t { Clamp, Repeat };

class Texture {
public:
    Texture() = default;
    // Transparent black pixels.
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    // Takes the pixels (rows top to bottom); a size that does not match leaves an empty texture
    // and logs an error.
    Texture(int width, int height, std::vector<uint8_t> pixels, TextureFormat format = TextureFormat::Rgba8);
    // Copies get their own GPU copy.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    ~Texture() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Write access; call MarkChanged() afterwards so the renderer uploads the new pixels.
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }
    uint32_t Version() const { return version_; }

    // Out-of-range coordinates are ignored. Colour components are clamped to 0..1;
    // R8 textures store the alpha.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;

    GpuHandle& Gpu() const { return gpu_; }
    // Expires when this texture object is gone, so the renderer frees its GPU copy then
    // and never while the texture may still be drawn. Each object has its own.
    std::weak_ptr<const char> Life() const {
        if (!life_) life_ = std::make_shared<const char>('\0');
        return life_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 1;
    mutable GpuHandle gpu_;
    mutable std::shared_ptr<const char> life_;
};

uint8_t ToByte(float unit);

}  // namespace rollway::render
