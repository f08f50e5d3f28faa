#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/Direct3DResource9.h"

// What the stages of the device sample from.
class IDirect3DBaseTexture9 : public IUnknown9 {};

// A managed texture of one level, held in system memory (the only memory this device has).
// Its texels are stored in the layout of its format and handed out by LockRect; the sampler
// reads an A8R8G8B8 copy, which UnlockRect refreshes for the other formats. New textures
// are transparent black.
struct IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    // The largest side a texture may have.
    static constexpr UINT MAX_SIDE = 8192;

    // Null when the size or format is not supported (zero or above MAX_SIDE, or a format
    // other than A8R8G8B8, X8R8G8B8, A8B8G8R8 and R8G8B8).
    static IDirect3DTexture9* create(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);

    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    DWORD GetLevelCount() const { return 1; }

    // --- for the rasterizer ---
    // A8R8G8B8 texels, row after row, width() per row.
    const std::uint32_t* texels() const
    {
        return argbCopy_.empty() ? reinterpret_cast<const std::uint32_t*>(storage_.data()) : argbCopy_.data();
    }
    // Per texel row, the first and the last column whose alpha is not 0 (first above last
    // when the whole row is transparent), two values a row; null while the texture is locked.
    const std::int32_t* visibleColumns() const;
    int width() const { return static_cast<int>(width_); }
    int height() const { return static_cast<int>(height_); }
    D3DFORMAT format() const { return format_; }
    bool isLocked() const { return locked_; }
    // Bytes of texel memory the texture takes.
    std::size_t byteSize() const;
    // Counts the texture's bytes in the device's total for as long as the texture lives.
    void chargeTo(std::shared_ptr<std::size_t> total);
    // The next LockRect fails with this code.
    void failNextLock(HRESULT code) { lockFailure_ = code; }

private:
    IDirect3DTexture9(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, UINT bytesPerTexel);
    ~IDirect3DTexture9() override;

    // Rebuilds the sampler's A8R8G8B8 copy from storage_ (formats other than A8R8G8B8).
    void convertToArgb();

    UINT width_;
    UINT height_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    UINT bytesPerTexel_;
    UINT pitch_;                          // bytes per stored row
    std::vector<std::uint8_t> storage_;   // the texels in the format's own layout
    std::vector<std::uint32_t> argbCopy_; // the sampler's copy; empty when storage_ is A8R8G8B8
    // visibleColumns(), worked out on first use after the texels last changed.
    mutable std::vector<std::int32_t> visible_;
    mutable bool visibleKnown_ = false;
    bool locked_ = false;
    HRESULT lockFailure_ = D3D_OK;
    std::shared_ptr<std::size_t> chargedTo_;
};
