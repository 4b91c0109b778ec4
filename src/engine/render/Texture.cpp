/*
 * Keeps a picture as one row-by-row byte array, four bytes a pixel or one, with a version that
 * counts its changes. A constructor given a bad size leaves width and height at 0, so the range
 * checks in SetPixel and GetPixel turn away every coordinate. Copies and moves leave gpu_ and
 * life_ out, since both belong to one object.
 */
#include "engine/render/Texture.h"

#include <utility>

#include "engine/render/RenderLog.h"

namespace rollway::render {

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float unit) { return static_cast<uint8_t>(Clamp01(unit) * 255.0f + 0.5f); }

Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
    if (width <= 0 || height <= 0) {
        LogRenderError("texture size %dx%d is not positive", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel()), 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, TextureFormat format) : format_(format) {
    size_t expected = width > 0 && height > 0
                          ? static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel())
                          : 0;
    if (expected == 0 || pixels.size() != expected) {
        LogRenderError("texture %dx%d needs %zu bytes, got %zu", width, height, expected, pixels.size());
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

Texture::Texture(const Texture& other)
    : filter(other.filter), wrap(other.wrap), width_(other.width_), height_(other.height_), format_(other.format_),
      pixels_(other.pixels_), version_(other.version_) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    filter = other.filter;
    wrap = other.wrap;
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels_ = other.pixels_;
    // Counts on from this object's own version instead of taking the other's: gpu_ stays, and a
    // taken number could equal one already uploaded, hiding the new pixels.
    ++version_;
    return *this;
}

Texture::Texture(Texture&& other) noexcept
    : filter(other.filter), wrap(other.wrap), width_(other.width_), height_(other.height_), format_(other.format_),
      pixels_(std::move(other.pixels_)), version_(other.version_) {
    // The pixels are gone, so the source must become Empty() or its accessors would index past the
    // end.
    other.width_ = other.height_ = 0;
}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this == &other) return *this;
    filter = other.filter;
    wrap = other.wrap;
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels_ = std::move(other.pixels_);
    other.width_ = other.height_ = 0;
    ++version_;
    return *this;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In an RGBA8 texture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The version
    // is not bumped here, so a run of writes needs one MarkChanged() at its end.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    if (format_ == TextureFormat::R8) {
        pixels_[i] = ToByte(color.a);
        return;
    }
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = ToByte(color.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    // White with the stored alpha, since SetPixel keeps no colour for R8.
    if (format_ == TextureFormat::R8) return {1, 1, 1, pixels_[i] / 255.0f};
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

}  // namespace rollway::render
