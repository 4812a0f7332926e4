#include "kit/graphics.h"

// Placeholder until the renderer lands: nothing is drawn, nothing loads.
bool Luna3D::Initialize() { return true; }
void Luna3D::Finalize() {}
bool Luna3D::CreateDevice(bool) { return true; }
bool Luna3D::ResetDevice() { return true; }
void Luna3D::Clear(uint32_t, uint32_t, float, uint32_t) {}
bool Luna3D::BeginScene() { return true; }
void Luna3D::EndScene() {}
void Luna3D::Present() {}
void Luna3D::SetRenderState(uint32_t, uint32_t) {}
uint32_t Luna3D::GetRenderState(uint32_t) { return 0; }
void Luna3D::SetAlphaTest(bool) {}
void Luna3D::SetDepthTest(bool) {}
void Luna3D::SetTextureFilter(bool) {}
bool Luna3D::GetTextureFilter() { return false; }
void Luna3D::SetBlendMode(int) {}
int Luna3D::GetBlendMode() { return 1; }
void Luna3D::SetDepthStencil(CSurface*) {}
void Luna3D::SelectCamera(int) {}

CTexture::~CTexture() = default;
CTexture* CTexture::CreateFromFile(const char*, int, uint32_t) { return nullptr; }
void CTexture::Release(CTexture*) {}
int CTexture::Width(const CTexture*) { return 0; }
int CTexture::Height(const CTexture*) { return 0; }
const char* CTexture::Name(const CTexture*) { return ""; }

CSprite2D::~CSprite2D() = default;
CSprite2D* CSprite2D::Create(int, int, bool) { return nullptr; }
void CSprite2D::Release(CSprite2D*) {}
void CSprite2D::SetTexture(CSprite2D*, int, CTexture*) {}
CTexture* CSprite2D::GetTexture(CSprite2D*, int) { return nullptr; }
void CSprite2D::ClearBatch(CSprite2D*) {}
void CSprite2D::DrawRect(CSprite2D*, const RectF&, float, const RectF&, uint32_t, int) {}
void CSprite2D::DrawRectRotated(CSprite2D*, const RectF&, float, const RectF&, uint32_t, int, float, float, int) {}
void CSprite2D::UploadBatch(CSprite2D*) {}
void CSprite2D::DrawBatch(CSprite2D*) {}
int CSprite2D::QueuedQuads(const CSprite2D*) { return 0; }

CSurface::~CSurface() = default;
CSurface* CSurface::CreateDepthStencil(int, int, int) { return nullptr; }
void CSurface::Release(CSurface*) {}

int LunaCamera::Create() { return 0; }
void LunaCamera::Release(int) {}
void LunaCamera::ResetTransform(int) {}
void LunaCamera::SetPerspective(int, float, float, float, float) {}
void LunaCamera::LookAt(int, float, float, float, float, float, float) {}
void LunaCamera::Update(int) {}
