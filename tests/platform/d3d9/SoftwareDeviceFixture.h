#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9/D3DX9.h"
#include "platform/d3d9/Direct3D9.h"

namespace vantor::test {

// Vertex layouts the tests draw with.
struct TexVertex { // XYZ | DIFFUSE | TEX1
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
struct PlainVertex { // XYZ | DIFFUSE
    float x, y, z;
    D3DCOLOR colour;
};
struct TwoSetVertex { // XYZ | DIFFUSE | TEX2
    float x, y, z;
    D3DCOLOR colour;
    float u0, v0, u1, v1;
};
inline constexpr DWORD TEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr DWORD PLAIN_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
inline constexpr DWORD TWO_SET_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// A software device with a small back buffer and an 8-bit stencil, whose transforms map
// vertex coordinates straight to back-buffer pixels (x right, y down), with lighting and
// culling off. No window is needed to draw; Present needs one.
class SoftwareDevice : public ::testing::Test {
protected:
    static constexpr int WIDTH = 32;
    static constexpr int HEIGHT = 24;

    void SetUp() override { device_ = makeDevice(d3d_, WIDTH, HEIGHT); }
    void TearDown() override
    {
        for (IDirect3DTexture9* texture : textures_)
            texture->Release();
        if (device_ != nullptr)
            device_->Release();
        if (d3d_ != nullptr)
            d3d_->Release();
    }

    static D3DPRESENT_PARAMETERS parameters(int width, int height)
    {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = static_cast<UINT>(width);
        p.BackBufferHeight = static_cast<UINT>(height);
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.SwapEffect = D3DSWAPEFFECT_FLIP;
        p.hDeviceWindow = reinterpret_cast<HWND>(1);
        p.Windowed = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return p;
    }

    // A device drawing in pixel coordinates; d3d receives its Direct3D object.
    static IDirect3DDevice9* makeDevice(IDirect3D9*& d3d, int width, int height)
    {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = parameters(width, height);
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(
            d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
        usePixelCoordinates(device, width, height);
        return device;
    }

    static void usePixelCoordinates(IDirect3DDevice9* device, int width, int height)
    {
        D3DXMATRIX projection, unit;
        D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, float(width), float(height), 0.0f, 0.0f, 1.0f);
        D3DXMatrixIdentity(&unit);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &unit);
        device->SetTransform(D3DTS_VIEW, &unit);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // An A8R8G8B8 texture holding the texels (rows of width), released at the end.
    IDirect3DTexture9* texture(int width, int height, const std::vector<std::uint32_t>& texels)
    {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(
            device_->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                static_cast<std::uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = texels[y * width + x];
        t->UnlockRect(0);
        textures_.push_back(t);
        return t;
    }

    // The rectangle [x0, x1) x [y0, y1) as the triangles (a, b, c) and (a, c, d).
    static std::vector<TexVertex> quad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float u0 = 0.0f,
                                       float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
    {
        const TexVertex a{x1, y1, 0.5f, colour, u1, v1};
        const TexVertex b{x0, y1, 0.5f, colour, u0, v1};
        const TexVertex c{x0, y0, 0.5f, colour, u0, v0};
        const TexVertex d{x1, y0, 0.5f, colour, u1, v0};
        return {a, b, c, a, c, d};
    }

    void drawTriangles(const std::vector<TexVertex>& vertices, IDirect3DDevice9* device = nullptr)
    {
        IDirect3DDevice9* d = device != nullptr ? device : device_;
        d->SetFVF(TEX_FVF);
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(vertices.size() / 3), vertices.data(), sizeof(TexVertex)),
                  D3D_OK);
    }

    void fill(D3DCOLOR colour) { device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, colour, 1.0f, 0); }

    std::uint32_t at(int x, int y) const { return device_->pixel(x, y); }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    std::vector<IDirect3DTexture9*> textures_;
};

// round(a * b / 255), computed in floating point.
inline std::uint32_t product8(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::uint32_t>(a * b / 255.0 + 0.5);
}

} // namespace vantor::test
