#pragma once

#include <memory>

#include "platform/d3d9/Direct3DDevice9.h"

// The Direct3D object: one adapter (the SDL window's display) that makes software devices.
class IDirect3D9 : public IUnknown9 {
public:
    UINT GetAdapterCount() const { return 1; }
    // The display's current size as SDL reports it (0 x 0 before SDL video runs), in
    // X8R8G8B8; the refresh rate is unknown to SDL and reads 0.
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const;
    // A back buffer of zero width or height takes the size of the SDL window's surface.
    // Needs a window: a focus window or the parameters' device window.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);

    // --- software-device extras (not part of Direct3D) ---
    // The next CreateDevice fails with this code.
    void failNextCreateDevice(HRESULT code) { createDeviceFailure_ = code; }

private:
    friend IDirect3D9* Direct3DCreate9(UINT sdkVersion);
    IDirect3D9() = default;
    ~IDirect3D9() override = default;

    HRESULT createDeviceFailure_ = D3D_OK;
    // Texture memory in use by the devices made here.
    std::shared_ptr<std::size_t> textureBytes_ = std::make_shared<std::size_t>(0);
};

// The Direct3D object, or null when the caller was built for another SDK version.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);
