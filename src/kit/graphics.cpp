#include "kit/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/pack_fs.h"
#include "kit/angle.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/platform.h"
#include "kit/sdl_internal.h"

// The 2D picture is drawn into a screen-sized target texture and copied to the window (scaled to
// fit, black bars) at Present. SDL's renderer has no depth buffer, so every quad a batch draws
// is kept in a per-frame list and rendered, sorted by depth, when the picture is needed (Present,
// a depth-only clear or a read-back): larger z first, and a stable sort keeps the draw order at
// equal z, so the later quad covers. Transparent texels blend to nothing, which is what the alpha
// test's "no depth written" gives for opaque and alpha-tested sprites.

namespace {

struct TextureImpl final : CTexture {
    std::string name;
    int refs = 1;
    KitImage image;
    SDL_Texture* sdl = nullptr;
    ~TextureImpl() override {
        if (sdl) SDL_DestroyTexture(sdl);
    }
};

struct QuadData {
    float x[4], y[4];  // corners: top-left, top-right, bottom-right, bottom-left
    RectF src;
    float z;
    uint32_t argb;
    // For the record only.
    RectF dst;
    bool rotated;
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
    SDL_BlendMode blend;
    bool filter;
};

SDL_Renderer* renderer = nullptr;
SDL_Texture* target = nullptr;
SDL_Texture* white = nullptr;  // untextured quads are drawn with one white texel
int screenW = 640, screenH = 480;
int sceneDepth = 0;
bool initialized = false;

bool alphaTest = true;
bool depthTest = true;
bool textureFilter = false;
int blendMode = 1;
std::map<uint32_t, uint32_t> renderStates;
constexpr uint32_t kStateZEnable = 7;

uint32_t primitives = 0;

std::map<std::string, TextureImpl*> textures;
std::vector<PendingQuad> pending;
std::vector<SDL_Vertex> vertexScratch;
std::vector<int> indexScratch;

bool recording = false;
std::vector<KitTest::QuadRecord> queuedRecords;
std::vector<KitTest::QuadRecord> drawnRecords;

void ReleaseTextureRef(TextureImpl* t) {
    if (!t) return;
    if (--t->refs > 0) return;
    auto it = textures.find(t->name);
    if (it != textures.end() && it->second == t) textures.erase(it);
    delete t;
}

SDL_Texture* SdlTextureOf(TextureImpl* t) {
    if (!t || !renderer) return nullptr;
    if (!t->sdl) {
        t->sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->image.width,
                                   t->image.height);
        if (!t->sdl) return nullptr;
        SDL_UpdateTexture(t->sdl, nullptr, t->image.argb.data(), t->image.width * 4);
    }
    return t->sdl;
}

SDL_Texture* WhiteTexture() {
    if (!white && renderer) {
        white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const uint32_t px = 0xFFFFFFFFu;
        if (white) SDL_UpdateTexture(white, nullptr, &px, 4);
    }
    return white;
}

SDL_BlendMode CurrentBlend() {
    if (!alphaTest) return SDL_BLENDMODE_NONE;
    return blendMode == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void DiscardPending() {
    for (auto& p : pending) ReleaseTextureRef(p.texture);
    pending.clear();
}

bool Visible(const QuadData& q) { return q.z >= 0.0f && q.z <= 65535.0f; }

// Renders quads [begin, end) in order, one geometry call per run of equal texture and state.
void RenderRun(const PendingQuad* begin, const PendingQuad* end, SDL_Texture* into) {
    if (!renderer) return;
    SDL_SetRenderTarget(renderer, into);
    const PendingQuad* run = begin;
    while (run < end) {
        const PendingQuad* stop = run;
        while (stop < end && stop->texture == run->texture && stop->blend == run->blend &&
               stop->filter == run->filter)
            ++stop;
        SDL_Texture* tex = SdlTextureOf(run->texture);
        const bool textured = tex != nullptr;
        float tw = textured ? static_cast<float>(run->texture->image.width) : 1.0f;
        float th = textured ? static_cast<float>(run->texture->image.height) : 1.0f;
        if (!textured) tex = WhiteTexture();
        vertexScratch.clear();
        indexScratch.clear();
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
            const int base = static_cast<int>(vertexScratch.size());
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex v;
                v.position.x = q.x[k];
                v.position.y = q.y[k];
                v.color = c;
                // The white texel is spread over the whole quad.
                v.tex_coord.x = textured ? us[k] : (k == 1 || k == 2 ? 1.0f : 0.0f);
                v.tex_coord.y = textured ? vs[k] : (k >= 2 ? 1.0f : 0.0f);
                vertexScratch.push_back(v);
            }
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            for (int k : idx) indexScratch.push_back(base + k);
        }
        if (!vertexScratch.empty()) {
            if (tex) {
                SDL_SetTextureBlendMode(tex, run->blend);
                SDL_SetTextureScaleMode(tex, run->filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            }
            SDL_SetRenderDrawBlendMode(renderer, run->blend);
            SDL_RenderGeometry(renderer, tex, vertexScratch.data(), static_cast<int>(vertexScratch.size()),
                               indexScratch.data(), static_cast<int>(indexScratch.size()));
            // The texture's modes are read when the queue runs: run it before they change again.
            SDL_RenderFlush(renderer);
            primitives += static_cast<uint32_t>(indexScratch.size() / 3);
        }
        run = stop;
    }
}

// Renders every pending quad by depth and empties the list.
void FlushPending() {
    if (pending.empty()) return;
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingQuad& a, const PendingQuad& b) { return a.quad.z > b.quad.z; });
    RenderRun(pending.data(), pending.data() + pending.size(), target);
    DiscardPending();
}

// Frees the renderer's copies of the textures; they keep their pixels and upload again on use.
void DropRendererTextures() {
    for (auto& [name, t] : textures) {
        if (t->sdl) SDL_DestroyTexture(t->sdl);
        t->sdl = nullptr;
    }
    if (white) SDL_DestroyTexture(white);
    white = nullptr;
}

void DestroyDevice() {
    DiscardPending();
    DropRendererTextures();
    if (target) SDL_DestroyTexture(target);
    target = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    sceneDepth = 0;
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
    screenW = width;
    screenH = height;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (KitPlatform::IsHeadless()) {
        renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    } else {
        renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                 SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) return false;
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
    if (!target) {
        DestroyDevice();
        return false;
    }
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

bool Luna3D::ResetDevice() {
    // Textures keep their pixels, so a lost renderer is rebuilt and they upload again on use.
    if (!renderer) return false;
    DiscardPending();
    DropRendererTextures();
    if (target) SDL_DestroyTexture(target);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
    if (!target) return false;
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer, target);
    return true;
}

void Luna3D::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
    if (flags & 1) {
        DiscardPending();
        if (!renderer) return;
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                               static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
        SDL_RenderClear(renderer);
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
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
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
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, target, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, target);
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

void CTexture::Release(CTexture* texture) { ReleaseTextureRef(static_cast<TextureImpl*>(texture)); }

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
    const SDL_BlendMode blend = CurrentBlend();
    const size_t first = pending.size();
    for (const QuadData& q : b->quads) {
        if (tex) ++tex->refs;
        pending.push_back(PendingQuad{tex, q, blend, textureFilter});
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
    }
    if (!depthTest) {
        // No depth test: this batch goes over everything drawn before it, in its own order.
        std::vector<PendingQuad> mine(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
        pending.resize(first);
        FlushPending();
        RenderRun(mine.data(), mine.data() + mine.size(), target);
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
    Luna3D::Finalize();
    KitPlatform::ShutdownVideo();
}

bool KitTest::ReadBackFrame(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!renderer || !target) return false;
    // The queued quads are rendered onto a copy, so the frame goes on as if nobody had looked.
    SDL_Texture* into = target;
    if (!pending.empty()) {
        into = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
        if (!into) return false;
        SDL_SetRenderTarget(renderer, into);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, target, nullptr, nullptr);
        std::vector<PendingQuad> sorted = pending;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const PendingQuad& a, const PendingQuad& b) { return a.quad.z > b.quad.z; });
        RenderRun(sorted.data(), sorted.data() + sorted.size(), into);
    }
    SDL_SetRenderTarget(renderer, into);
    argb.assign(static_cast<size_t>(screenW) * screenH, 0);
    width = screenW;
    height = screenH;
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), screenW * 4) == 0;
    if (into != target) SDL_DestroyTexture(into);
    SDL_SetRenderTarget(renderer, target);
    return ok;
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
    SDL_Texture* tex = SdlTextureOf(static_cast<TextureImpl*>(texture));
    if (!renderer || !tex || n <= 0) return;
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
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_RenderGeometry(renderer, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    SDL_RenderFlush(renderer);
}
