#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/Direct3DResource9.h"
#include "platform/d3d9/Direct3DTexture9.h"
#include "platform/d3d9/Direct3DVertexBuffer9.h"
#include "platform/d3d9/Rasterizer.h"

class IDirect3D9;

namespace vantor::platform::d3d9 {

// Calls of the software device whose next use can be made to fail, for tests of the
// callers' failure handling.
enum class DeviceCall { CreateTexture, LockTexture, CreateVertexBuffer, Reset, Present };

// What the device did since it was made (or since resetStats).
struct DeviceStats {
    std::uint64_t drawCalls = 0;  // DrawPrimitive and DrawPrimitiveUP calls that drew
    std::uint64_t primitives = 0; // triangles and lines they drew
    std::uint64_t clears = 0;
    std::uint64_t presents = 0; // frames copied to the window
    std::uint64_t resets = 0;
};

} // namespace vantor::platform::d3d9

// A Direct3D 9 device that draws on the CPU: a back buffer of X8R8G8B8 pixels with an 8-bit
// stencil plane, the fixed-function states the engine uses, and Present, which copies the
// back buffer into the SDL window's surface and flips it.
//
// What it keeps of Direct3D's behaviour:
// - States start at Direct3D's defaults and go back to them at Reset; textures and vertex
//   buffers survive a Reset (they all live in system memory, like the managed pool).
// - The device holds a reference on every bound texture and vertex buffer.
// - Device loss: after loseDevice, Present and TestCooperativeLevel answer
//   D3DERR_DEVICELOST, and drawing calls succeed without drawing; after allowReset,
//   TestCooperativeLevel answers D3DERR_DEVICENOTRESET until a Reset succeeds.
// What it leaves out: there is no depth buffer (the depth test always passes), triangles
// are not clipped against the near and far planes (a triangle entirely outside them is
// dropped), lighting without lights gives black with the vertex alpha, only triangle
// lists and line lists are drawn, vertex formats carry positions, diffuse colours and up to
// two 2D texture coordinate sets, two texture stages are evaluated, and the mirror and
// border address modes act as clamp.
class IDirect3DDevice9 : public IUnknown9 {
public:
    // --- device ---
    HRESULT TestCooperativeLevel();
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow, const void* dirtyRegion);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
    UINT GetAvailableTextureMem() const;
    HRESULT GetDirect3D(IDirect3D9** direct3d);

    // --- resources ---
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared);

    // --- states ---
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) const;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;
    // The viewport must lie inside the back buffer.
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport) const;

    // --- drawing ---
    HRESULT SetFVF(DWORD fvf);
    HRESULT GetFVF(DWORD* fvf) const;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    // Draws from the caller's memory; stream 0 is unbound afterwards, as Direct3D does.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);

    // --- software-device extras (not part of Direct3D) ---
    // The device loses its surfaces, as when another program takes the full screen.
    void loseDevice();
    // The loss is over: the device can be reset.
    void allowReset();
    // The next call of that kind fails with the code (a texture made after LockTexture was
    // armed fails its first lock).
    void failNext(vantor::platform::d3d9::DeviceCall call, HRESULT code);
    // TestCooperativeLevel answers this code until it is cleared with D3D_OK.
    void overrideCooperativeLevel(HRESULT code) { cooperativeOverride_ = code; }

    // The back buffer: width() x height() pixels, rows of width() values, 0xFFRRGGBB.
    const std::uint32_t* backBuffer() const { return colour_.data(); }
    std::uint32_t pixel(int x, int y) const { return colour_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::uint8_t* stencilBuffer() const { return stencil_.empty() ? nullptr : stencil_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const D3DPRESENT_PARAMETERS& presentParameters() const { return parameters_; }
    bool isInScene() const { return inScene_; }

    const vantor::platform::d3d9::DeviceStats& stats() const { return stats_; }
    const vantor::platform::d3d9::RasterStats& rasterStats() const { return rasterizer_.stats; }
    void resetStats();
    // The rasterizer's shortcuts, which tests switch off to compare pictures.
    vantor::platform::d3d9::RasterOptions& rasterOptions() { return rasterizer_.options; }

private:
    friend class IDirect3D9;
    enum class Loss { None, Lost, NotReset };

    IDirect3DDevice9(IDirect3D9* parent, std::shared_ptr<std::size_t> textureBytes);
    ~IDirect3DDevice9() override;

    // Sizes the buffers and puts every state back to its default.
    HRESULT applyParameters(const D3DPRESENT_PARAMETERS& parameters);
    void setDefaultStates();
    void unbindAll();
    HRESULT takeFailure(vantor::platform::d3d9::DeviceCall call);
    // Transforms the vertices into screen vertices and builds the pixel pipeline.
    HRESULT draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertices, std::size_t available,
                 UINT stride);
    void buildPipeline();

    IDirect3D9* parent_;
    std::shared_ptr<std::size_t> textureBytes_; // bytes held by live textures made here
    D3DPRESENT_PARAMETERS parameters_{};
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> colour_;
    std::vector<std::uint8_t> stencil_;
    // Outside this box (pixels; empty when left >= right) every stencil value is
    // stencilBase_, so a clear of the whole stencil to that value fills only the box. Draws
    // that may write the stencil grow it by their vertices' bounds.
    struct StencilBox {
        LONG left = 0, top = 0, right = 0, bottom = 0;
    };
    StencilBox stencilDirty_;
    std::uint8_t stencilBase_ = 0;
    void markStencil(const StencilBox& box);

    std::array<DWORD, D3DRS_COUNT> renderStates_{};
    std::array<std::array<DWORD, D3DTSS_COUNT>, D3D_TEXTURE_STAGES> stageStates_{};
    std::array<std::array<DWORD, D3DSAMP_COUNT>, D3D_TEXTURE_STAGES> samplerStates_{};
    std::array<IDirect3DBaseTexture9*, D3D_TEXTURE_STAGES> textures_{};
    D3DMATRIX world_{};
    D3DMATRIX view_{};
    D3DMATRIX projection_{};
    std::array<D3DMATRIX, D3D_TEXTURE_STAGES> textureTransforms_{};
    D3DVIEWPORT9 viewport_{};
    DWORD fvf_ = 0;
    IDirect3DVertexBuffer9* stream_ = nullptr;
    UINT streamOffset_ = 0;
    UINT streamStride_ = 0;

    bool inScene_ = false;
    Loss loss_ = Loss::None;
    HRESULT cooperativeOverride_ = D3D_OK;
    std::array<HRESULT, 5> failures_{};

    vantor::platform::d3d9::Rasterizer rasterizer_;
    vantor::platform::d3d9::PixelPipeline pipeline_;
    std::vector<vantor::platform::d3d9::ScreenVertex> screenVertices_; // reused by every draw
    vantor::platform::d3d9::DeviceStats stats_;
};
