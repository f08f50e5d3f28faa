/*
 * Makes the Direct3D object and, from it, software devices that share one count of texture bytes.
 * CreateDevice checks its arguments, builds a device and lets applyParameters size it; only on
 * success does the caller get the device and the completed parameters.
 */
#include "platform/d3d9/Direct3D9.h"

#include <SDL/SDL.h>

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new IDirect3D9();
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const
{
    if (adapter != D3DADAPTER_DEFAULT || mode == nullptr)
        return D3DERR_INVALIDCALL;
    // Zero stands when SDL video is not running or gives no info; the call still succeeds.
    mode->Width = 0;
    mode->Height = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
            mode->Width = static_cast<UINT>(info->current_w);
            mode->Height = static_cast<UINT>(info->current_h);
        }
    }
    mode->RefreshRate = 0;
    mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE /*type*/, HWND focusWindow, DWORD /*behaviour*/,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || parameters == nullptr)
        return D3DERR_INVALIDCALL;
    if (focusWindow == nullptr && parameters->hDeviceWindow == nullptr)
        return D3DERR_INVALIDCALL;
    if (createDeviceFailure_ != D3D_OK) {
        // Cleared before returning, so the set failure hits one call; calls with bad arguments
        // return earlier and do not use it up.
        const HRESULT failure = createDeviceFailure_;
        createDeviceFailure_ = D3D_OK;
        return failure;
    }
    auto* made = new IDirect3DDevice9(this, textureBytes_);
    const HRESULT result = made->applyParameters(*parameters);
    if (FAILED(result)) {
        made->Release();
        return result;
    }
    // The caller learns the sizes the device chose.
    *parameters = made->presentParameters();
    *device = made;
    return D3D_OK;
}
