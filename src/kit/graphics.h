#pragma once
// Graphics services of the platform layer: device, textures and 2D quad batches.
// Implemented on SDL's renderer; no SDL type appears in this header.
#include <cstdint>
#include <string>
#include <vector>

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

class CTexture;
class CSprite2D;
class CSurface;

namespace Luna3D {
bool Initialize();
void Finalize();
bool CreateDevice(bool windowed);
bool ResetDevice();
// flags: 1 target, 2 depth (3 both).
void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);
bool BeginScene();
void EndScene();
void Present();
void SetRenderState(uint32_t state, uint32_t value);
uint32_t GetRenderState(uint32_t state);
void SetAlphaTest(bool on);
void SetDepthTest(bool on);
void SetTextureFilter(bool on);
bool GetTextureFilter();
// 1 = alpha blending, 2 = additive.
void SetBlendMode(int mode);
int GetBlendMode();
void SetDepthStencil(CSurface* surface);
void SelectCamera(int camera);
// Triangles drawn since the last call (for the frame's statistics).
uint32_t TakePrimitiveCount();
}  // namespace Luna3D

class CTexture {
public:
    // Loaded through the pack file system; PNG or TGA. Shared by name with a
    // reference count. Returns nullptr when the file is missing or broken.
    static CTexture* CreateFromFile(const char* name, int format, uint32_t colorKey);
    static void Release(CTexture* texture);
    // While on, a sheet whose last reference goes stays decoded, owned by nobody, so that the next
    // load of the same name takes it as it is. FreeKept frees every such sheet but those named in
    // except; KeptCount tells how many there are.
    static void KeepReleased(bool on);
    static void FreeKept(const std::vector<std::string>& except);
    static int KeptCount();
    static int Width(const CTexture* texture);
    static int Height(const CTexture* texture);
    static const char* Name(const CTexture* texture);
    virtual ~CTexture();

protected:
    CTexture() = default;
};

class CSprite2D {
public:
    // vertexBudget: six vertices per quad; quads past the budget are dropped.
    static CSprite2D* Create(int vertexBudget, int stages, bool sort);
    static void Release(CSprite2D* batch);
    static void SetTexture(CSprite2D* batch, int stage, CTexture* texture);
    static CTexture* GetTexture(CSprite2D* batch, int stage);
    static void ClearBatch(CSprite2D* batch);
    static void DrawRect(CSprite2D* batch, const RectF& dst, float z, const RectF& src, uint32_t argb,
                         int stages = 1);
    static void DrawRectRotated(CSprite2D* batch, const RectF& dst, float z, const RectF& src,
                                uint32_t argb, int angle, float offX, float offY, int stages = 1);
    static void UploadBatch(CSprite2D* batch);
    static void DrawBatch(CSprite2D* batch);
    static int QueuedQuads(const CSprite2D* batch);
    virtual ~CSprite2D();

protected:
    CSprite2D() = default;
};

class CSurface {
public:
    static CSurface* CreateDepthStencil(int width, int height, int format);
    static void Release(CSurface* surface);
    virtual ~CSurface();

protected:
    CSurface() = default;
};

namespace LunaCamera {
int Create();
void Release(int camera);
void ResetTransform(int camera);
void SetPerspective(int camera, float fovRadians, float nearZ, float farZ, float aspect);
void LookAt(int camera, float ex, float ey, float ez, float tx, float ty, float tz);
void Update(int camera);
}  // namespace LunaCamera
