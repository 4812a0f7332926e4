#include "kit/graphics.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "base/pack_fs.h"
#include "kit/angle.h"
#include "kit/compositor.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/platform.h"
#include "kit/sdl_internal.h"

// The picture is composed on the CPU into one screen-sized buffer of 0xAARRGGBB words
// (kit/compositor.h) and, at Present, uploaded into one streaming texture that SDL's renderer
// scales to the window (nearest, black bars). There is no depth buffer, so depth is done by order:
// every quad a batch draws is kept in a per-frame list and composed, sorted by depth, when the
// picture is needed (Present, a depth-only clear or a read-back): larger z first, and a stable
// sort keeps the draw order at equal z, so the later quad covers. Transparent texels blend to
// nothing, which is what the alpha test's "no depth written" gives for opaque and alpha-tested
// sprites. Sheets live only here, decoded once; the renderer never holds a copy of them.

namespace {

uint64_t textureSerials = 0;

struct TextureImpl final : CTexture {
    std::string name;
    int refs = 1;
    KitImage image;
    const uint64_t serial = ++textureSerials;  // the compositor may keep work done from these pixels
    // Whether every texel has alpha 255, found when first asked; and else, for the texels last
    // asked about (x0, y0, x1, y1), whether those have.
    enum class Opacity : uint8_t { Unknown, Opaque, NotOpaque } opacity = Opacity::Unknown;
    int askedRect[4] = {0, 0, 0, 0};
    bool askedOpaque = false;
    ~TextureImpl() override = default;
};

struct QuadData {
    float x[4], y[4];  // corners: top-left, top-right, bottom-right, bottom-left
    RectF src;
    float z;
    uint32_t argb;
    RectF dst;
    bool rotated;
    // For the record only.
    int angle;
    float offX, offY;
};

struct BatchImpl final : CSprite2D {
    int budget = 0;
    CTexture* texture = nullptr;
    std::vector<QuadData> quads;
    ~BatchImpl() override = default;
};

struct SurfaceImpl final : CSurface {
    int width = 0, height = 0, format = 0;
    ~SurfaceImpl() override = default;
};

struct PendingQuad {
    TextureImpl* texture;  // one reference held while pending
    QuadData quad;
    KitCompose::Blend blend;
    bool filter;
};

SDL_Renderer* renderer = nullptr;
SDL_Texture* stream = nullptr;  // the picture as the renderer shows it, refilled every Present
int streamsCreated = 0;
int screenW = 640, screenH = 480;
std::vector<uint32_t> picture;
int sceneDepth = 0;
bool initialized = false;
bool resetWatch = false;
// Set from SDL's event watch when the renderer lost its targets or its device.
bool renderTargetsReset = false;
bool renderDeviceReset = false;

bool alphaTest = true;
bool depthTest = true;
bool textureFilter = false;
int blendMode = 1;
std::map<uint32_t, uint32_t> renderStates;
constexpr uint32_t kStateZEnable = 7;

uint32_t primitives = 0;

std::map<std::string, TextureImpl*> textures;
std::vector<PendingQuad> pending;

bool recording = false;
std::vector<KitTest::QuadRecord> queuedRecords;
std::vector<KitTest::QuadRecord> drawnRecords;

// One frame's composing work kept for the benchmarks: the colour clear and every quad in the order
// it was composed, from the first colour clear after CaptureNextFrame to the next Present.
struct Capture {
    bool armed = false, active = false;
    uint32_t clear = 0;
    std::vector<PendingQuad> quads;  // each holds a texture reference
} capture;

// MOSSCART_PRESENT_LOG: one line per Present with the monotonic clock in nanoseconds.
std::FILE* presentLog = nullptr;

// While set, a sheet whose last owner lets go stays decoded (with no owner) for a later load of
// the same name; CTexture::FreeKept ends that.
bool keepReleased = false;

void ReleaseTextureRef(TextureImpl* t) {
    if (!t) return;
    if (--t->refs > 0) return;
    auto it = textures.find(t->name);
    const bool listed = it != textures.end() && it->second == t;
    if (keepReleased && listed) return;
    if (listed) textures.erase(it);
    delete t;
}

KitCompose::Blend CurrentBlend() {
    if (!alphaTest) return KitCompose::Blend::Replace;
    return blendMode == 2 ? KitCompose::Blend::Add : KitCompose::Blend::Alpha;
}

void DiscardPending() {
    for (auto& p : pending) ReleaseTextureRef(p.texture);
    pending.clear();
}

void ReleaseCapture() {
    for (auto& p : capture.quads) ReleaseTextureRef(p.texture);
    capture.quads.clear();
    capture.active = false;
}

bool Visible(const QuadData& q) { return q.z >= 0.0f && q.z <= 65535.0f; }

KitCompose::Picture PictureOf(std::vector<uint32_t>& px) {
    KitCompose::Picture p;
    p.px = px.data();
    p.width = screenW;
    p.height = screenH;
    return p;
}

void ComposeOne(const KitCompose::Picture& into, const PendingQuad& p) {
    const QuadData& q = p.quad;
    KitCompose::Image image;
    if (p.texture) {
        image.px = p.texture->image.argb.data();
        image.width = p.texture->image.width;
        image.height = p.texture->image.height;
        image.serial = p.texture->serial;
    }
    KitCompose::Quad c;
    c.dx = q.dst.x;
    c.dy = q.dst.y;
    c.dw = q.dst.w;
    c.dh = q.dst.h;
    c.rotated = q.rotated;
    for (int k = 0; k < 4; ++k) {
        c.cx[k] = q.x[k];
        c.cy[k] = q.y[k];
    }
    RectF s = q.src;
    if (p.filter) {
        s.x += 0.5f;
        s.y += 0.5f;
        s.w -= 1.0f;
        s.h -= 1.0f;
    }
    c.sx = s.x;
    c.sy = s.y;
    c.sw = s.w;
    c.sh = s.h;
    c.argb = q.argb;
    KitCompose::Draw(into, image, c, p.blend, p.filter);
}

bool OpaqueTexel(uint32_t c) { return c >= 0xFF000000u; }

// Whether every texel a quad of this source rectangle can sample is opaque: the rectangle's
// texels with a margin of one for linear sampling, within the sheet (samples are clamped to it).
bool OpaqueUnder(TextureImpl* t, const RectF& src, bool linear) {
    const KitImage& im = t->image;
    if (im.argb.empty() || im.width <= 0 || im.height <= 0) return false;
    if (t->opacity == TextureImpl::Opacity::Unknown)
        t->opacity = std::all_of(im.argb.begin(), im.argb.end(), OpaqueTexel) ? TextureImpl::Opacity::Opaque
                                                                            : TextureImpl::Opacity::NotOpaque;
    if (t->opacity == TextureImpl::Opacity::Opaque) return true;
    const double margin = linear ? 1 : 0;
    const double x0 = std::min<double>(src.x, static_cast<double>(src.x) + src.w) - margin;
    const double x1 = std::max<double>(src.x, static_cast<double>(src.x) + src.w) + margin;
    const double y0 = std::min<double>(src.y, static_cast<double>(src.y) + src.h) - margin;
    const double y1 = std::max<double>(src.y, static_cast<double>(src.y) + src.h) + margin;
    if (!(x0 > -1e9 && x1 < 1e9 && y0 > -1e9 && y1 < 1e9)) return false;  // NaN too
    const int rect[4] = {static_cast<int>(std::clamp(std::floor(x0), 0.0, im.width - 1.0)),
                         static_cast<int>(std::clamp(std::floor(y0), 0.0, im.height - 1.0)),
                         static_cast<int>(std::clamp(std::ceil(x1), 1.0, static_cast<double>(im.width))),
                         static_cast<int>(std::clamp(std::ceil(y1), 1.0, static_cast<double>(im.height)))};
    if (std::equal(rect, rect + 4, t->askedRect)) return t->askedOpaque;
    bool opaque = rect[0] < rect[2] && rect[1] < rect[3];
    for (int y = rect[1]; opaque && y < rect[3]; ++y) {
        const uint32_t* row = im.argb.data() + static_cast<size_t>(y) * im.width;
        opaque = std::all_of(row + rect[0], row + rect[2], OpaqueTexel);
    }
    std::copy(rect, rect + 4, t->askedRect);
    t->askedOpaque = opaque;
    return opaque;
}

// Whether the quad sets every pixel of the picture whatever was there: it covers every pixel's
// centre, and blends opaque samples or does not blend. Opaque texels stay opaque under an opaque
// colour and under linear sampling, and alpha blending puts an opaque sample down as it is.
bool Hides(const PendingQuad& p) {
    const QuadData& q = p.quad;
    if (q.rotated || p.blend == KitCompose::Blend::Add || !Visible(q)) return false;
    if (!(q.dst.x <= 0.5f && q.dst.y <= 0.5f && q.dst.x + q.dst.w > screenW - 0.5f &&
          q.dst.y + q.dst.h > screenH - 0.5f))
        return false;
    if (p.blend == KitCompose::Blend::Replace) return true;
    return (q.argb >> 24) == 0xFF && (!p.texture || OpaqueUnder(p.texture, q.src, p.filter));
}

// A colour clear is written when the picture is next needed, unless the first quad composed
// after it hides it (a map's background, a full-screen picture): then it is never seen.
bool clearPending = false;
uint32_t clearColour = 0;

// A colour clear written into the picture given, unless `first`, the first quad composed after
// it, hides it.
void ClearUnlessHidden(std::vector<uint32_t>& into, uint32_t argb, const PendingQuad* first) {
    if (first && Hides(*first)) return;
    KitCompose::Fill(PictureOf(into), argb);
}

void SettleClear(const PendingQuad* first) {
    if (!clearPending) return;
    clearPending = false;
    ClearUnlessHidden(picture, clearColour, first);
}

// The first quad of [begin, end) that is composed.
const PendingQuad* FirstVisible(const PendingQuad* begin, const PendingQuad* end) {
    for (const PendingQuad* p = begin; p < end; ++p)
        if (Visible(p->quad)) return p;
    return nullptr;
}

// This thread's processor time spent composing into the picture, when benchmarks ask for it.
bool timeComposing = false;
double composingSeconds = 0;

double ThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Adds the time from its making to its end to composingSeconds, when asked to and timing is on.
struct ComposingTimer {
    explicit ComposingTimer(bool mine) : on(mine && timeComposing), start(on ? ThreadSeconds() : 0) {}
    ~ComposingTimer() {
        if (on) composingSeconds += ThreadSeconds() - start;
    }
    ComposingTimer(const ComposingTimer&) = delete;
    ComposingTimer& operator=(const ComposingTimer&) = delete;
    bool on;
    double start;
};

// Composes quads [begin, end) in order into the picture given.
void ComposeRun(const PendingQuad* begin, const PendingQuad* end, std::vector<uint32_t>& into, bool count) {
    const ComposingTimer timer(&into == &picture);
    if (into.size() < static_cast<size_t>(screenW) * screenH) return;
    if (&into == &picture) SettleClear(FirstVisible(begin, end));
    const KitCompose::Picture pic = PictureOf(into);
    for (const PendingQuad* p = begin; p < end; ++p) {
        if (!Visible(p->quad)) continue;
        ComposeOne(pic, *p);
        if (!count) continue;
        primitives += 2;
        if (capture.active) {
            if (p->texture) ++p->texture->refs;
            capture.quads.push_back(*p);
        }
    }
}

void SortByDepth(std::vector<PendingQuad>& quads) {
    std::stable_sort(quads.begin(), quads.end(),
                     [](const PendingQuad& a, const PendingQuad& b) { return a.quad.z > b.quad.z; });
}

// Composes every pending quad by depth and empties the list.
void FlushPending() {
    if (pending.empty()) return;
    SortByDepth(pending);
    ComposeRun(pending.data(), pending.data() + pending.size(), picture, true);
    DiscardPending();
}

int ResetWatch(void*, SDL_Event* e) {
    if (e->type == SDL_RENDER_TARGETS_RESET) renderTargetsReset = true;
    if (e->type == SDL_RENDER_DEVICE_RESET) renderDeviceReset = true;
    return 0;
}

// Whether the machine has a graphics device a GL driver could drive. Without one SDL's GL renderer
// runs on a software GL: slower at showing one texture than SDL's own software renderer, and it
// holds some 80 MB more.
bool HasGpuDevice() {
    for (const char* path : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0"})
        if (::access(path, F_OK) == 0) return true;
    return false;
}

// A GL renderer that turned out to be a software rasteriser all the same.
bool OnSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    const char* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// SDL's software renderer, its window surface shown straight (not through a GL renderer of SDL's).
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* w) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

bool CreateRenderer() {
    SDL_Window* w = KitPlatform::SdlWindow();
    if (!w) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (KitPlatform::IsHeadless() || !HasGpuDevice()) {
        renderer = CreateSoftwareRenderer(w);
        return renderer != nullptr;
    }
    renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && OnSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) renderer = CreateSoftwareRenderer(w);
    return renderer != nullptr;
}

bool CreateStream() {
    if (stream) SDL_DestroyTexture(stream);
    // The picture's words are 0xAARRGGBB; shown, their alpha means nothing, and a texture without
    // one is what the window's own surface usually is, so the software renderer copies its rows
    // instead of converting every pixel.
    stream = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenW, screenH);
    if (!stream) return false;
    ++streamsCreated;
    SDL_SetTextureScaleMode(stream, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_NONE);
    return true;
}

void DestroyRenderer() {
    if (stream) SDL_DestroyTexture(stream);
    stream = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

// After SDL reported lost targets or a lost device: a new streaming texture, and a new renderer
// when the old one cannot make one any more. The picture itself is ours and was never lost.
bool RecoverFromReset() {
    const bool device = renderDeviceReset;
    renderTargetsReset = renderDeviceReset = false;
    if (!renderer) return false;
    if (CreateStream()) return true;
    if (!device) return false;
    DestroyRenderer();
    return CreateRenderer() && CreateStream();
}

void DestroyDevice() {
    DiscardPending();
    ReleaseCapture();
    DestroyRenderer();
    if (resetWatch) SDL_DelEventWatch(ResetWatch, nullptr);
    resetWatch = false;
    renderTargetsReset = renderDeviceReset = false;
    picture.clear();
    picture.shrink_to_fit();
    clearPending = false;
    sceneDepth = 0;
}

void LogPresent() {
    static bool opened = false;
    if (!opened) {
        opened = true;
        if (const char* path = std::getenv("MOSSCART_PRESENT_LOG"); path && *path) presentLog = std::fopen(path, "w");
    }
    if (!presentLog) return;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(presentLog, "%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    // Every line at once: whoever reads the log while the program runs sees the frames shown so
    // far, not those of some seconds before (and it is all there if the program is killed).
    std::fflush(presentLog);
}

float SanitizedZ(float z) { return std::isnan(z) ? -1.0f : z; }

KitTest::QuadRecord MakeRecord(const BatchImpl* b, const QuadData& q) {
    KitTest::QuadRecord r;
    r.batch = b;
    if (b->texture) r.texture = static_cast<const TextureImpl*>(b->texture)->name;
    r.src = q.src;
    r.dst = q.dst;
    r.z = q.z;
    r.argb = q.argb;
    r.rotated = q.rotated;
    r.angle = q.angle;
    r.offX = q.offX;
    r.offY = q.offY;
    r.blendMode = blendMode;
    return r;
}

void Queue(CSprite2D* batch, const RectF& dst, float z, const RectF& src, uint32_t argb, bool rotated, int angle,
           float offX, float offY) {
    auto* b = static_cast<BatchImpl*>(batch);
    if (!b) return;
    if ((static_cast<int64_t>(b->quads.size()) + 1) * 6 > b->budget) return;
    QuadData q;
    const float l = dst.x, t = dst.y, r = dst.x + dst.w, btm = dst.y + dst.h;
    const float cx[4] = {l, r, r, l};
    const float cy[4] = {t, t, btm, btm};
    if (!rotated) {
        for (int k = 0; k < 4; ++k) {
            q.x[k] = cx[k];
            q.y[k] = cy[k];
        }
    } else {
        const float s = LunaAngle::Sin(angle), c = LunaAngle::Cos(angle);
        const float px = dst.x + dst.w * 0.5f + offX, py = dst.y + dst.h * 0.5f + offY;
        for (int k = 0; k < 4; ++k) {
            const float x = cx[k] - px, y = cy[k] - py;
            q.x[k] = c * x - s * y + px;
            q.y[k] = c * y + s * x + py;
        }
    }
    q.src = src;
    q.z = SanitizedZ(z);
    q.argb = argb;
    q.dst = dst;
    q.rotated = rotated;
    q.angle = angle & 0xFFFF;
    q.offX = offX;
    q.offY = offY;
    b->quads.push_back(q);
    if (recording) queuedRecords.push_back(MakeRecord(b, q));
}

}  // namespace

// ---- device ----

bool Luna3D::Initialize() {
    if (!KitPlatform::InitVideo()) return false;
    initialized = true;
    return true;
}

void Luna3D::Finalize() {
    if (const char* shot = std::getenv("MOSSCART_LAST_FRAME_PNG"); shot && *shot && renderer)
        KitTest::SaveFramePng(shot);
    DestroyDevice();
    if (presentLog) std::fclose(presentLog);
    presentLog = nullptr;
    initialized = false;
}

bool Luna3D::CreateDevice(bool windowed) {
    (void)windowed;  // the window's mode is the frame's business; the device draws the same either way
    SDL_Window* w = KitPlatform::SdlWindow();
    if (!w) return false;
    DestroyDevice();
    int width = 640, height = 480;
    SDL_GetWindowSize(w, &width, &height);
    if (KitPlatform::IsFullscreen()) {
        // The back buffer keeps the game's size whatever the desktop's.
        width = screenW;
        height = screenH;
    }
    screenW = std::clamp(width, 1, 4096);
    screenH = std::clamp(height, 1, 4096);
    if (!CreateRenderer() || !CreateStream()) {
        DestroyDevice();
        return false;
    }
    picture.assign(static_cast<size_t>(screenW) * screenH, 0xFF000000u);
    clearPending = false;
    if (!resetWatch) SDL_AddEventWatch(ResetWatch, nullptr);
    resetWatch = true;
    return true;
}

bool Luna3D::ResetDevice() {
    // The sheets and the picture are ours; only the renderer's one texture is made again.
    if (!renderer) return false;
    DiscardPending();
    return CreateStream();
}

void Luna3D::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
    if (flags & 1) {
        DiscardPending();
        if (picture.empty()) return;
        clearPending = true;
        clearColour = argb;
        if (capture.armed) {
            ReleaseCapture();
            capture.armed = false;
            capture.active = true;
            capture.clear = argb;
        } else if (capture.active) {
            // A second colour clear within the frame starts the frame's work again.
            ReleaseCapture();
            capture.active = true;
            capture.clear = argb;
        }
    } else if (flags & 2) {
        // Depth only: what is queued is settled; later quads are tested against nothing.
        FlushPending();
    }
}

bool Luna3D::BeginScene() {
    if (!renderer) return false;
    ++sceneDepth;
    return true;
}

void Luna3D::EndScene() {
    if (sceneDepth > 0) --sceneDepth;
}

void Luna3D::Present() {
    if (!renderer) return;
    FlushPending();
    {
        const ComposingTimer timer(true);
        SettleClear(nullptr);
    }
    capture.active = false;
    if ((renderTargetsReset || renderDeviceReset) && !RecoverFromReset()) return;
    if (!stream) return;
    SDL_UpdateTexture(stream, nullptr, picture.data(), screenW * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    int ow = screenW, oh = screenH;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Scaled to fit, aspect kept, black bars.
    SDL_Rect dst;
    if (static_cast<int64_t>(ow) * screenH <= static_cast<int64_t>(oh) * screenW) {
        dst.w = ow;
        dst.h = static_cast<int>(static_cast<int64_t>(ow) * screenH / screenW);
    } else {
        dst.h = oh;
        dst.w = static_cast<int>(static_cast<int64_t>(oh) * screenW / screenH);
    }
    dst.x = (ow - dst.w) / 2;
    dst.y = (oh - dst.h) / 2;
    // The bars, where the picture leaves any.
    if (dst.w != ow || dst.h != oh) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, stream, nullptr, &dst);
    SDL_RenderPresent(renderer);
    LogPresent();
}

void Luna3D::SetRenderState(uint32_t state, uint32_t value) {
    renderStates[state] = value;
    if (state == kStateZEnable) depthTest = value != 0;
}

uint32_t Luna3D::GetRenderState(uint32_t state) {
    auto it = renderStates.find(state);
    return it == renderStates.end() ? 0 : it->second;
}

void Luna3D::SetAlphaTest(bool on) { alphaTest = on; }
void Luna3D::SetDepthTest(bool on) {
    depthTest = on;
    renderStates[kStateZEnable] = on ? 1 : 0;
}
void Luna3D::SetTextureFilter(bool on) { textureFilter = on; }
bool Luna3D::GetTextureFilter() { return textureFilter; }
void Luna3D::SetBlendMode(int mode) {
    if (mode == 1 || mode == 2) blendMode = mode;
}
int Luna3D::GetBlendMode() { return blendMode; }
void Luna3D::SetDepthStencil(CSurface*) {}
void Luna3D::SelectCamera(int) {}

uint32_t Luna3D::TakePrimitiveCount() {
    uint32_t n = primitives;
    primitives = 0;
    return n;
}

// ---- textures ----

CTexture::~CTexture() = default;

CTexture* CTexture::CreateFromFile(const char* name, int, uint32_t) {
    if (!name) return nullptr;
    auto it = textures.find(name);
    if (it != textures.end()) {
        ++it->second->refs;
        return it->second;
    }
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!PackFileSystem::LoadFile(name, &data, &size) || !data) return nullptr;
    std::unique_ptr<uint8_t[]> owned(data);
    auto t = std::make_unique<TextureImpl>();
    if (!KitImageIo::Decode(owned.get(), size, &t->image)) return nullptr;
    t->name = name;
    TextureImpl* raw = t.release();
    textures[raw->name] = raw;
    return raw;
}

void CTexture::Release(CTexture* texture) {
    auto* t = static_cast<TextureImpl*>(texture);
    if (!t) return;
    const bool freed = t->refs <= 1;
    ReleaseTextureRef(t);
    if (freed) return;
    // Its last owner gone, a sheet lives on only for this frame's queued quads. Outside a scene no
    // more quads come before the frame is shown, so they are composed now and the sheet freed at
    // once: a map change then never holds the old map's sheets and the new ones together.
    if (sceneDepth == 0 && !pending.empty()) {
        const auto held = std::count_if(pending.begin(), pending.end(), [t](const PendingQuad& p) { return p.texture == t; });
        if (held > 0 && held == t->refs) FlushPending();
    }
}

void CTexture::KeepReleased(bool on) { keepReleased = on; }

void CTexture::FreeKept(const std::vector<std::string>& except) {
    for (auto it = textures.begin(); it != textures.end();) {
        TextureImpl* t = it->second;
        if (t->refs > 0 || std::find(except.begin(), except.end(), t->name) != except.end()) {
            ++it;
            continue;
        }
        it = textures.erase(it);
        delete t;
    }
}

int CTexture::KeptCount() {
    return static_cast<int>(std::count_if(textures.begin(), textures.end(), [](const auto& e) { return e.second->refs <= 0; }));
}

int CTexture::Width(const CTexture* texture) {
    return texture ? static_cast<const TextureImpl*>(texture)->image.width : 0;
}
int CTexture::Height(const CTexture* texture) {
    return texture ? static_cast<const TextureImpl*>(texture)->image.height : 0;
}
const char* CTexture::Name(const CTexture* texture) {
    return texture ? static_cast<const TextureImpl*>(texture)->name.c_str() : "";
}

// ---- sprite batches ----

CSprite2D::~CSprite2D() = default;

CSprite2D* CSprite2D::Create(int vertexBudget, int, bool) {
    auto* b = new BatchImpl;
    b->budget = std::max(0, vertexBudget);
    b->quads.reserve(static_cast<size_t>(std::min(b->budget / 6, 65536)));
    return b;
}

void CSprite2D::Release(CSprite2D* batch) { delete static_cast<BatchImpl*>(batch); }

void CSprite2D::SetTexture(CSprite2D* batch, int stage, CTexture* texture) {
    if (!batch || stage != 0) return;
    static_cast<BatchImpl*>(batch)->texture = texture;
}

CTexture* CSprite2D::GetTexture(CSprite2D* batch, int stage) {
    if (!batch || stage != 0) return nullptr;
    return static_cast<BatchImpl*>(batch)->texture;
}

void CSprite2D::ClearBatch(CSprite2D* batch) {
    if (batch) static_cast<BatchImpl*>(batch)->quads.clear();
}

void CSprite2D::DrawRect(CSprite2D* batch, const RectF& dst, float z, const RectF& src, uint32_t argb, int) {
    Queue(batch, dst, z, src, argb, false, 0, 0, 0);
}

void CSprite2D::DrawRectRotated(CSprite2D* batch, const RectF& dst, float z, const RectF& src, uint32_t argb,
                                int angle, float offX, float offY, int) {
    Queue(batch, dst, z, src, argb, true, angle, offX, offY);
}

void CSprite2D::UploadBatch(CSprite2D*) {}

void CSprite2D::DrawBatch(CSprite2D* batch) {
    auto* b = static_cast<BatchImpl*>(batch);
    if (!b || b->quads.empty()) return;
    auto* tex = static_cast<TextureImpl*>(b->texture);
    const KitCompose::Blend blend = CurrentBlend();
    // A colour of alpha 0 blended or added shows nothing: such quads are not composed at all.
    const bool blended = blend != KitCompose::Blend::Replace;
    const size_t first = pending.size();
    for (const QuadData& q : b->quads) {
        if (recording) {
            KitTest::QuadRecord r = MakeRecord(b, q);
            if (textureFilter) {
                r.src.x += 0.5f;
                r.src.y += 0.5f;
                r.src.w -= 1.0f;
                r.src.h -= 1.0f;
            }
            drawnRecords.push_back(r);
        }
        if (blended && (q.argb >> 24) == 0) continue;
        if (tex) ++tex->refs;
        pending.push_back(PendingQuad{tex, q, blend, textureFilter});
    }
    if (!depthTest) {
        // No depth test: this batch goes over everything drawn before it, in its own order.
        std::vector<PendingQuad> mine(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
        pending.resize(first);
        FlushPending();
        ComposeRun(mine.data(), mine.data() + mine.size(), picture, true);
        for (auto& p : mine) ReleaseTextureRef(p.texture);
    }
}

int CSprite2D::QueuedQuads(const CSprite2D* batch) {
    return batch ? static_cast<int>(static_cast<const BatchImpl*>(batch)->quads.size()) : 0;
}

// ---- surfaces and cameras: accepted, nothing to do on a 2D renderer ----

CSurface::~CSurface() = default;
CSurface* CSurface::CreateDepthStencil(int width, int height, int format) {
    auto* s = new SurfaceImpl;
    s->width = width;
    s->height = height;
    s->format = format;
    return s;
}
void CSurface::Release(CSurface* surface) { delete static_cast<SurfaceImpl*>(surface); }

namespace {
int nextCamera = 0;
}
int LunaCamera::Create() { return nextCamera++; }
void LunaCamera::Release(int) {}
void LunaCamera::ResetTransform(int) {}
void LunaCamera::SetPerspective(int, float, float, float, float) {}
void LunaCamera::LookAt(int, float, float, float, float, float, float) {}
void LunaCamera::Update(int) {}

// ---- test hooks ----

namespace {

// SDL's own software renderer drawing the same quads, for the benchmarks' side-by-side figures:
// the way the picture was drawn before we composed it ourselves (one geometry call per run of
// equal texture and state, into a surface of the picture's size).
struct SdlReference {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    std::map<TextureImpl*, SDL_Texture*> textures;  // each holds one reference on the sheet
    SDL_Texture* white = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
} sdlRef;

bool SdlReferenceUp() {
    if (sdlRef.r) return true;
    sdlRef.surface = SDL_CreateRGBSurfaceWithFormat(0, screenW, screenH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sdlRef.surface) return false;
    sdlRef.r = SDL_CreateSoftwareRenderer(sdlRef.surface);
    if (!sdlRef.r) {
        SDL_FreeSurface(sdlRef.surface);
        sdlRef.surface = nullptr;
        return false;
    }
    return true;
}

void SdlReferenceDown() {
    for (auto& [t, tex] : sdlRef.textures) {
        SDL_DestroyTexture(tex);
        ReleaseTextureRef(t);
    }
    sdlRef.textures.clear();
    if (sdlRef.white) SDL_DestroyTexture(sdlRef.white);
    sdlRef.white = nullptr;
    if (sdlRef.r) SDL_DestroyRenderer(sdlRef.r);
    sdlRef.r = nullptr;
    if (sdlRef.surface) SDL_FreeSurface(sdlRef.surface);
    sdlRef.surface = nullptr;
}

SDL_Texture* SdlReferenceTexture(TextureImpl* t) {
    if (!t) {
        if (!sdlRef.white) {
            sdlRef.white = SDL_CreateTexture(sdlRef.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
            const uint32_t px = 0xFFFFFFFFu;
            if (sdlRef.white) SDL_UpdateTexture(sdlRef.white, nullptr, &px, 4);
        }
        return sdlRef.white;
    }
    auto it = sdlRef.textures.find(t);
    if (it != sdlRef.textures.end()) return it->second;
    SDL_Texture* tex = SDL_CreateTexture(sdlRef.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         t->image.width, t->image.height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, t->image.argb.data(), t->image.width * 4);
    ++t->refs;
    sdlRef.textures[t] = tex;
    return tex;
}

SDL_BlendMode SdlBlend(KitCompose::Blend b) {
    switch (b) {
        case KitCompose::Blend::Replace: return SDL_BLENDMODE_NONE;
        case KitCompose::Blend::Add: return SDL_BLENDMODE_ADD;
        default: return SDL_BLENDMODE_BLEND;
    }
}

void SdlReferenceRender(const PendingQuad* begin, const PendingQuad* end) {
    const PendingQuad* run = begin;
    while (run < end) {
        const PendingQuad* stop = run;
        while (stop < end && stop->texture == run->texture && stop->blend == run->blend && stop->filter == run->filter)
            ++stop;
        SDL_Texture* tex = SdlReferenceTexture(run->texture);
        const bool textured = run->texture != nullptr;
        const float tw = textured ? static_cast<float>(run->texture->image.width) : 1.0f;
        const float th = textured ? static_cast<float>(run->texture->image.height) : 1.0f;
        sdlRef.vertices.clear();
        sdlRef.indices.clear();
        for (const PendingQuad* p = run; p < stop; ++p) {
            const QuadData& q = p->quad;
            if (!Visible(q)) continue;
            SDL_Color c;
            c.a = static_cast<Uint8>(q.argb >> 24);
            c.r = static_cast<Uint8>(q.argb >> 16);
            c.g = static_cast<Uint8>(q.argb >> 8);
            c.b = static_cast<Uint8>(q.argb);
            RectF s = q.src;
            if (p->filter) {
                s.x += 0.5f;
                s.y += 0.5f;
                s.w -= 1.0f;
                s.h -= 1.0f;
            }
            const float u0 = s.x / tw, v0 = s.y / th, u1 = (s.x + s.w) / tw, v1 = (s.y + s.h) / th;
            const float us[4] = {u0, u1, u1, u0};
            const float vs[4] = {v0, v0, v1, v1};
            const int base = static_cast<int>(sdlRef.vertices.size());
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex v;
                v.position.x = q.x[k];
                v.position.y = q.y[k];
                v.color = c;
                v.tex_coord.x = textured ? us[k] : (k == 1 || k == 2 ? 1.0f : 0.0f);
                v.tex_coord.y = textured ? vs[k] : (k >= 2 ? 1.0f : 0.0f);
                sdlRef.vertices.push_back(v);
            }
            for (int k : {0, 1, 2, 0, 2, 3}) sdlRef.indices.push_back(base + k);
        }
        if (!sdlRef.vertices.empty() && tex) {
            SDL_SetTextureBlendMode(tex, SdlBlend(run->blend));
            SDL_SetTextureScaleMode(tex, run->filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetRenderDrawBlendMode(sdlRef.r, SdlBlend(run->blend));
            SDL_RenderGeometry(sdlRef.r, tex, sdlRef.vertices.data(), static_cast<int>(sdlRef.vertices.size()),
                               sdlRef.indices.data(), static_cast<int>(sdlRef.indices.size()));
            // The texture's modes are read when the queue runs: run it before they change again.
            SDL_RenderFlush(sdlRef.r);
        }
        run = stop;
    }
}

std::vector<uint32_t> capturedOurs;

}  // namespace

bool KitTest::InitHeadless(int width, int height) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (!Luna3D::Initialize()) return false;
    screenW = width;
    screenH = height;
    if (!KitPlatform::CreateMainWindow("mosscart test", width, height, true)) return false;
    return Luna3D::CreateDevice(true);
}

void KitTest::Shutdown() {
    SdlReferenceDown();
    capturedOurs.clear();
    capture.armed = false;
    // A device started afresh records nothing until it is asked to.
    recording = false;
    KitTest::ClearQuadRecords();
    Luna3D::Finalize();
    KitPlatform::ShutdownVideo();
}

bool KitTest::ReadBackFrame(std::vector<uint32_t>& argb, int& width, int& height) {
    if (picture.empty()) return false;
    SettleClear(nullptr);
    width = screenW;
    height = screenH;
    argb = picture;
    // The queued quads are composed onto the copy, so the frame goes on as if nobody had looked.
    if (!pending.empty()) {
        std::vector<PendingQuad> sorted = pending;
        SortByDepth(sorted);
        ComposeRun(sorted.data(), sorted.data() + sorted.size(), argb, false);
    }
    return true;
}

bool KitTest::SaveFramePng(const char* path) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!ReadBackFrame(px, w, h)) return false;
    return SavePng(path, px, w, h);
}

bool KitTest::SavePng(const char* path, const std::vector<uint32_t>& argb, int width, int height) {
    if (argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    return KitImageIo::WritePng(path, argb.data(), width, height);
}

void KitTest::RecordQuads(bool on) { recording = on; }
const std::vector<KitTest::QuadRecord>& KitTest::QueuedQuads() { return queuedRecords; }
const std::vector<KitTest::QuadRecord>& KitTest::DrawnQuads() { return drawnRecords; }
void KitTest::ClearQuadRecords() {
    queuedRecords.clear();
    drawnRecords.clear();
}

void KitTest::RawGeometryFrame(CTexture* texture, int n) {
    if (!texture || n <= 0 || !SdlReferenceUp()) return;
    SDL_Texture* tex = SdlReferenceTexture(static_cast<TextureImpl*>(texture));
    if (!tex) return;
    const float tw = static_cast<float>(CTexture::Width(texture)), th = static_cast<float>(CTexture::Height(texture));
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(static_cast<size_t>(n) * 4);
    idx.reserve(static_cast<size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>((i * 37) % 600), y = static_cast<float>((i * 53) % 440);
        const float sx = static_cast<float>((i % 6) * 40);
        const float px[4] = {x, x + 40, x + 40, x}, py[4] = {y, y, y + 40, y + 40};
        const float u[4] = {sx / tw, (sx + 40) / tw, (sx + 40) / tw, sx / tw}, w[4] = {0, 0, 40 / th, 40 / th};
        const int base = static_cast<int>(v.size());
        for (int k = 0; k < 4; ++k) {
            SDL_Vertex vert;
            vert.position = {px[k], py[k]};
            vert.color = {255, 255, 255, 255};
            vert.tex_coord = {u[k], w[k]};
            v.push_back(vert);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    SDL_SetRenderDrawColor(sdlRef.r, 0x5A, 0x5A, 0x78, 0xFF);
    SDL_RenderClear(sdlRef.r);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_RenderGeometry(sdlRef.r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    SDL_RenderFlush(sdlRef.r);
}

void KitTest::CaptureNextFrame() {
    ReleaseCapture();
    capture.armed = true;
}

int KitTest::CapturedQuads() { return static_cast<int>(capture.quads.size()); }

void KitTest::ComposeCaptured() {
    capturedOurs.resize(static_cast<size_t>(screenW) * screenH);
    // As the frame was composed: the clear only where the first quad does not hide it.
    ClearUnlessHidden(capturedOurs, capture.clear,
                      FirstVisible(capture.quads.data(), capture.quads.data() + capture.quads.size()));
    ComposeRun(capture.quads.data(), capture.quads.data() + capture.quads.size(), capturedOurs, false);
}

void KitTest::TimeComposing(bool on) {
    timeComposing = on;
    composingSeconds = 0;
}

double KitTest::ComposingSeconds() { return composingSeconds; }

bool KitTest::RenderCapturedWithSdl() {
    if (!SdlReferenceUp()) return false;
    SDL_SetRenderDrawBlendMode(sdlRef.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdlRef.r, static_cast<Uint8>(capture.clear >> 16), static_cast<Uint8>(capture.clear >> 8),
                           static_cast<Uint8>(capture.clear), static_cast<Uint8>(capture.clear >> 24));
    SDL_RenderClear(sdlRef.r);
    SdlReferenceRender(capture.quads.data(), capture.quads.data() + capture.quads.size());
    SDL_RenderFlush(sdlRef.r);
    return true;
}

bool KitTest::CapturedPictures(std::vector<uint32_t>* ours, std::vector<uint32_t>* sdl) {
    if (ours) *ours = capturedOurs;
    if (sdl) {
        if (!sdlRef.r) return false;
        sdl->assign(static_cast<size_t>(screenW) * screenH, 0);
        if (SDL_RenderReadPixels(sdlRef.r, nullptr, SDL_PIXELFORMAT_ARGB8888, sdl->data(), screenW * 4) != 0)
            return false;
    }
    return true;
}

void KitTest::PushRenderResetEvent(bool device) {
    SDL_Event e;
    SDL_zero(e);
    e.type = device ? SDL_RENDER_DEVICE_RESET : SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&e);
}

int KitTest::PresentTexturesCreated() { return streamsCreated; }

bool KitTest::ReadPresentedFrame(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!renderer) return false;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
    argb.assign(static_cast<size_t>(width) * height, 0);
    SDL_SetRenderTarget(renderer, nullptr);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
}
