/*
 * Stores a texture's texels in their own format and derives from them what drawing needs: an ARGB
 * copy for formats other than A8R8G8B8, and the visible column range of each row. Callers write
 * through the pointer from LockRect, and UnlockRect must follow before the copy or the ranges
 * reflect the new texels. The byte size is fixed at construction, so what is added to the shared
 * total equals what is later taken off.
 */
#include "platform/d3d9/Direct3DTexture9.h"

namespace {

// The 0 for an unlisted format is what makes create refuse it.
UINT bytesPerTexelOf(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    default:
        return 0;
    }
}

} // namespace

IDirect3DTexture9* IDirect3DTexture9::create(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
{
    const UINT bytes = bytesPerTexelOf(format);
    if (bytes == 0 || width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
        return nullptr;
    return new IDirect3DTexture9(width, height, format, pool, bytes);
}

// Rows are padded to a multiple of 4 bytes: 5 texels of R8G8B8 take 15 bytes, so the pitch is 16.
// pitch_ must stay declared before storage_, whose size uses it.
IDirect3DTexture9::IDirect3DTexture9(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, UINT bytesPerTexel)
    : width_(width), height_(height), format_(format), pool_(pool), bytesPerTexel_(bytesPerTexel),
      pitch_((width * bytesPerTexel + 3u) & ~3u), storage_(static_cast<std::size_t>(pitch_) * height, 0)
{
    // A8R8G8B8 needs no copy because its 4-byte texels leave no row padding, so storage_ already
    // reads as packed texels. The others are converted at once, so an X8R8G8B8 texture samples as
    // opaque black before its first lock.
    if (format_ != D3DFMT_A8R8G8B8) {
        argbCopy_.resize(static_cast<std::size_t>(width_) * height_);
        convertToArgb();
    }
}

IDirect3DTexture9::~IDirect3DTexture9()
{
    if (chargedTo_)
        *chargedTo_ -= byteSize();
}

void IDirect3DTexture9::chargeTo(std::shared_ptr<std::size_t> total)
{
    // The old total gets its bytes back before the pointer to it is replaced.
    if (chargedTo_)
        *chargedTo_ -= byteSize();
    chargedTo_ = std::move(total);
    if (chargedTo_)
        *chargedTo_ += byteSize();
}

std::size_t IDirect3DTexture9::byteSize() const { return storage_.size() + argbCopy_.size() * 4; }

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD /*flags*/)
{
    if (level != 0 || locked == nullptr || locked_)
        return D3DERR_INVALIDCALL;
    // An armed failure is used up by one call and leaves the texture unlocked. Calls refused above
    // do not consume it.
    if (lockFailure_ != D3D_OK) {
        const HRESULT failure = lockFailure_;
        lockFailure_ = D3D_OK;
        return failure;
    }
    UINT left = 0;
    UINT top = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
            static_cast<UINT>(rect->right) > width_ || static_cast<UINT>(rect->bottom) > height_)
            return D3DERR_INVALIDCALL;
        left = static_cast<UINT>(rect->left);
        top = static_cast<UINT>(rect->top);
    }
    locked->Pitch = static_cast<int>(pitch_);
    // The ranges go stale here; visibleColumns answers null until the unlock, so they are
    // recomputed only from finished texels.
    visibleKnown_ = false;
    // With a pitch of 16 and 3-byte texels, a rect at left 2, top 1 starts at byte 16 + 6 = 22.
    locked->pBits = storage_.data() + static_cast<std::size_t>(top) * pitch_ + left * bytesPerTexel_;
    locked_ = true;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level != 0 || !locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    // The whole texture is converted, even after a lock of a small rect.
    if (format_ != D3DFMT_A8R8G8B8)
        convertToArgb();
    return D3D_OK;
}

const std::int32_t* IDirect3DTexture9::visibleColumns() const
{
    if (locked_)
        return nullptr;
    if (!visibleKnown_) {
        // Each row is searched from both ends only as far as its first visible texel, so an
        // opaque texture costs a couple of reads a row.
        visible_.resize(2 * static_cast<std::size_t>(height_));
        const std::uint32_t* row = texels();
        const auto w = static_cast<std::int32_t>(width_);
        for (UINT y = 0; y < height_; ++y, row += width_) {
            // Alphas 0, 9, 0, 5, 0 give 1 and 3. In a fully transparent row of 5, first runs to 5
            // and last is stored as -1, so a loop from first to last does nothing.
            std::int32_t first = 0;
            while (first < w && (row[first] >> 24) == 0)
                ++first;
            std::int32_t last = w - 1;
            while (last > first && (row[last] >> 24) == 0)
                --last;
            visible_[2 * y] = first;
            visible_[2 * y + 1] = first < w ? last : -1;
        }
        visibleKnown_ = true;
    }
    return visible_.data();
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const
{
    if (level != 0 || desc == nullptr)
        return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Usage = 0;
    desc->Pool = pool_;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

void IDirect3DTexture9::convertToArgb()
{
    for (UINT y = 0; y < height_; ++y) {
        const std::uint8_t* row = storage_.data() + static_cast<std::size_t>(y) * pitch_;
        std::uint32_t* out = argbCopy_.data() + static_cast<std::size_t>(y) * width_;
        for (UINT x = 0; x < width_; ++x) {
            switch (format_) {
            case D3DFMT_X8R8G8B8: {
                const std::uint8_t* t = row + x * 4;
                out[x] = 0xFF000000u | std::uint32_t(t[2]) << 16 | std::uint32_t(t[1]) << 8 | t[0];
                break;
            }
            case D3DFMT_A8B8G8R8: {
                // In memory: red, green, blue, alpha.
                const std::uint8_t* t = row + x * 4;
                out[x] = std::uint32_t(t[3]) << 24 | std::uint32_t(t[0]) << 16 | std::uint32_t(t[1]) << 8 | t[2];
                break;
            }
            case D3DFMT_R8G8B8: {
                // In memory: blue, green, red.
                const std::uint8_t* t = row + x * 3;
                out[x] = 0xFF000000u | std::uint32_t(t[2]) << 16 | std::uint32_t(t[1]) << 8 | t[0];
                break;
            }
            default:
                break;
            }
        }
    }
}
