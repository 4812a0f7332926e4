#pragma once
// The picture composed on the CPU: textured or untextured quads drawn into one 32-bit picture with
// the kit's blend modes, the colour multiply and point or linear sampling. Only integer arithmetic
// touches pixels (the per-quad set-up is plain double precision), so the same quads give the same
// bytes on every machine. No SDL here.
#include <cstdint>

namespace KitCompose {

// 0xAARRGGBB words, rows top to bottom, `width` words a row.
struct Picture {
    uint32_t* px = nullptr;
    int width = 0, height = 0;
};

// A decoded sheet; px null means untextured (one white texel under the whole quad).
struct Image {
    const uint32_t* px = nullptr;
    int width = 0, height = 0;
    // Names these pixels for as long as they live, never reused; 0 for pixels that may change.
    // Work done from named pixels may be kept for the next quads that read them.
    uint64_t serial = 0;
};

// Replace: the alpha test off (no blending). Alpha: source alpha over inverse source alpha.
// Add: source colour times source alpha added, destination alpha kept.
enum class Blend : uint8_t { Replace, Alpha, Add };

struct Quad {
    // The destination rectangle; pixel (i, j) is covered when its centre (i + 0.5, j + 0.5) lies in
    // [x, x + w) by [y, y + h) (either order of the edges).
    float dx = 0, dy = 0, dw = 0, dh = 0;
    // Rotated quads give their corners instead: top-left, top-right, bottom-right, bottom-left, the
    // source's edges mapped onto the edges from the first corner to the second and the fourth.
    bool rotated = false;
    float cx[4] = {}, cy[4] = {};
    // The source rectangle in texels (the filter's inset already applied).
    float sx = 0, sy = 0, sw = 0, sh = 0;
    uint32_t argb = 0xFFFFFFFFu;  // multiplies texel colour and alpha
};

// Every pixel set to argb.
void Fill(const Picture& picture, uint32_t argb);

// Whether additive quads that read their texels more than once read a copy of them made for
// their colour (on by default); either way gives the same pixels. Drops the copies kept.
void UseAddedCopies(bool on);

// Whether rows go eight pixels at a time where the processor can (on by default); either way
// gives the same pixels.
void UseWideRows(bool on);

// One quad, clipped to the picture. Linear sampling reads the four texels around the sample point
// (texel centres at +0.5) with 8-bit weights; point sampling takes the texel under it. Samples are
// clamped to the image's edge. In the Alpha and Add modes a colour of alpha 0 draws nothing.
void Draw(const Picture& picture, const Image& image, const Quad& quad, Blend blend, bool linear);

}  // namespace KitCompose
