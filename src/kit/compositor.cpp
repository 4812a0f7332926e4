#include "kit/compositor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KIT_COMPOSE_SSE2 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KIT_COMPOSE_AVX2 1
#endif

// How a quad becomes pixels. Coverage: a pixel is drawn when its centre lies inside the quad
// (left and top edges included). Sampling: the texture coordinate of the pixel's centre, in 32.32
// fixed point, stepped along the row; point sampling takes the texel it falls in, linear sampling
// the four around it. Colour arithmetic is on 8-bit channels with products divided by 255 rounded
// to nearest, the same in the SSE2 rows and the plain C++ ones.

namespace KitCompose {
namespace {

constexpr int64_t kOne = int64_t{1} << 32;
constexpr double kOneD = 4294967296.0;
constexpr double kMaxCoord = 16777216.0;  // texel coordinates beyond 2^24 are clamped there
constexpr double kMaxStep = 65536.0;      // and steps beyond 2^16 texels a pixel

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Modulate(uint32_t t, uint32_t c) {
    const uint32_t a = Div255((t >> 24) * (c >> 24));
    const uint32_t r = Div255(((t >> 16) & 0xFF) * ((c >> 16) & 0xFF));
    const uint32_t g = Div255(((t >> 8) & 0xFF) * ((c >> 8) & 0xFF));
    const uint32_t b = Div255((t & 0xFF) * (c & 0xFF));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

template <Blend B>
inline void BlendPixel(uint32_t* d, uint32_t s) {
    if constexpr (B == Blend::Replace) {
        *d = s;
    } else if constexpr (B == Blend::Alpha) {
        const uint32_t a = s >> 24;
        if (a == 0) return;
        if (a == 255) {
            *d = s;
            return;
        }
        const uint32_t inv = 255 - a, o = *d;
        const uint32_t oa = Div255(255 * a + (o >> 24) * inv);
        const uint32_t r = Div255(((s >> 16) & 0xFF) * a + ((o >> 16) & 0xFF) * inv);
        const uint32_t g = Div255(((s >> 8) & 0xFF) * a + ((o >> 8) & 0xFF) * inv);
        const uint32_t b = Div255((s & 0xFF) * a + (o & 0xFF) * inv);
        *d = (oa << 24) | (r << 16) | (g << 8) | b;
    } else {
        const uint32_t a = s >> 24;
        if (a == 0) return;
        const uint32_t o = *d;
        const uint32_t r = std::min(255u, ((o >> 16) & 0xFF) + Div255(((s >> 16) & 0xFF) * a));
        const uint32_t g = std::min(255u, ((o >> 8) & 0xFF) + Div255(((s >> 8) & 0xFF) * a));
        const uint32_t b = std::min(255u, (o & 0xFF) + Div255((s & 0xFF) * a));
        *d = (o & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

// How the colour multiplies: not at all (opaque white), the alpha alone (white of any alpha, the
// game's usual colour), or every channel. Added: the source already holds what the additive blend
// adds (colour times alpha, alpha 0), from a copy made for the quad's colour.
enum class Mod : uint8_t { None, Alpha, Full, Added };

// The rows of a copy that the wide additive rows may read at once; a copy is made that many rows
// (less one) and eight texels longer than its texels.
constexpr int kPickRows = 4;

#if KIT_COMPOSE_SSE2
// Eight 16-bit lanes: (a * b) / 255 rounded, for a, b <= 255; also exact for sums of two such
// products whose factors add up to 255. For v = x + 128 < 65536, (v + (v >> 8)) >> 8 is
// (v * 257) >> 16: one high multiply.
inline __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

inline __m128i AlphaLanes(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }

inline __m128i Modulate4(__m128i s, __m128i c16) {
    const __m128i z = _mm_setzero_si128();
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, z), c16));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, z), c16));
    return _mm_packus_epi16(lo, hi);
}

// Source over destination for two pixels in 16-bit lanes; the alpha lane blends 255 (so the
// destination's alpha becomes a + d * (1 - a)).
inline __m128i Over2(__m128i s16, __m128i d16) {
    const __m128i a = AlphaLanes(s16);
    const __m128i s255 = _mm_or_si128(s16, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s255, a), _mm_mullo_epi16(d16, inv)));
}

// The constants one quad's rows share.
struct Lanes {
    __m128i z, c16, ca, amask, rgbmask;
    explicit Lanes(uint32_t colour)
        : z(_mm_setzero_si128()),
          c16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), _mm_setzero_si128())),
          ca(_mm_set1_epi32(static_cast<int>(colour >> 24))),
          amask(_mm_set1_epi32(static_cast<int>(0xFF000000u))),
          rgbmask(_mm_set1_epi32(0x00FFFFFF)) {}
};

// Four source pixels (texels, or samples) multiplied by the colour and blended into d[0..3].
template <Blend B, Mod M>
inline void Blend4(uint32_t* d, __m128i sv, const Lanes& k) {
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    if constexpr (B == Blend::Replace) {
        if constexpr (M == Mod::Full) sv = Modulate4(sv, k.c16);
        if constexpr (M == Mod::Alpha) {
            const __m128i a = Div255x8(_mm_mullo_epi16(_mm_srli_epi32(sv, 24), k.ca));
            sv = _mm_or_si128(_mm_and_si128(sv, k.rgbmask), _mm_slli_epi32(a, 24));
        }
        _mm_storeu_si128(dp, sv);
    } else if constexpr (B == Blend::Alpha) {
        // Clear texels stay clear whatever the colour.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, k.amask), k.z)) == 0xFFFF) return;
        if constexpr (M == Mod::Full) {
            sv = Modulate4(sv, k.c16);
        } else if constexpr (M == Mod::Alpha) {
            // (a * ca) / 255 in the low half of each pixel's word, then back into place.
            const __m128i a = Div255x8(_mm_mullo_epi16(_mm_srli_epi32(sv, 24), k.ca));
            sv = _mm_or_si128(_mm_and_si128(sv, k.rgbmask), _mm_slli_epi32(a, 24));
        }
        const __m128i am = _mm_and_si128(sv, k.amask);
        if constexpr (M != Mod::None) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(am, k.z)) == 0xFFFF) return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(am, k.amask)) == 0xFFFF) {
            _mm_storeu_si128(dp, sv);
            return;
        }
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i lo = Over2(_mm_unpacklo_epi8(sv, k.z), _mm_unpacklo_epi8(dv, k.z));
        const __m128i hi = Over2(_mm_unpackhi_epi8(sv, k.z), _mm_unpackhi_epi8(dv, k.z));
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    } else if constexpr (M == Mod::Added) {
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), sv));
    } else {
        // The alpha that weighs each colour, one per 32-bit lane.
        __m128i a;
        if constexpr (M == Mod::Full) {
            sv = Modulate4(sv, k.c16);
            a = _mm_srli_epi32(sv, 24);
        } else if constexpr (M == Mod::Alpha) {
            a = Div255x8(_mm_mullo_epi16(_mm_srli_epi32(sv, 24), k.ca));
        } else {
            a = _mm_srli_epi32(sv, 24);
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, k.z)) == 0xFFFF) return;
        // Each pixel's alpha in all four of its 16-bit lanes.
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, k.z), _mm_unpacklo_epi32(a2, a2)));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, k.z), _mm_unpackhi_epi32(a2, a2)));
        // The destination keeps its own alpha.
        const __m128i add = _mm_and_si128(_mm_packus_epi16(lo, hi), k.rgbmask);
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), add));
    }
}
#endif

template <Mod M>
inline uint32_t ModulatePixel(uint32_t sp, uint32_t colour) {
    if constexpr (M == Mod::Full) return Modulate(sp, colour);
    if constexpr (M == Mod::Alpha) return (sp & 0x00FFFFFFu) | (Div255((sp >> 24) * (colour >> 24)) << 24);
    return sp;
}

// One source pixel multiplied by colour and blended into d.
template <Blend B, Mod M>
inline void Put(uint32_t* d, uint32_t s, uint32_t colour) {
    if constexpr (M == Mod::Added) {
        const uint32_t o = *d;
        const uint32_t r = std::min(255u, ((o >> 16) & 0xFF) + ((s >> 16) & 0xFF));
        const uint32_t g = std::min(255u, ((o >> 8) & 0xFF) + ((s >> 8) & 0xFF));
        const uint32_t b = std::min(255u, (o & 0xFF) + (s & 0xFF));
        *d = (o & 0xFF000000u) | (r << 16) | (g << 8) | b;
    } else {
        BlendPixel<B>(d, ModulatePixel<M>(s, colour));
    }
}

// n source pixels (texels, or samples) multiplied by colour, blended into d.
template <Blend B, Mod M>
void BlendRow(uint32_t* d, const uint32_t* s, int n, uint32_t colour) {
    int i = 0;
#if KIT_COMPOSE_SSE2
    const Lanes k(colour);
    for (; i + 4 <= n; i += 4) Blend4<B, M>(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), k);
#endif
    for (; i < n; ++i) Put<B, M>(d + i, s[i], colour);
}

// The first `count` samples of a row as lanes: whole texels and fractions of u, then of v, the
// fractions with their top bit flipped.
inline void StartLanes(int64_t u, int64_t v, int64_t du, int64_t dv, int count, int32_t* uw, int32_t* uf, int32_t* vw,
                       int32_t* vf) {
    for (int j = 0; j < count; ++j) {
        const int64_t uj = u + du * j, vj = v + dv * j;
        uw[j] = static_cast<int32_t>(uj >> 32);
        uf[j] = static_cast<int32_t>(static_cast<uint32_t>(uj) ^ 0x80000000u);
        vw[j] = static_cast<int32_t>(vj >> 32);
        vf[j] = static_cast<int32_t>(static_cast<uint32_t>(vj) ^ 0x80000000u);
    }
}

// One row of a quad's point samples: n pixels from d, the first sample at (u, v), 32.32 fixed point.
struct PointJob {
    uint32_t* d;
    int64_t u, v;
    int n;
};

// n texels point-sampled along a row of the picture, the texture coordinate starting at (u, v) and
// stepping by (du, dv) in 32.32 fixed point, every sample inside the image; blended into d as
// they are read.
template <Blend B, Mod M>
void PointRow(uint32_t* d, const Image& im, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t colour) {
    const uint32_t* px = im.px;
    const size_t stride = static_cast<size_t>(im.width);
    int i = 0;
#if KIT_COMPOSE_SSE2
    if (n >= 4) {
        const Lanes k(colour);
        // Four samples side by side, each coordinate as its whole texels and its fraction, stepped
        // four pixels at a time with the fraction's carry; the fractions are kept with their top
        // bit flipped, so that a signed compare finds the carry. Whole texels are below 2^15 inside
        // the image, so one multiply-add of (x, y) by (1, width) gives each texel's index.
        alignas(16) int32_t lanes[4][4];
        StartLanes(u, v, du, dv, 4, lanes[0], lanes[1], lanes[2], lanes[3]);
        __m128i uw = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[0]));
        __m128i uf = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[1]));
        __m128i vw = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[2]));
        __m128i vf = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[3]));
        struct Step {
            __m128i uw, uf, vw, vf;
        };
        auto stepOf = [](int64_t su, int64_t sv) {
            return Step{_mm_set1_epi32(static_cast<int32_t>(su >> 32)),
                        _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(su))),
                        _mm_set1_epi32(static_cast<int32_t>(sv >> 32)),
                        _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(sv)))};
        };
        auto advance = [&](const Step& s) {
            const __m128i uf2 = _mm_add_epi32(uf, s.uf), vf2 = _mm_add_epi32(vf, s.vf);
            uw = _mm_sub_epi32(_mm_add_epi32(uw, s.uw), _mm_cmpgt_epi32(uf, uf2));
            vw = _mm_sub_epi32(_mm_add_epi32(vw, s.vw), _mm_cmpgt_epi32(vf, vf2));
            uf = uf2;
            vf = vf2;
        };
        const Step four = stepOf(du * 4, dv * 4);
        const __m128i toIndex = _mm_set1_epi32(static_cast<int32_t>(1u | (static_cast<uint32_t>(stride) << 16)));
        alignas(16) int32_t at[4];
        for (; i + 4 <= n; i += 4) {
            _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(_mm_or_si128(uw, _mm_slli_epi32(vw, 16)), toIndex));
            const __m128i sv = _mm_set_epi32(static_cast<int>(px[at[3]]), static_cast<int>(px[at[2]]),
                                             static_cast<int>(px[at[1]]), static_cast<int>(px[at[0]]));
            Blend4<B, M>(d + i, sv, k);
            advance(four);
        }
        u += du * i;
        v += dv * i;
    }
#endif
    for (; i < n; ++i, u += du, v += dv)
        Put<B, M>(d + i, px[static_cast<size_t>(v >> 32) * stride + static_cast<size_t>(u >> 32)], colour);
}

#if KIT_COMPOSE_AVX2
// Where the processor has AVX2 (chosen at run time) the rows of the alpha and additive blends go
// eight pixels at a time: the same arithmetic as the four-pixel rows above, each 128-bit half of a
// register doing what one SSE2 register does, so the same pixels. The compiler clears the upper
// halves of the registers on the way out of each such function, so the SSE code after it runs
// unslowed.
#define KIT_AVX2 __attribute__((target("avx2")))

KIT_AVX2 inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

struct Lanes8 {
    __m256i z, c16, ca, amask, rgbmask;
};

KIT_AVX2 inline Lanes8 MakeLanes8(uint32_t colour) {
    return Lanes8{_mm256_setzero_si256(), _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour))),
                  _mm256_set1_epi32(static_cast<int>(colour >> 24)), _mm256_set1_epi32(static_cast<int>(0xFF000000u)),
                  _mm256_set1_epi32(0x00FFFFFF)};
}

KIT_AVX2 inline bool All8(__m256i mask) { return _mm256_movemask_epi8(mask) == -1; }

KIT_AVX2 inline __m256i Over4(__m256i s16, __m256i d16) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m256i s255 =
        _mm256_or_si256(s16, _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s255, a), _mm256_mullo_epi16(d16, inv)));
}

// Eight pixels of the picture, read and written whole.
struct Whole8 {
    uint32_t* d;
    KIT_AVX2 __m256i load() const { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d)); }
    KIT_AVX2 void store(__m256i v) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v); }
};

// The first of eight pixels, under eight: the lanes past them are neither read nor written.
struct First8 {
    uint32_t* d;
    __m256i mask;
    KIT_AVX2 __m256i load() const { return _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask); }
    KIT_AVX2 void store(__m256i v) const { _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, v); }
};

template <Blend B, Mod M, typename Dest = Whole8>
KIT_AVX2 inline void Blend8(Dest dp, __m256i sv, const Lanes8& k) {
    if constexpr (M == Mod::Full) {
        if constexpr (B == Blend::Alpha)
            if (All8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, k.amask), k.z))) return;
        const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, k.z), k.c16));
        const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, k.z), k.c16));
        sv = _mm256_packus_epi16(lo, hi);
    }
    if constexpr (B == Blend::Alpha) {
        if constexpr (M == Mod::None)
            if (All8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, k.amask), k.z))) return;
        if constexpr (M == Mod::Alpha) {
            if (All8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, k.amask), k.z))) return;
            const __m256i a = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi32(sv, 24), k.ca));
            sv = _mm256_or_si256(_mm256_and_si256(sv, k.rgbmask), _mm256_slli_epi32(a, 24));
        }
        const __m256i am = _mm256_and_si256(sv, k.amask);
        if constexpr (M != Mod::None)
            if (All8(_mm256_cmpeq_epi32(am, k.z))) return;
        if (All8(_mm256_cmpeq_epi32(am, k.amask))) {
            dp.store(sv);
            return;
        }
        const __m256i dv = dp.load();
        const __m256i lo = Over4(_mm256_unpacklo_epi8(sv, k.z), _mm256_unpacklo_epi8(dv, k.z));
        const __m256i hi = Over4(_mm256_unpackhi_epi8(sv, k.z), _mm256_unpackhi_epi8(dv, k.z));
        dp.store(_mm256_packus_epi16(lo, hi));
    } else if constexpr (M == Mod::Added) {
        dp.store(_mm256_adds_epu8(dp.load(), sv));
    } else {
        __m256i a;
        if constexpr (M == Mod::Alpha)
            a = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi32(sv, 24), k.ca));
        else
            a = _mm256_srli_epi32(sv, 24);
        if (All8(_mm256_cmpeq_epi32(a, k.z))) return;
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i lo =
            Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, k.z), _mm256_unpacklo_epi32(a2, a2)));
        const __m256i hi =
            Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, k.z), _mm256_unpackhi_epi32(a2, a2)));
        const __m256i add = _mm256_and_si256(_mm256_packus_epi16(lo, hi), k.rgbmask);
        dp.store(_mm256_adds_epu8(dp.load(), add));
    }
}

// The first `count` (under eight) of eight lanes.
KIT_AVX2 inline __m256i FirstLanes(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The last pixels of a row, under eight, blended with the rest of the lanes unused: each lane is
// blended on its own, so it gives what the full rows give.
template <Blend B, Mod M>
KIT_AVX2 inline void BlendLast(uint32_t* d, __m256i sv, int count, const Lanes8& k) {
    Blend8<B, M>(First8{d, FirstLanes(count)}, sv, k);
}

// The last `count` (under eight) of eight lanes.
KIT_AVX2 inline __m256i LastLanes(int count) {
    return _mm256_cmpgt_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(7 - count));
}

template <Blend B, Mod M>
KIT_AVX2 void BlendRow8(uint32_t* d, const uint32_t* s, int n, uint32_t colour) {
    if (n <= 0) return;
    const Lanes8 k = MakeLanes8(colour);
    int i = 0;
    for (; i + 8 <= n; i += 8) Blend8<B, M>(Whole8{d + i}, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), k);
    if (i < n) {
        const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), FirstLanes(n - i));
        BlendLast<B, M>(d + i, sv, n - i, k);
    }
}

// Eight samples' coordinates as lanes (whole texels and fractions, as StartLanes gives them), or
// the step of all eight.
struct Steps8 {
    __m256i uw, uf, vw, vf;
};

KIT_AVX2 inline Steps8 StepOf8(int64_t su, int64_t sv) {
    return Steps8{_mm256_set1_epi32(static_cast<int32_t>(su >> 32)),
                  _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(su))),
                  _mm256_set1_epi32(static_cast<int32_t>(sv >> 32)),
                  _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(sv)))};
}

// On by a step, the fractions' carry found with a signed compare (their top bits are flipped).
KIT_AVX2 inline void Advance8(Steps8& at, const Steps8& step) {
    const __m256i uf = _mm256_add_epi32(at.uf, step.uf), vf = _mm256_add_epi32(at.vf, step.vf);
    at.uw = _mm256_sub_epi32(_mm256_add_epi32(at.uw, step.uw), _mm256_cmpgt_epi32(at.uf, uf));
    at.vw = _mm256_sub_epi32(_mm256_add_epi32(at.vw, step.vw), _mm256_cmpgt_epi32(at.vf, vf));
    at.uf = uf;
    at.vf = vf;
}

// The first eight samples' whole texels and fractions of one coordinate, as StartLanes gives
// them: the eight sums made in 64-bit lanes, then their low and high halves gathered.
KIT_AVX2 inline void StartLanes8(int64_t u, int64_t du, __m256i* whole, __m256i* fraction) {
    const __m256i first = _mm256_add_epi64(_mm256_set1_epi64x(u), _mm256_setr_epi64x(0, du, du * 2, du * 3));
    const __m256i next = _mm256_add_epi64(first, _mm256_set1_epi64x(du * 4));
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i a = _mm256_permutevar8x32_epi32(first, halves), b = _mm256_permutevar8x32_epi32(next, halves);
    *whole = _mm256_permute2x128_si256(a, b, 0x31);
    *fraction = _mm256_xor_si256(_mm256_permute2x128_si256(a, b, 0x20), _mm256_set1_epi32(INT32_MIN));
}

// How far a group's eight samples lie from its first column (or row), in 32.32 fixed point: the
// group starts at the first sample's coordinate, or at the last one's when they step back. A
// sample's whole texels from the group's first are the whole part of its offset, one more when the
// fraction of the group's start and the offset's fraction carry past one: that is, when the start's
// fraction is above the one's complement of the offset's. The fractions are compared signed, with
// their top bits flipped.
struct GroupOffsets {
    int64_t first;  // from the row's first sample to the group's start
    __m256i whole;  // each sample's whole texels from the group's first
    __m256i past;   // the start's fractions (top bit flipped) above which each sample carries one
    __m256i next;   // the low half of eight steps: from one group's start fraction to the next's
};

KIT_AVX2 inline GroupOffsets GroupOffsetsOf(int64_t step) {
    const int64_t first = step < 0 ? step * 7 : 0;
    alignas(32) int32_t whole[8], past[8];
    for (int j = 0; j < 8; ++j) {
        const uint64_t at = static_cast<uint64_t>(step * j - first);
        whole[j] = static_cast<int32_t>(at >> 32);
        past[j] = static_cast<int32_t>(~static_cast<uint32_t>(at) ^ 0x80000000u);
    }
    return GroupOffsets{first, _mm256_load_si256(reinterpret_cast<const __m256i*>(whole)),
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(past)),
                        _mm256_set1_epi32(static_cast<int32_t>(step * 8))};
}

// The low half of a coordinate, its top bit flipped, in every lane: the group start's fraction as
// GroupOffsets compares it. Stepping it by a step's low half keeps it so.
KIT_AVX2 inline __m256i FlippedFraction(int64_t g) {
    return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(g) ^ 0x80000000u));
}

// Each sample's texel counted from its group's first, the group's start fraction given flipped.
KIT_AVX2 inline __m256i FromFirst(__m256i fraction, const GroupOffsets& o) {
    return _mm256_sub_epi32(o.whole, _mm256_cmpgt_epi32(fraction, o.past));
}

// What the point-sampled rows of one quad share: the colour's lanes, the step of eight samples,
// the texels' index and how a copy's rows are picked (0: gathered), with the samples' offsets
// within a group.
struct PointSetup8 {
    Lanes8 k;
    Steps8 step;
    __m256i toIndex;
    int pick;
    GroupOffsets across, down;
};

template <Mod M>
KIT_AVX2 inline PointSetup8 MakePointSetup8(const Image& im, int64_t du, int64_t dv, uint32_t colour) {
    PointSetup8 s{MakeLanes8(colour), StepOf8(du * 8, dv * 8),
                  _mm256_set1_epi32(static_cast<int32_t>(1u | (static_cast<uint32_t>(im.width) << 16))), 0, {}, {}};
    if constexpr (M == Mod::Added) {
        // A copy's rows are read whole instead of gathered where eight samples span at most eight
        // texels across and kPickRows rows down (the copy is read past its end that far).
        const int64_t adu = du < 0 ? -du : du, adv = dv < 0 ? -dv : dv;
        const int rows = static_cast<int>((adv * 7) >> 32) + 2;
        if (adu < kOne && rows <= kPickRows) {
            s.pick = rows;
            s.across = GroupOffsetsOf(du);
            s.down = GroupOffsetsOf(dv);
        }
    }
    return s;
}

// The whole groups of eight samples of a row of a copy, each picked from `Rows` (at most
// kPickRows) of its rows read whole: the group's samples lie within eight texels across, starting
// at the first sample's column or the last one's, and within `Rows` rows down. Returns the pixels
// done.
template <Blend B, Mod M, int Rows>
KIT_AVX2 int PickedGroups(uint32_t* d, const Image& im, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                          const PointSetup8& s) {
    static_assert(Rows >= 2 && Rows <= kPickRows);
    const size_t stride = static_cast<size_t>(im.width);
    const uint32_t* const px = im.px;  // held: the stores to the picture could alias im
    int64_t ug = u + s.across.first, vg = v + s.down.first;
    __m256i fu = FlippedFraction(ug), fv = FlippedFraction(vg);
    int i = 0;
    // Two groups a turn, so that the loop counts half as often.
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8, ug += du * 8, vg += dv * 8) {
        const int u0 = static_cast<int>(ug >> 32), v0 = static_cast<int>(vg >> 32);
        const uint32_t* row = px + static_cast<size_t>(v0) * stride + u0;
        const __m256i across = FromFirst(fu, s.across);
        const __m256i carry = _mm256_cmpgt_epi32(fv, s.down.past);
        fu = _mm256_add_epi32(fu, s.across.next);
        fv = _mm256_add_epi32(fv, s.down.next);
        __m256i sp = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), across);
        const __m256i next = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + stride)), across);
        if constexpr (Rows == 2) {
            // Two rows: every offset down is under one row, so a sample is in the next row only
            // where its fraction carries.
            sp = _mm256_blendv_epi8(sp, next, carry);
        } else {
            const __m256i down = _mm256_sub_epi32(s.down.whole, carry);
            sp = _mm256_blendv_epi8(sp, next, _mm256_cmpgt_epi32(down, _mm256_setzero_si256()));
            for (int r = 2; r < Rows; ++r) {
                const __m256i further = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + r * stride)), across);
                sp = _mm256_blendv_epi8(sp, further, _mm256_cmpgt_epi32(down, _mm256_set1_epi32(r - 1)));
            }
        }
        Blend8<B, M>(Whole8{d + i}, sp, s.k);
    }
    return i;
}

// The texels' indices of the eight samples at `at`: whole v times the width plus whole u, in one
// multiply-add of their 16-bit halves.
KIT_AVX2 inline __m256i IndexOf(const Steps8& at, const PointSetup8& s) {
    return _mm256_madd_epi16(_mm256_or_si256(at.uw, _mm256_slli_epi32(at.vw, 16)), s.toIndex);
}

template <Blend B, Mod M>
KIT_AVX2 inline void PointRowWith(uint32_t* d, const Image& im, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                                  const PointSetup8& s) {
    if (n <= 0) return;
    int i = 0;
    if constexpr (M == Mod::Added) {
        static_assert(kPickRows == 4, "a loop for each count of rows picked");
        switch (s.pick) {
            case 2: i = PickedGroups<B, M, 2>(d, im, u, v, du, dv, n, s); break;
            case 3: i = PickedGroups<B, M, 3>(d, im, u, v, du, dv, n, s); break;
            case 4: i = PickedGroups<B, M, 4>(d, im, u, v, du, dv, n, s); break;
            default: break;
        }
    }
    if (i == n) return;
    Steps8 at;
    StartLanes8(u + du * i, du, &at.uw, &at.uf);
    StartLanes8(v + dv * i, dv, &at.vw, &at.vf);
    const int* px = reinterpret_cast<const int*>(im.px);
    for (; i + 8 <= n; i += 8) {
        const __m256i index = IndexOf(at, s);
        Blend8<B, M>(Whole8{d + i}, _mm256_i32gather_epi32(px, index, 4), s.k);
        Advance8(at, s.step);
    }
    if constexpr (M == Mod::Added) {
        // A copy's texels are added as they are, and nothing added leaves a pixel as it was: the
        // row's last eight samples are added whole, the ones already done cleared, which costs
        // less than the masked reads and writes of the few past the last whole eight.
        if (i < n && n >= 8) {
            StartLanes8(u + du * (n - 8), du, &at.uw, &at.uf);
            StartLanes8(v + dv * (n - 8), dv, &at.vw, &at.vf);
            const __m256i index = IndexOf(at, s);
            const __m256i sv = _mm256_and_si256(_mm256_i32gather_epi32(px, index, 4), LastLanes(n - i));
            Blend8<B, M>(Whole8{d + n - 8}, sv, s.k);
            return;
        }
    }
    if (i < n) {
        // The lanes past the row's end are not read: their texels may lie outside the image.
        const __m256i index = IndexOf(at, s);
        const __m256i sv = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), px, index, FirstLanes(n - i), 4);
        BlendLast<B, M>(d + i, sv, n - i, s.k);
    }
}

template <Blend B, Mod M>
KIT_AVX2 void PointRows8(const PointJob* jobs, int count, const Image& im, int64_t du, int64_t dv, uint32_t colour) {
    const PointSetup8 s = MakePointSetup8<M>(im, du, dv, colour);
    for (int r = 0; r < count; ++r) PointRowWith<B, M>(jobs[r].d, im, jobs[r].u, jobs[r].v, du, dv, jobs[r].n, s);
}
#endif

// The row functions of one blend mode and colour: from a row of source pixels, and point-sampled
// along a line through the image.
struct Rows {
    void (*row)(uint32_t*, const uint32_t*, int, uint32_t);
    // A quad's rows at once, all stepping by (du, dv): what the rows share is made once.
    void (*points)(const PointJob*, int, const Image&, int64_t du, int64_t dv, uint32_t colour);
};

template <Blend B, Mod M>
void PointRows(const PointJob* jobs, int count, const Image& im, int64_t du, int64_t dv, uint32_t colour) {
    for (int r = 0; r < count; ++r) PointRow<B, M>(jobs[r].d, im, jobs[r].u, jobs[r].v, du, dv, jobs[r].n, colour);
}

bool wideRowsOn = true;

bool HasAvx2() {
#if KIT_COMPOSE_AVX2
    static const bool has = __builtin_cpu_supports("avx2");
    return has && wideRowsOn;
#else
    return false;
#endif
}

template <Blend B, Mod M>
Rows RowsOf() {
#if KIT_COMPOSE_AVX2
    if constexpr (B != Blend::Replace)
        if (HasAvx2()) return Rows{BlendRow8<B, M>, PointRows8<B, M>};
#endif
    return Rows{BlendRow<B, M>, PointRows<B, M>};
}

template <Blend B>
Rows RowForMod(uint32_t colour) {
    if (colour == 0xFFFFFFFFu) return RowsOf<B, Mod::None>();
    if ((colour & 0x00FFFFFFu) == 0x00FFFFFFu) return RowsOf<B, Mod::Alpha>();
    return RowsOf<B, Mod::Full>();
}

Rows RowFor(Blend b, uint32_t colour) {
    switch (b) {
        case Blend::Replace: return RowForMod<Blend::Replace>(colour);
        case Blend::Add: return RowForMod<Blend::Add>(colour);
        default: return RowForMod<Blend::Alpha>(colour);
    }
}

inline void Prefetch(const uint32_t* p, int n) {
#if KIT_COMPOSE_SSE2
    const char* c = reinterpret_cast<const char*>(p);
    for (int off = 0; off < n * 4; off += 64) _mm_prefetch(c + off, _MM_HINT_T0);
    _mm_prefetch(c + n * 4 - 1, _MM_HINT_T0);
#else
    (void)p;
    (void)n;
#endif
}

// Floor and ceiling of a value well inside the int64_t range, exact, without a library call: the
// x86-64 baseline has no rounding instruction, and a turned quad takes several of these a row.
inline int64_t FloorOf(double v) {
    const int64_t t = static_cast<int64_t>(v);  // toward zero
    return t - (static_cast<double>(t) > v);
}

inline int64_t CeilOf(double v) {
    const int64_t t = static_cast<int64_t>(v);
    return t + (static_cast<double>(t) < v);
}

// First pixel index whose centre is at or past v, clamped to [lo, hi]; NaN gives lo.
inline int FirstCentreAtOrAfter(double v, int lo, int hi) {
    const double c = v - 0.5;
    if (!(c > lo)) return lo;
    if (!(c < hi)) return hi;
    return static_cast<int>(CeilOf(c));
}

// Last pixel index whose centre is at or before v, plus one, clamped to [lo, hi].
inline int PastLastCentreAtOrBefore(double v, int lo, int hi) {
    const double c = v - 0.5;
    if (!(c >= lo)) return lo;
    if (!(c < hi)) return hi;
    return static_cast<int>(FloorOf(c)) + 1;
}

// Coordinates and steps in 32.32 fixed point; clamped first, so under 2^57 whole.
inline int64_t Fixed(double v) {
    if (!(v > -kMaxCoord)) v = -kMaxCoord;  // NaN too
    if (v > kMaxCoord) v = kMaxCoord;
    return FloorOf(v * kOneD);
}

inline int64_t FixedStep(double v) {
    if (!(v > -kMaxStep)) v = -kMaxStep;
    if (v > kMaxStep) v = kMaxStep;
    return FloorOf(v * kOneD);
}

inline int ClampIndex(int64_t fixed, int size) {
    const int64_t t = fixed >> 32;
    return static_cast<int>(t < 0 ? 0 : (t >= size ? size - 1 : t));
}

// Taken once a row of every turned or stretched quad: inlined there whatever the compiler thinks.
#define KIT_ROW_SETUP inline __attribute__((always_inline))

// Whether n point samples from (u, v) on by (du, dv) all fall inside the image: they do when both
// ends do, the steps being linear.
KIT_ROW_SETUP bool PointsInside(const Image& im, int64_t u, int64_t v, int64_t du, int64_t dv, int n) {
    // The one-pass rows find a texel's index from 16-bit whole texels: larger images sample
    // through the clamped path.
    if (im.width > 32767 || im.height > 32767) return false;
    const int64_t ue = u + du * (n - 1), ve = v + dv * (n - 1);
    const int64_t w = static_cast<int64_t>(im.width) << 32, h = static_cast<int64_t>(im.height) << 32;
    return u >= 0 && u < w && ue >= 0 && ue < w && v >= 0 && v < h && ve >= 0 && ve < h;
}

// Point samples clamped to the image's edge.
void SamplePoint(const Image& im, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
    if (dv == 0) {
        const uint32_t* row = im.px + static_cast<size_t>(ClampIndex(v, im.height)) * im.width;
        for (int k = 0; k < n; ++k, u += du) out[k] = row[ClampIndex(u, im.width)];
        return;
    }
    for (int k = 0; k < n; ++k, u += du, v += dv)
        out[k] = im.px[static_cast<size_t>(ClampIndex(v, im.height)) * im.width + ClampIndex(u, im.width)];
}

inline uint32_t Lerp2(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t top = ((t00 >> s) & 0xFF) * (256 - fx) + ((t10 >> s) & 0xFF) * fx;
        const uint32_t bottom = ((t01 >> s) & 0xFF) * (256 - fx) + ((t11 >> s) & 0xFF) * fx;
        out |= ((top * (256 - fy) + bottom * fy + 32768) >> 16) << s;
    }
    return out;
}

void SampleLinear(const Image& im, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
    // Texel centres sit at +0.5: the four around the point are those around (u - 0.5, v - 0.5).
    u -= kOne / 2;
    v -= kOne / 2;
    for (int k = 0; k < n; ++k, u += du, v += dv) {
        const int x0 = ClampIndex(u, im.width), x1 = ClampIndex(u + kOne, im.width);
        const int y0 = ClampIndex(v, im.height), y1 = ClampIndex(v + kOne, im.height);
        const uint32_t fx = static_cast<uint32_t>(u >> 24) & 0xFF, fy = static_cast<uint32_t>(v >> 24) & 0xFF;
        const uint32_t* r0 = im.px + static_cast<size_t>(y0) * im.width;
        const uint32_t* r1 = im.px + static_cast<size_t>(y1) * im.width;
        out[k] = Lerp2(r0[x0], r0[x1], r1[x0], r1[x1], fx, fy);
    }
}

// Room for n items of T, kept from quad to quad and grown as needed: a row's samples (one per
// pixel of a row at most), a quad's point-sampled rows (one per row of the picture at most).
template <typename T>
T* Room(int n) {
    static std::vector<T> room;
    if (static_cast<int>(room.size()) < n) room.resize(static_cast<size_t>(n));
    return room.data();
}

const uint32_t* WhiteRow(int n) {
    static std::vector<uint32_t> white;
    if (static_cast<int>(white.size()) < n) white.assign(static_cast<size_t>(n), 0xFFFFFFFFu);
    return white.data();
}

// Narrows the pixel columns [lo, hi) of a row to those whose centre x has 0 <= k * (x - origin) +
// c < 1 (an edge coordinate of a rotated quad along the row): the left edge included, the right
// one not, as for every quad.
KIT_ROW_SETUP void NarrowToUnit(double k, double c, double origin, int* lo, int* hi) {
    if (k == 0) {
        if (!(c >= 0 && c < 1)) *hi = *lo;
        return;
    }
    // The centres where the coordinate is 0 and 1.
    const double at0 = origin - c / k, at1 = origin + (1 - c) / k;
    if (k > 0) {
        *lo = std::max(*lo, FirstCentreAtOrAfter(at0, *lo, *hi));
        *hi = std::min(*hi, FirstCentreAtOrAfter(at1, *lo, *hi));
    } else {
        // Decreasing: above 1 left of at1, below 0 right of at0 (at0 itself still in).
        *lo = std::max(*lo, PastLastCentreAtOrBefore(at1, *lo, *hi));
        *hi = std::min(*hi, PastLastCentreAtOrBefore(at0, *lo, *hi));
    }
    if (*hi < *lo) *hi = *lo;
}

// The pixel columns [lo, hi) of four rows of a turned quad whose centres lie inside it, and each
// row's centre y from the first corner.
struct Spans4 {
    double py[4];
    int lo[4], hi[4];
};

// A turned quad's edge coordinates along the picture: a = ax * (x - tx) + ay * (y - ty), b the
// same with bx, by.
struct Edges {
    double ax, ay, bx, by, tx, ty;
};

// Rows j to j + count - 1 (count at most four), one at a time.
void SpansOf(const Edges& e, int j, int count, int i0, int i1, Spans4* s) {
    for (int r = 0; r < count; ++r) {
        const double py = (j + r) + 0.5 - e.ty;
        int lo = i0, hi = i1;
        NarrowToUnit(e.ax, e.ay * py, e.tx, &lo, &hi);
        NarrowToUnit(e.bx, e.by * py, e.tx, &lo, &hi);
        s->py[r] = py;
        s->lo[r] = lo;
        s->hi[r] = hi;
    }
}

#if KIT_COMPOSE_AVX2
// The same arithmetic four rows at once, in double lanes: the same divisions, roundings and
// comparisons, so the same columns. Columns are whole numbers well inside a double's exact range.
KIT_AVX2 inline __m256d FirstCentreAtOrAfter4(__m256d v, __m256d lo, __m256d hi) {
    const __m256d c = _mm256_sub_pd(v, _mm256_set1_pd(0.5));
    const __m256d ceil = _mm256_round_pd(c, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
    const __m256d inner = _mm256_blendv_pd(hi, ceil, _mm256_cmp_pd(c, hi, _CMP_LT_OQ));
    return _mm256_blendv_pd(lo, inner, _mm256_cmp_pd(c, lo, _CMP_GT_OQ));  // NaN gives lo
}

KIT_AVX2 inline __m256d PastLastCentreAtOrBefore4(__m256d v, __m256d lo, __m256d hi) {
    const __m256d c = _mm256_sub_pd(v, _mm256_set1_pd(0.5));
    const __m256d past = _mm256_add_pd(_mm256_round_pd(c, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), _mm256_set1_pd(1));
    const __m256d inner = _mm256_blendv_pd(hi, past, _mm256_cmp_pd(c, hi, _CMP_LT_OQ));
    return _mm256_blendv_pd(lo, inner, _mm256_cmp_pd(c, lo, _CMP_GE_OQ));
}

KIT_AVX2 inline void NarrowToUnit4(double k, __m256d c, double origin, __m256d* lo, __m256d* hi) {
    const __m256d one = _mm256_set1_pd(1);
    if (k == 0) {
        const __m256d in = _mm256_and_pd(_mm256_cmp_pd(c, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd(c, one, _CMP_LT_OQ));
        *hi = _mm256_blendv_pd(*lo, *hi, in);
        return;
    }
    const __m256d kk = _mm256_set1_pd(k), o = _mm256_set1_pd(origin);
    const __m256d at0 = _mm256_sub_pd(o, _mm256_div_pd(c, kk));
    const __m256d at1 = _mm256_add_pd(o, _mm256_div_pd(_mm256_sub_pd(one, c), kk));
    if (k > 0) {
        *lo = _mm256_max_pd(*lo, FirstCentreAtOrAfter4(at0, *lo, *hi));
        *hi = _mm256_min_pd(*hi, FirstCentreAtOrAfter4(at1, *lo, *hi));
    } else {
        *lo = _mm256_max_pd(*lo, PastLastCentreAtOrBefore4(at1, *lo, *hi));
        *hi = _mm256_min_pd(*hi, PastLastCentreAtOrBefore4(at0, *lo, *hi));
    }
    *hi = _mm256_max_pd(*hi, *lo);
}

// Four rows from j (those past the quad's last are made and not used).
KIT_AVX2 void SpansOf4(const Edges& e, int j, int i0, int i1, Spans4* s) {
    const __m256d py = _mm256_sub_pd(
        _mm256_add_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(j), _mm_setr_epi32(0, 1, 2, 3))), _mm256_set1_pd(0.5)),
        _mm256_set1_pd(e.ty));
    __m256d lo = _mm256_set1_pd(i0), hi = _mm256_set1_pd(i1);
    NarrowToUnit4(e.ax, _mm256_mul_pd(_mm256_set1_pd(e.ay), py), e.tx, &lo, &hi);
    NarrowToUnit4(e.bx, _mm256_mul_pd(_mm256_set1_pd(e.by), py), e.tx, &lo, &hi);
    _mm256_storeu_pd(s->py, py);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s->lo), _mm256_cvttpd_epi32(lo));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s->hi), _mm256_cvttpd_epi32(hi));
}
#endif

// Where a copy of part of a sheet begins, in the sheet's texels, 32.32 fixed point: the sample
// coordinates are found in the sheet's own and moved onto the copy by it.
struct Origin {
    int64_t u = 0, v = 0;
};

void DrawAxisAligned(const Picture& p, const Image& im, const Quad& q, const Rows& rows, bool linear, Origin at) {
    if (!std::isfinite(q.dx) || !std::isfinite(q.dy) || !std::isfinite(q.dw) || !std::isfinite(q.dh)) return;
    double x0 = q.dx, x1 = static_cast<double>(q.dx) + q.dw;
    double y0 = q.dy, y1 = static_cast<double>(q.dy) + q.dh;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    if (!(x0 < x1) || !(y0 < y1)) return;  // empty, or NaN
    const int i0 = FirstCentreAtOrAfter(x0, 0, p.width), i1 = FirstCentreAtOrAfter(x1, 0, p.width);
    const int j0 = FirstCentreAtOrAfter(y0, 0, p.height), j1 = FirstCentreAtOrAfter(y1, 0, p.height);
    if (i0 >= i1 || j0 >= j1) return;
    const int n = i1 - i0;

    if (!im.px) {
        const uint32_t* white = WhiteRow(n);
        for (int j = j0; j < j1; ++j) rows.row(p.px + static_cast<size_t>(j) * p.width + i0, white, n, q.argb);
        return;
    }

    // Unscaled and point-sampled: whole texel rows at a fixed offset.
    if (!linear && q.dw == q.sw && q.dh == q.sh && q.dw > 0 && q.dh > 0 && at.u == 0 && at.v == 0) {
        const double kxd = std::floor(static_cast<double>(q.sx) + 0.5 - q.dx);
        const double kyd = std::floor(static_cast<double>(q.sy) + 0.5 - q.dy);
        if (std::fabs(kxd) < 1e9 && std::fabs(kyd) < 1e9) {
            const int64_t kx = static_cast<int64_t>(kxd), ky = static_cast<int64_t>(kyd);
            if (i0 + kx >= 0 && i1 + kx <= im.width && j0 + ky >= 0 && j1 + ky <= im.height) {
                for (int j = j0; j < j1; ++j) {
                    const uint32_t* src = im.px + static_cast<size_t>(j + ky) * im.width + (i0 + kx);
                    // The sheet's next rows are far apart in memory: ask for them early.
                    if (j + 2 < j1) Prefetch(src + 2 * static_cast<size_t>(im.width), n);
                    rows.row(p.px + static_cast<size_t>(j) * p.width + i0, src, n, q.argb);
                }
                return;
            }
        }
    }

    const double su = static_cast<double>(q.sw) / q.dw, sv = static_cast<double>(q.sh) / q.dh;
    const int64_t u = Fixed(q.sx + (i0 + 0.5 - q.dx) * su) - at.u, du = FixedStep(su);
    uint32_t* samples = Room<uint32_t>(n);
    // Rows sampled inside the image go together at the end (no two rows share a pixel).
    PointJob* jobs = Room<PointJob>(j1 - j0);
    int inside = 0;
    for (int j = j0; j < j1; ++j) {
        const int64_t v = Fixed(q.sy + (j + 0.5 - q.dy) * sv) - at.v;
        uint32_t* d = p.px + static_cast<size_t>(j) * p.width + i0;
        if (linear) {
            SampleLinear(im, u, v, du, 0, n, samples);
        } else if (PointsInside(im, u, v, du, 0, n)) {
            jobs[inside++] = PointJob{d, u, v, n};
            continue;
        } else {
            SamplePoint(im, u, v, du, 0, n, samples);
        }
        rows.row(d, samples, n, q.argb);
    }
    if (inside > 0) rows.points(jobs, inside, im, du, 0, q.argb);
}

void DrawRotated(const Picture& p, const Image& im, const Quad& q, const Rows& rows, bool linear, Origin at) {
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(q.cx[k]) || !std::isfinite(q.cy[k])) return;
    const double tx = q.cx[0], ty = q.cy[0];
    const double e1x = static_cast<double>(q.cx[1]) - tx, e1y = static_cast<double>(q.cy[1]) - ty;
    const double e2x = static_cast<double>(q.cx[3]) - tx, e2y = static_cast<double>(q.cy[3]) - ty;
    const double det = e1x * e2y - e1y * e2x;
    if (!(std::fabs(det) > 1e-9)) return;
    // Edge coordinates: a runs 0..1 from the first corner to the second, b to the fourth.
    const double ax = e2y / det, ay = -e2x / det, bx = -e1y / det, by = e1x / det;
    const double lim = 1048576.0;
    if (std::fabs(ax) > lim || std::fabs(ay) > lim || std::fabs(bx) > lim || std::fabs(by) > lim) return;

    double minX = q.cx[0], maxX = q.cx[0], minY = q.cy[0], maxY = q.cy[0];
    for (int k = 1; k < 4; ++k) {
        minX = std::min<double>(minX, q.cx[k]);
        maxX = std::max<double>(maxX, q.cx[k]);
        minY = std::min<double>(minY, q.cy[k]);
        maxY = std::max<double>(maxY, q.cy[k]);
    }
    const int i0 = FirstCentreAtOrAfter(minX, 0, p.width), i1 = PastLastCentreAtOrBefore(maxX, 0, p.width);
    const int j0 = FirstCentreAtOrAfter(minY, 0, p.height), j1 = PastLastCentreAtOrBefore(maxY, 0, p.height);
    if (i0 >= i1 || j0 >= j1) return;

    const double ux = q.sw * ax, uy = q.sw * ay, vx = q.sh * bx, vy = q.sh * by;
    const int64_t du = FixedStep(ux), dv = FixedStep(vx);
    uint32_t* samples = Room<uint32_t>(i1 - i0);
    const uint32_t* white = im.px ? nullptr : WhiteRow(i1 - i0);
    PointJob* jobs = Room<PointJob>(j1 - j0);
    int inside = 0;
    const Edges edges{ax, ay, bx, by, tx, ty};
    [[maybe_unused]] const bool wide = HasAvx2();  // read only where the AVX2 rows are built
    Spans4 spans;
    for (int j = j0; j < j1; ++j) {
        const int r = (j - j0) % 4;
        if (r == 0) {
#if KIT_COMPOSE_AVX2
            if (wide)
                SpansOf4(edges, j, i0, i1, &spans);
            else
#endif
                SpansOf(edges, j, std::min(4, j1 - j), i0, i1, &spans);
        }
        const double py = spans.py[r];
        const int lo = spans.lo[r], hi = spans.hi[r];
        if (lo >= hi) continue;
        const int n = hi - lo;
        uint32_t* d = p.px + static_cast<size_t>(j) * p.width + lo;
        if (white) {
            rows.row(d, white, n, q.argb);
            continue;
        }
        const double fx = lo + 0.5 - tx;
        const int64_t u = Fixed(q.sx + ux * fx + uy * py) - at.u, v = Fixed(q.sy + vx * fx + vy * py) - at.v;
        if (linear) {
            SampleLinear(im, u, v, du, dv, n, samples);
        } else if (PointsInside(im, u, v, du, dv, n)) {
            jobs[inside++] = PointJob{d, u, v, n};
            continue;
        } else {
            SamplePoint(im, u, v, du, dv, n, samples);
        }
        rows.row(d, samples, n, q.argb);
    }
    if (inside > 0) rows.points(jobs, inside, im, du, dv, q.argb);
}

// Pixels of the picture under the quad's bounding box, at most.
double PixelsUnder(const Picture& p, const Quad& q) {
    double x0, x1, y0, y1;
    if (q.rotated) {
        x0 = x1 = q.cx[0];
        y0 = y1 = q.cy[0];
        for (int k = 1; k < 4; ++k) {
            x0 = std::min<double>(x0, q.cx[k]);
            x1 = std::max<double>(x1, q.cx[k]);
            y0 = std::min<double>(y0, q.cy[k]);
            y1 = std::max<double>(y1, q.cy[k]);
        }
    } else {
        x0 = q.dx;
        x1 = static_cast<double>(q.dx) + q.dw;
        y0 = q.dy;
        y1 = static_cast<double>(q.dy) + q.dh;
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
    }
    const double w = std::min<double>(x1, p.width) - std::max(x0, 0.0);
    const double h = std::min<double>(y1, p.height) - std::max(y0, 0.0);
    return w > 0 && h > 0 ? w * h : 0;  // NaN gives 0
}

// The texels [*lo, *hi) that samples of the source span from s over len can read, with a margin
// of two, within [0, size); the whole of it when the span is not finite. A sample outside the span
// has run off the sheet's edge, where the copy's edge is the sheet's.
void TexelSpan(float s, float len, int size, int* lo, int* hi) {
    double a = s, b = static_cast<double>(s) + len;
    if (b < a) std::swap(a, b);
    *lo = 0;
    *hi = size;
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    a = std::floor(a) - 2;
    b = std::ceil(b) + 2;
    if (a > 0) *lo = a < size ? static_cast<int>(a) : size;
    if (b < size) *hi = b > *lo ? static_cast<int>(b) : *lo;
}

// An additive quad drawn larger than its texels, or turned, and point-sampled reads each texel
// several times, multiplying it by the colour and weighing it by its alpha every time. It reads
// instead a copy of the texels it can sample, each already made into what it adds. A copy is kept
// for the next quads of the same sheet, texels and colour: a frame's glows are many of one.

// What a copy is of: texels of one sheet under one colour.
struct CopyKey {
    uint64_t serial = 0;
    int x0 = 0, y0 = 0, w = 0, h = 0;
    uint32_t colour = 0;
    bool operator==(const CopyKey&) const = default;
};
struct AddedCopy {
    CopyKey key;
    uint64_t used = 0;
    std::vector<uint32_t> px;
};
// Quads that read texels without a copy, and the pixels they covered: many small glows of one
// sheet and colour are worth a copy together when none is alone.
struct Sighting {
    CopyKey key;
    uint64_t used = 0;
    double pixels = 0;
};
// A frame's effects may want a few dozen copies at once (a fading glow wants one per alpha), the
// large ones read by many quads: all are kept while they fit.
constexpr int kCopies = 32, kSightings = 32;
constexpr int64_t kMostCopied = 512 * 512;       // texels of one copy
constexpr int64_t kMostCopiedAll = 1024 * 1024;  // of all the copies kept
AddedCopy copies[kCopies];
Sighting sightings[kSightings];
uint64_t copyClock = 0;
bool copiesOn = true;

// The entry of the table for the key, or else its least recently used one.
template <typename T, int N>
T* EntryFor(T (&table)[N], const CopyKey& key, bool* found) {
    T* oldest = &table[0];
    for (T& e : table) {
        if (e.key == key) {
            *found = true;
            return &e;
        }
        if (e.used < oldest->used) oldest = &e;
    }
    *found = false;
    return oldest;
}

const AddedCopy* AddedCopyFor(const Picture& p, const Image& im, const Quad& q) {
    if (im.serial == 0) return nullptr;  // pixels that may change are never copied
    CopyKey key{im.serial, 0, 0, 0, 0, q.argb};
    int x1, y1;
    TexelSpan(q.sx, q.sw, im.width, &key.x0, &x1);
    TexelSpan(q.sy, q.sh, im.height, &key.y0, &y1);
    key.w = x1 - key.x0;
    key.h = y1 - key.y0;
    if (key.w <= 0 || key.h <= 0 || static_cast<int64_t>(key.w) * key.h > kMostCopied) return nullptr;
    ++copyClock;
    bool found;
    AddedCopy* c = EntryFor(copies, key, &found);
    if (found) {
        c->used = copyClock;
        return c;
    }
    // Worth making once the quads of the key read its texels twice on average.
    const double texels = static_cast<double>(key.w) * key.h;
    const double pixels = PixelsUnder(p, q);
    if (pixels <= 0) return nullptr;
    if (pixels < texels * 2) {
        Sighting* seen = EntryFor(sightings, key, &found);
        if (!found) *seen = Sighting{key, 0, 0};
        seen->used = copyClock;
        seen->pixels += pixels;
        if (seen->pixels < texels * 2) return nullptr;
        *seen = Sighting{};
    }
    const size_t size = static_cast<size_t>(key.w) * (key.h + kPickRows - 1) + 8;
    *c = AddedCopy{};
    // Within the room for all the copies: the least recently used make way.
    for (;;) {
        size_t kept = 0;
        AddedCopy* oldest = nullptr;
        for (AddedCopy& e : copies) {
            if (e.px.empty()) continue;
            kept += e.px.size();
            if (!oldest || e.used < oldest->used) oldest = &e;
        }
        if (!oldest || kept + size <= static_cast<size_t>(kMostCopiedAll)) break;
        *oldest = AddedCopy{};
    }
    c->key = key;
    c->used = copyClock;
    c->px.assign(size, 0);
    // Each texel added to nothing is what it adds.
    const Rows add = RowFor(Blend::Add, q.argb);
    for (int y = 0; y < key.h; ++y)
        add.row(c->px.data() + static_cast<size_t>(y) * key.w,
                im.px + static_cast<size_t>(key.y0 + y) * im.width + key.x0, key.w, q.argb);
    return c;
}

}  // namespace

void UseWideRows(bool on) { wideRowsOn = on; }

void UseAddedCopies(bool on) {
    copiesOn = on;
    for (AddedCopy& c : copies) c = AddedCopy{};
    for (Sighting& e : sightings) e = Sighting{};
}

void Fill(const Picture& picture, uint32_t argb) {
    if (!picture.px || picture.width <= 0 || picture.height <= 0) return;
    std::fill(picture.px, picture.px + static_cast<size_t>(picture.width) * picture.height, argb);
}

void Draw(const Picture& picture, const Image& image, const Quad& quad, Blend blend, bool linear) {
    if (!picture.px || picture.width <= 0 || picture.height <= 0) return;
    if (blend != Blend::Replace && (quad.argb >> 24) == 0) return;  // shows nothing
    const Image im = (image.px && image.width > 0 && image.height > 0) ? image : Image{};
    if (blend == Blend::Add && !linear && im.px && copiesOn &&
        (quad.rotated || quad.dw != quad.sw || quad.dh != quad.sh)) {
        if (const AddedCopy* c = AddedCopyFor(picture, im, quad)) {
            const Image copy{c->px.data(), c->key.w, c->key.h};
            const Origin at{static_cast<int64_t>(c->key.x0) << 32, static_cast<int64_t>(c->key.y0) << 32};
            const Rows rows = RowsOf<Blend::Add, Mod::Added>();
            if (quad.rotated)
                DrawRotated(picture, copy, quad, rows, false, at);
            else
                DrawAxisAligned(picture, copy, quad, rows, false, at);
            return;
        }
    }
    const Rows rows = RowFor(blend, quad.argb);
    if (quad.rotated)
        DrawRotated(picture, im, quad, rows, linear, Origin{});
    else
        DrawAxisAligned(picture, im, quad, rows, linear, Origin{});
}

}  // namespace KitCompose
