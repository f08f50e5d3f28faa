/*
 * Implements a Direct3D 9 device in software: the Set calls record states, transforms, textures
 * and one vertex stream, and a draw turns them into pixels. A draw checks the vertex data,
 * condenses the states into a PixelPipeline, moves the vertices to screen positions and hands them
 * to the rasterizer, which works on colour and stencil arrays in memory. Present copies the colour
 * array to the SDL window. A loss state cuts across this: while it is set, Clear and valid draws
 * succeed without effect and Present fails, until a Reset succeeds. applyParameters sizes the
 * arrays for both creation and Reset, so it must succeed before the device is used.
 */
#include "platform/d3d9/Direct3DDevice9.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <SDL/SDL.h>

#include "platform/d3d9/Direct3D9.h"

using namespace vantor::platform::d3d9;

namespace {

// Texture memory the device reports as its budget.
constexpr std::size_t TEXTURE_MEMORY = 512u * 1024u * 1024u;

D3DMATRIX identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Row-vector product a * b in double precision.
struct Matrix4 {
    double m[4][4];
};

Matrix4 toDouble(const D3DMATRIX& in)
{
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = in.m[r][c];
    return out;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    // The loop adds to each entry, so the matrix has to start at zero.
    Matrix4 out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out.m[r][c] += a.m[r][k] * b.m[k][c];
    return out;
}

// Where each part of a vertex lies for a flexible vertex format; size 0 for formats the
// device does not read.
struct VertexLayout {
    // Bytes one vertex occupies; the stride may be larger but not smaller.
    UINT size = 0;
    bool pretransformed = false;
    // Stays -1 when the vertices carry no colour, and draw then uses opaque white.
    int diffuseOffset = -1;
    int texOffset = 0;
    int texSets = 0;
};

// Walks the parts in the fixed order in which a flexible vertex stores them, adding up their
// sizes. XYZ with diffuse and one texture set gives 12 + 4 + 8 = 24 bytes, with the colour at 12
// and the coordinates at 16.
VertexLayout layoutOf(DWORD fvf)
{
    VertexLayout layout;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
        offset = 16;
        layout.pretransformed = true;
        break;
    default:
        // size is set only at the very end, so each early return reports an unreadable format, and
        // draw rejects it.
        return layout;
    }
    // Texture coordinate sets wider than two values are not read.
    if ((fvf >> 16) != 0)
        return layout;
    // Normal, point size and specular are stepped over: they move the later offsets, but their own
    // positions are not kept.
    if ((fvf & D3DFVF_NORMAL) != 0)
        offset += 12;
    if ((fvf & D3DFVF_PSIZE) != 0)
        offset += 4;
    if ((fvf & D3DFVF_DIFFUSE) != 0) {
        layout.diffuseOffset = static_cast<int>(offset);
        offset += 4;
    }
    if ((fvf & D3DFVF_SPECULAR) != 0)
        offset += 4;
    layout.texOffset = static_cast<int>(offset);
    layout.texSets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // Each set is two floats, which the test on the upper sixteen bits has already ensured.
    offset += 8u * static_cast<UINT>(layout.texSets);
    layout.size = offset;
    return layout;
}

float readFloat(const std::uint8_t* p)
{
    // Copying the bytes avoids an aligned read, since a caller's stride or offset need not be a
    // multiple of four.
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

DWORD readDword(const std::uint8_t* p)
{
    DWORD value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Filter codes from linear upwards count as linear, the rest as point.
Filter filterOf(DWORD value) { return value >= D3DTEXF_LINEAR ? Filter::Linear : Filter::Point; }
// Every mode other than wrap is treated as clamp.
Address addressOf(DWORD value) { return value == D3DTADDRESS_WRAP ? Address::Wrap : Address::Clamp; }

int failureIndex(DeviceCall call) { return static_cast<int>(call); }

} // namespace

IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* parent, std::shared_ptr<std::size_t> textureBytes)
    : parent_(parent), textureBytes_(std::move(textureBytes))
{
    // The device keeps its parent alive until its destructor gives this reference back, so parent
    // must not be null.
    parent_->AddRef();
    // D3D_OK in a slot means that no failure is waiting for that call.
    failures_.fill(D3D_OK);
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    unbindAll();
    parent_->Release();
}

void IDirect3DDevice9::unbindAll()
{
    // Iterating by reference to the pointer lets releaseAndClear reset the slot itself, so no
    // stale texture pointer stays bound.
    for (IDirect3DBaseTexture9*& texture : textures_)
        releaseAndClear(texture);
    releaseAndClear(stream_);
}

// Works on a copy and finishes every check before it touches a member, so a rejected request
// leaves the old buffers, sizes and states as they were. On success the contents are cleared,
// everything is unbound and the states return to their defaults.
HRESULT IDirect3DDevice9::applyParameters(const D3DPRESENT_PARAMETERS& parameters)
{
    D3DPRESENT_PARAMETERS p = parameters;
    // The window is needed only when a size was left at zero, and each side is filled in on its
    // own: 0 x 480 takes the window's width and keeps 480.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        const SDL_Surface* window = SDL_GetVideoSurface();
        if (window == nullptr)
            return D3DERR_INVALIDCALL;
        if (p.BackBufferWidth == 0)
            p.BackBufferWidth = static_cast<UINT>(window->w);
        if (p.BackBufferHeight == 0)
            p.BackBufferHeight = static_cast<UINT>(window->h);
    }
    // Checked after the window's size has been filled in, so that is capped too. At the limit the
    // colour array takes 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (p.BackBufferWidth > 16384 || p.BackBufferHeight > 16384)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferFormat != D3DFMT_X8R8G8B8 && p.BackBufferFormat != D3DFMT_A8R8G8B8 &&
        p.BackBufferFormat != D3DFMT_UNKNOWN)
        return D3DERR_NOTAVAILABLE;
    if (p.BackBufferFormat == D3DFMT_UNKNOWN)
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (p.BackBufferCount == 0)
        p.BackBufferCount = 1;
    // These members must be set before setDefaultStates, which reads the depth flag and the size
    // for the viewport.
    parameters_ = p;
    width_ = static_cast<int>(p.BackBufferWidth);
    height_ = static_cast<int>(p.BackBufferHeight);
    const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
    // Opaque black; the array holds one 32-bit ARGB value per pixel, row after row without
    // padding.
    colour_.assign(pixels, 0xFF000000u);
    if (p.EnableAutoDepthStencil != 0 && p.AutoDepthStencilFormat == D3DFMT_D24S8)
        stencil_.assign(pixels, 0);
    else
        stencil_.clear();
    // From here on, every stencil value outside stencilDirty_ equals stencilBase_. The array has
    // just been zeroed, so the base is 0 and the box is empty.
    stencilBase_ = 0;
    stencilDirty_ = {};
    unbindAll();
    setDefaultStates();
    inScene_ = false;
    return D3D_OK;
}

void IDirect3DDevice9::setDefaultStates()
{
    // States that are not named below start at zero, so blending, alpha test and stencil test
    // begin switched off.
    renderStates_.fill(0);
    const bool depth = parameters_.EnableAutoDepthStencil != 0;
    renderStates_[D3DRS_ZENABLE] = depth ? D3DZB_TRUE : D3DZB_FALSE;
    renderStates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates_[D3DRS_ZWRITEENABLE] = 1;
    renderStates_[D3DRS_LASTPIXEL] = 1;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    renderStates_[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    renderStates_[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    renderStates_[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    renderStates_[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    renderStates_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    // With lighting on, draw reduces vertex colours to black with their alpha, so a caller that
    // wants them has to switch this off, again after each Reset.
    renderStates_[D3DRS_LIGHTING] = 1;
    renderStates_[D3DRS_COLORVERTEX] = 1;
    renderStates_[D3DRS_COLORWRITEENABLE] = 0xF;
    renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

    for (DWORD stage = 0; stage < D3D_TEXTURE_STAGES; ++stage) {
        auto& s = stageStates_[stage];
        s.fill(0);
        // Only stage 0 starts active. buildPipeline stops at the first disabled colour operation,
        // so a fresh device runs a single stage.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts out reading the coordinate set that has its own number.
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;

        auto& sampler = samplerStates_[stage];
        sampler.fill(0);
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    world_ = view_ = projection_ = identity();
    textureTransforms_.fill(identity());
    // The viewport covers the whole back buffer, with a depth range of 0 to 1.
    viewport_ = D3DVIEWPORT9{0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0.0f, 1.0f};
    fvf_ = 0;
    streamOffset_ = 0;
    streamStride_ = 0;
}

// Hands out the waiting failure and empties the slot, so one failNext spoils one call. Callers run
// it after their first checks, so a call turned away by those leaves the failure waiting.
HRESULT IDirect3DDevice9::takeFailure(DeviceCall call)
{
    HRESULT& slot = failures_[failureIndex(call)];
    const HRESULT failure = slot;
    slot = D3D_OK;
    return failure;
}

// A second code for the same call replaces the first, and D3D_OK cancels it.
void IDirect3DDevice9::failNext(DeviceCall call, HRESULT code) { failures_[failureIndex(call)] = code; }

// Loss moves from None to Lost here, to NotReset through allowReset, and back to None through a
// successful Reset.
void IDirect3DDevice9::loseDevice() { loss_ = Loss::Lost; }

void IDirect3DDevice9::allowReset()
{
    // Without the test, a working device would be pushed into needing a reset.
    if (loss_ == Loss::Lost)
        loss_ = Loss::NotReset;
}

void IDirect3DDevice9::resetStats()
{
    stats_ = DeviceStats{};
    // The rasterizer keeps its own counters, so both sets are cleared together.
    rasterizer_.stats = RasterStats{};
}

// --- device ---

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    // The override changes only what this call reports; drawing, Present and Reset go by loss_.
    if (cooperativeOverride_ != D3D_OK)
        return cooperativeOverride_;
    switch (loss_) {
    case Loss::Lost:
        return D3DERR_DEVICELOST;
    case Loss::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    if (parameters == nullptr)
        return D3DERR_INVALIDCALL;
    // Reset is refused until allowReset has moved the device on. It is accepted from NotReset and
    // also on a device that was never lost.
    if (loss_ == Loss::Lost)
        return D3DERR_DEVICELOST;
    if (const HRESULT failure = takeFailure(DeviceCall::Reset); failure != D3D_OK) {
        // A failed reset leaves the device waiting for another one.
        loss_ = Loss::NotReset;
        return failure;
    }
    const HRESULT result = applyParameters(*parameters);
    if (FAILED(result)) {
        // The old buffers are still in place, but the device counts as lost, so it draws and
        // presents nothing until a later Reset succeeds.
        loss_ = Loss::NotReset;
        return result;
    }
    loss_ = Loss::None;
    ++stats_.resets;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* sourceRect, const RECT* destRect, HWND /*destWindow*/,
                                  const void* /*dirtyRegion*/)
{
    // Both loss states give the same code here; TestCooperativeLevel tells them apart.
    if (loss_ != Loss::None)
        return D3DERR_DEVICELOST;
    if (const HRESULT failure = takeFailure(DeviceCall::Present); failure != D3D_OK)
        return failure;
    // A flipping swap chain presents the whole back buffer, and never inside a scene.
    if (sourceRect != nullptr || destRect != nullptr || inScene_)
        return D3DERR_INVALIDCALL;
    SDL_Surface* window = SDL_GetVideoSurface();
    if (window == nullptr)
        return D3DERR_INVALIDCALL;
    // Some SDL surfaces expose their pixels only while locked. Each path past this point has to
    // reach the unlock below.
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0)
        return D3DERR_INVALIDCALL;
    // Nothing is scaled: the top left part that fits both is copied. An 800 x 600 back buffer in a
    // 640 x 480 window shows its first 640 columns and 480 rows.
    const int w = std::min(width_, window->w);
    const int h = std::min(height_, window->h);
    const SDL_PixelFormat* f = window->format;
    // When the window stores 32-bit pixels with the same channel positions, whole rows can be
    // copied as they are; otherwise each pixel is converted.
    const bool sameLayout =
        f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = colour_.data() + static_cast<std::size_t>(y) * width_;
        // The window's rows advance by pitch, in bytes, which can exceed the visible width, while
        // colour_ advances by width_ in pixels.
        auto* row = static_cast<std::uint8_t*>(window->pixels) + static_cast<std::size_t>(y) * window->pitch;
        if (sameLayout) {
            std::memcpy(row, from, static_cast<std::size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = from[x];
            const Uint32 mapped = SDL_MapRGB(window->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            std::memcpy(row + static_cast<std::size_t>(x) * f->BytesPerPixel, &mapped, f->BytesPerPixel);
        }
    }
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
    // The surface has to be unlocked before it is flipped.
    SDL_Flip(window);
    ++stats_.presents;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    // Scenes do not nest, and Present refuses to run while one is open.
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float /*z*/,
                                DWORD stencil)
{
    // A count and a rectangle list must come together or both be absent.
    if ((count != 0) != (rects != nullptr))
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) != 0 && stencil_.empty())
        return D3DERR_INVALIDCALL;
    // The argument checks come first, so a lost device still reports a bad call; a valid one
    // succeeds and changes nothing.
    if (loss_ != Loss::None)
        return D3D_OK;
    ++stats_.clears;
    // SetViewport keeps this rectangle inside the back buffer. Since the caller's rectangles are
    // only ever cut down to it, the fills below need no bounds checks of their own.
    const RECT whole{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
                     static_cast<LONG>(viewport_.X + viewport_.Width),
                     static_cast<LONG>(viewport_.Y + viewport_.Height)};
    const DWORD areas = count == 0 ? 1 : count;
    for (DWORD n = 0; n < areas; ++n) {
        RECT r = whole;
        if (count != 0) {
            r.left = std::max(r.left, rects[n].left);
            r.top = std::max(r.top, rects[n].top);
            r.right = std::min(r.right, rects[n].right);
            r.bottom = std::min(r.bottom, rects[n].bottom);
        }
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        if ((flags & D3DCLEAR_TARGET) != 0)
            for (LONG y = r.top; y < r.bottom; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * width_;
                // Alpha is forced to opaque whatever the caller passes, so 0x00102030 is stored as
                // 0xFF102030.
                std::fill(colour_.begin() + row + r.left, colour_.begin() + row + r.right, colour | 0xFF000000u);
            }
        if ((flags & D3DCLEAR_STENCIL) == 0)
            continue;
        // Stencil values are eight bits wide, so only the low byte counts: 0x101 clears to 1.
        const auto value = static_cast<std::uint8_t>(stencil);
        const bool everything = r.left == 0 && r.top == 0 && r.right == width_ && r.bottom == height_;
        // A full clear to the value the base already has needs to touch only the dirty box. With
        // base 0 and an empty box, clearing to 0 writes nothing.
        if (everything && value == stencilBase_) {
            // Only the box can hold other values.
            r.left = std::max(r.left, stencilDirty_.left);
            r.top = std::max(r.top, stencilDirty_.top);
            r.right = std::min(r.right, stencilDirty_.right);
            r.bottom = std::min(r.bottom, stencilDirty_.bottom);
        }
        // The extra test on left and right matters after the narrowing above, where an empty or
        // inverted width would give std::fill a reversed range.
        for (LONG y = r.top; y < r.bottom && r.left < r.right; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width_;
            std::fill(stencil_.begin() + row + r.left, stencil_.begin() + row + r.right, value);
        }
        if (everything) {
            stencilBase_ = value;
            // The whole array now holds value, so the base follows it and the box starts empty
            // again.
            stencilDirty_ = {};
        } else if (value != stencilBase_) {
            // A partial clear to another value breaks the base inside this rectangle. A partial
            // clear to the base value needs no mark; the box may then be larger than necessary,
            // which costs time but stays correct.
            markStencil({r.left, r.top, r.right, r.bottom});
        }
    }
    return D3D_OK;
}

// Grows the dirty box to the smallest rectangle holding both the old box and the new one. It may
// cover pixels that still have the base value, but it must never miss one that differs. Boxes have
// to lie inside the back buffer, because Clear fills from them.
void IDirect3DDevice9::markStencil(const StencilBox& box)
{
    if (box.left >= box.right || box.top >= box.bottom)
        return;
    // An empty box is replaced, not merged: joining {0, 0, 0, 0} with {100, 100, 120, 120} would
    // stretch the result back to the corner at 0, 0.
    if (stencilDirty_.left >= stencilDirty_.right) {
        stencilDirty_ = box;
        return;
    }
    stencilDirty_.left = std::min(stencilDirty_.left, box.left);
    stencilDirty_.top = std::min(stencilDirty_.top, box.top);
    stencilDirty_.right = std::max(stencilDirty_.right, box.right);
    stencilDirty_.bottom = std::max(stencilDirty_.bottom, box.bottom);
}

UINT IDirect3DDevice9::GetAvailableTextureMem() const
{
    const std::size_t used = *textureBytes_;
    // The subtraction is unsigned and would wrap to a huge number once the count passed the
    // budget, so it stops at 0.
    return static_cast<UINT>(used >= TEXTURE_MEMORY ? 0 : TEXTURE_MEMORY - used);
}

HRESULT IDirect3DDevice9::GetDirect3D(IDirect3D9** direct3d)
{
    if (direct3d == nullptr)
        return D3DERR_INVALIDCALL;
    // The caller receives its own reference and has to release it.
    parent_->AddRef();
    *direct3d = parent_;
    return D3D_OK;
}

// --- resources ---

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD /*usage*/, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared)
{
    // Textures have a single level; both 0 and 1 are accepted for it.
    if (texture == nullptr || shared != nullptr || levels > 1)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (const HRESULT failure = takeFailure(DeviceCall::CreateTexture); failure != D3D_OK)
        return failure;
    IDirect3DTexture9* made = IDirect3DTexture9::create(width, height, format, pool);
    if (made == nullptr)
        return D3DERR_INVALIDCALL;
    // The budget is tested before the texture is charged, so a refused one never enters the count.
    // The count is shared by the devices of one IDirect3D9.
    if (*textureBytes_ + made->byteSize() > TEXTURE_MEMORY) {
        made->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    made->chargeTo(textureBytes_);
    // A failure set for LockTexture is handed over here, at creation. It therefore strikes a lock
    // of the next texture made, not of textures that already exist.
    if (const HRESULT failure = takeFailure(DeviceCall::LockTexture); failure != D3D_OK)
        made->failNextLock(failure);
    *texture = made;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, HANDLE* shared)
{
    if (buffer == nullptr || shared != nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (const HRESULT failure = takeFailure(DeviceCall::CreateVertexBuffer); failure != D3D_OK)
        return failure;
    *buffer = IDirect3DVertexBuffer9::create(length, usage, fvf, pool);
    return *buffer != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

// --- states ---

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The index is checked but the value is not; it is stored as given and read by the next draw.
    if (state >= D3DRS_COUNT)
        return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const
{
    if (state >= D3DRS_COUNT || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= D3D_TEXTURE_STAGES || type >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    stageStates_[stage][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const
{
    if (stage >= D3D_TEXTURE_STAGES || type >= D3DTSS_COUNT || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= D3D_TEXTURE_STAGES || type >= D3DSAMP_COUNT)
        return D3DERR_INVALIDCALL;
    samplerStates_[sampler][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const
{
    if (sampler >= D3D_TEXTURE_STAGES || type >= D3DSAMP_COUNT || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = samplerStates_[sampler][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= D3D_TEXTURE_STAGES)
        return D3DERR_INVALIDCALL;
    // The new reference is taken before the old one is dropped. If the same texture is set again
    // and the stage holds its last reference, the reverse order would destroy it.
    if (texture != nullptr)
        texture->AddRef();
    releaseAndClear(textures_[stage]);
    textures_[stage] = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) const
{
    if (stage >= D3D_TEXTURE_STAGES || texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    // The caller owns the reference it gets; a stage with nothing bound yields null and D3D_OK.
    if (*texture != nullptr)
        (*texture)->AddRef();
    return D3D_OK;
}

// Matrices are only stored here. draw multiplies them, so world, view and projection may be set in
// any order.
HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (matrix == nullptr)
        return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD)
        world_ = *matrix;
    else if (state == D3DTS_VIEW)
        view_ = *matrix;
    else if (state == D3DTS_PROJECTION)
        projection_ = *matrix;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        textureTransforms_[state - D3DTS_TEXTURE0] = *matrix;
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const
{
    if (matrix == nullptr)
        return D3DERR_INVALIDCALL;
    if (state == D3DTS_WORLD)
        *matrix = world_;
    else if (state == D3DTS_VIEW)
        *matrix = view_;
    else if (state == D3DTS_PROJECTION)
        *matrix = projection_;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        *matrix = textureTransforms_[state - D3DTS_TEXTURE0];
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    // Adding in 64 bits keeps large values from wrapping: X = 0xFFFFFFFF with Width = 2 would come
    // to 1 in 32 bits and pass. Clear relies on this check when it writes to the arrays.
    const std::uint64_t right = std::uint64_t(viewport->X) + viewport->Width;
    const std::uint64_t bottom = std::uint64_t(viewport->Y) + viewport->Height;
    if (right > static_cast<std::uint64_t>(width_) || bottom > static_cast<std::uint64_t>(height_))
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) const
{
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

// --- drawing ---

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    // Any value is accepted; an unreadable format is refused when something is drawn with it.
    fvf_ = fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* fvf) const
{
    if (fvf == nullptr)
        return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    // As in SetTexture, taking the reference first keeps a buffer alive when it is bound again.
    if (buffer != nullptr)
        buffer->AddRef();
    releaseAndClear(stream_);
    stream_ = buffer;
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    if (stream_ == nullptr || stream_->isLocked() || streamStride_ == 0)
        return D3DERR_INVALIDCALL;
    const std::size_t begin = streamOffset_ + static_cast<std::size_t>(startVertex) * streamStride_;
    // This also keeps length - begin below from wrapping. A start exactly at the end passes and
    // leaves zero bytes, which draw refuses unless there is nothing to draw.
    if (begin > stream_->length())
        return D3DERR_INVALIDCALL;
    return draw(type, primitiveCount, stream_->data() + begin, stream_->length() - begin, streamStride_);
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    if (vertices == nullptr || stride == 0)
        return D3DERR_INVALIDCALL;
    // Drawing from caller memory unbinds the vertex buffer, so a later DrawPrimitive fails until
    // SetStreamSource is called again.
    releaseAndClear(stream_);
    streamOffset_ = 0;
    streamStride_ = 0;
    const UINT perPrimitive = type == D3DPT_LINELIST ? 2 : 3;
    return draw(type, primitiveCount, static_cast<const std::uint8_t*>(vertices),
                static_cast<std::size_t>(primitiveCount) * perPrimitive * stride, stride);
}

// Translates the raw states into the form the rasterizer reads. draw runs it for every call that
// reaches pixels, so no Set method has to keep the pipeline up to date.
void IDirect3DDevice9::buildPipeline()
{
    PixelPipeline& p = pipeline_;
    p.stageCount = 0;
    for (int k = 0; k < MAX_STAGES; ++k) {
        const auto& s = stageStates_[k];
        // The first disabled stage ends the chain, even if later stages are set up. Their old
        // entries stay in the array, but stageCount leaves them out.
        if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        TextureStage& stage = p.stages[k];
        stage.colorOp = s[D3DTSS_COLOROP];
        stage.colorArg1 = s[D3DTSS_COLORARG1];
        stage.colorArg2 = s[D3DTSS_COLORARG2];
        stage.alphaOp = s[D3DTSS_ALPHAOP];
        stage.alphaArg1 = s[D3DTSS_ALPHAARG1];
        stage.alphaArg2 = s[D3DTSS_ALPHAARG2];
        // Every texture of this device is a IDirect3DTexture9.
        const auto* texture = static_cast<const IDirect3DTexture9*>(textures_[k]);
        StageSampler& smp = stage.sampler;
        // A stage without a texture gets null texels and a zero size. The pipeline holds plain
        // pointers and no reference of its own; the reference taken by SetTexture covers the draw.
        smp.texels = texture != nullptr ? texture->texels() : nullptr;
        smp.visibleColumns = texture != nullptr ? texture->visibleColumns() : nullptr;
        smp.width = texture != nullptr ? texture->width() : 0;
        smp.height = texture != nullptr ? texture->height() : 0;
        smp.magFilter = filterOf(samplerStates_[k][D3DSAMP_MAGFILTER]);
        smp.minFilter = filterOf(samplerStates_[k][D3DSAMP_MINFILTER]);
        smp.addressU = addressOf(samplerStates_[k][D3DSAMP_ADDRESSU]);
        smp.addressV = addressOf(samplerStates_[k][D3DSAMP_ADDRESSV]);
        p.stageCount = k + 1;
    }
    p.textureFactor = renderStates_[D3DRS_TEXTUREFACTOR];
    setAlphaTest(p, renderStates_[D3DRS_ALPHATESTENABLE] != 0, renderStates_[D3DRS_ALPHAFUNC],
                 static_cast<std::uint8_t>(renderStates_[D3DRS_ALPHAREF] & 0xFF));
    p.blend = renderStates_[D3DRS_ALPHABLENDENABLE] != 0;
    p.srcBlend = renderStates_[D3DRS_SRCBLEND];
    p.destBlend = renderStates_[D3DRS_DESTBLEND];
    // The test needs both the state and an actual stencil array, so enabling it on a device
    // without one has no effect.
    p.stencil = renderStates_[D3DRS_STENCILENABLE] != 0 && !stencil_.empty();
    p.stencilFunc = renderStates_[D3DRS_STENCILFUNC];
    p.stencilRef = static_cast<std::uint8_t>(renderStates_[D3DRS_STENCILREF]);
    p.stencilMask = static_cast<std::uint8_t>(renderStates_[D3DRS_STENCILMASK]);
    p.stencilWriteMask = static_cast<std::uint8_t>(renderStates_[D3DRS_STENCILWRITEMASK]);
    p.stencilFail = renderStates_[D3DRS_STENCILFAIL];
    p.stencilPass = renderStates_[D3DRS_STENCILPASS];
    const DWORD write = renderStates_[D3DRS_COLORWRITEENABLE];
    // Spreads the four write bits, for red, green, blue and alpha, over the ARGB bytes. A value of
    // 7 gives 0x00FFFFFF, which leaves the stored alpha alone.
    p.colourWriteMask = ((write & 1) ? 0x00FF0000u : 0) | ((write & 2) ? 0x0000FF00u : 0) |
                        ((write & 4) ? 0x000000FFu : 0) | ((write & 8) ? 0xFF000000u : 0);
    // Right and bottom are exclusive, and SetViewport has kept them within the back buffer.
    p.clip =
        PixelRect{static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                  static_cast<int>(viewport_.X + viewport_.Width), static_cast<int>(viewport_.Y + viewport_.Height)};
}

HRESULT IDirect3DDevice9::draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertices,
                               std::size_t available, UINT stride)
{
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_LINELIST)
        return D3DERR_INVALIDCALL;
    const VertexLayout layout = layoutOf(fvf_);
    // A stride below the vertex size would make neighbouring vertices overlap.
    if (layout.size == 0 || stride < layout.size)
        return D3DERR_INVALIDCALL;
    const UINT perPrimitive = type == D3DPT_LINELIST ? 2 : 3;
    const std::size_t vertexCount = static_cast<std::size_t>(primitiveCount) * perPrimitive;
    if (vertexCount == 0)
        return D3D_OK;
    // The last vertex needs only its own bytes, not a full stride. Two triangles of 24-byte
    // vertices at stride 32 need 5 * 32 + 24 = 184 bytes.
    if ((vertexCount - 1) * stride + layout.size > available)
        return D3DERR_INVALIDCALL;
    // A lost device accepts drawing and draws nothing.
    if (loss_ != Loss::None)
        return D3D_OK;

    buildPipeline();
    // Vertices are row vectors, so the leftmost matrix applies first: world, then view, then
    // projection.
    const Matrix4 transform = multiply(multiply(toDouble(world_), toDouble(view_)), toDouble(projection_));
    const double halfW = viewport_.Width / 2.0;
    const double halfH = viewport_.Height / 2.0;
    const bool lighting = renderStates_[D3DRS_LIGHTING] != 0;
    // Without perspective w is 1 for every finite position, and dividing by it changes
    // nothing; a position that is not finite comes out not finite without the division too,
    // and its primitive is dropped all the same.
    const bool affine = transform.m[0][3] == 0.0 && transform.m[1][3] == 0.0 && transform.m[2][3] == 0.0 &&
                        transform.m[3][3] == 1.0;

    // Coordinate set and optional 2D transform of each active stage.
    struct StageInput {
        int set = -1;
        bool transformed = false;
        D3DMATRIX matrix{};
    };
    std::array<StageInput, MAX_STAGES> inputs;
    for (int k = 0; k < pipeline_.stageCount; ++k) {
        const int set = static_cast<int>(stageStates_[k][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        // A stage that asks for a set the vertices lack gets -1 and samples at 0, 0. With one set
        // in the format, stage 1 on its default index 1 ends up there.
        inputs[k].set = set < layout.texSets ? set : -1;
        inputs[k].transformed = stageStates_[k][D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2;
        inputs[k].matrix = textureTransforms_[k];
    }

    // The array is a member, so its storage can be reused from draw to draw. The loop below
    // overwrites position, colour and coordinates of each entry.
    screenVertices_.resize(vertexCount);
    for (std::size_t n = 0; n < vertexCount; ++n) {
        const std::uint8_t* v = vertices + n * stride;
        ScreenVertex& out = screenVertices_[n];
        const double x = readFloat(v), y = readFloat(v + 4), z = readFloat(v + 8);
        if (layout.pretransformed) {
            // Pretransformed positions are already in pixels; they skip the matrices, the viewport
            // and the depth test.
            out.x = x;
            out.y = y;
        } else {
            const double tx = x * transform.m[0][0] + y * transform.m[1][0] + z * transform.m[2][0] + transform.m[3][0];
            const double ty = x * transform.m[0][1] + y * transform.m[1][1] + z * transform.m[2][1] + transform.m[3][1];
            const double tz = x * transform.m[0][2] + y * transform.m[1][2] + z * transform.m[2][2] + transform.m[3][2];
            const double tw =
                affine ? 1.0
                       : x * transform.m[0][3] + y * transform.m[1][3] + z * transform.m[2][3] + transform.m[3][3];
            // Writing the test as a negation also catches a w that is not a number, for which
            // every comparison is false.
            if (!(tw > 0.0) || tz < 0.0 || tz > tw) {
                // Behind the eye or outside the depth range: the position is made unusable,
                // so the primitive is dropped.
                out.x = out.y = std::numeric_limits<double>::infinity();
            } else if (affine) {
                // Maps -1..1 onto the viewport. With X = 0 and Width = 640, tx = 0 gives 320 and
                // tx = 1 gives 640. y is subtracted because it points up before this step and down
                // on the screen.
                out.x = viewport_.X + (1.0 + tx) * halfW;
                out.y = viewport_.Y + (1.0 - ty) * halfH;
            } else {
                out.x = viewport_.X + (1.0 + tx / tw) * halfW;
                out.y = viewport_.Y + (1.0 - ty / tw) * halfH;
            }
        }
        const D3DCOLOR diffuse = layout.diffuseOffset >= 0 ? readDword(v + layout.diffuseOffset) : 0xFFFFFFFFu;
        // Lighting without lights leaves only the vertex alpha.
        const D3DCOLOR lit = lighting ? (diffuse & 0xFF000000u) : diffuse;
        out.colour = {float((lit >> 16) & 0xFF), float((lit >> 8) & 0xFF), float(lit & 0xFF), float(lit >> 24)};
        for (int k = 0; k < MAX_STAGES; ++k) {
            if (k >= pipeline_.stageCount || inputs[k].set < 0) {
                // Unused slots are zeroed, so nothing from an earlier draw remains in the reused
                // array.
                out.tex[k] = {0.0f, 0.0f};
                continue;
            }
            const std::uint8_t* t = v + layout.texOffset + 8 * inputs[k].set;
            float u = readFloat(t), w = readFloat(t + 4);
            if (inputs[k].transformed) {
                const D3DMATRIX& m = inputs[k].matrix;
                // Two-value coordinates act as the row vector (u, v, 1), so the offset comes from
                // the third row, not the fourth. With _11 = 1, _21 = 0 and _31 = 0.25, u = 0.5
                // becomes 0.75.
                const float tu = u * m._11 + w * m._21 + m._31;
                const float tv = u * m._12 + w * m._22 + m._32;
                // Both results are computed before either input is replaced, because tv still
                // needs the old u.
                u = tu;
                w = tv;
            }
            out.tex[k] = {u, w};
        }
    }

    // The box is marked before culling and ignores the viewport, so it may be larger than what is
    // drawn. That is allowed, since it only has to contain every changed pixel.
    if (pipeline_.stencil) {
        // The vertices' bounds with a pixel to spare on each side (wide lines, edges through
        // pixel centres); anything not finite may reach everywhere.
        StencilBox box{0, 0, width_, height_};
        double left = screenVertices_[0].x, right = left, top = screenVertices_[0].y, bottom = top;
        for (const ScreenVertex& v : screenVertices_) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
        // A single vertex placed at infinity above is enough to keep the box at the full back
        // buffer.
        if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)) {
            const auto clampTo = [](double value, int size) {
                return static_cast<LONG>(std::clamp(value, 0.0, static_cast<double>(size)));
            };
            // Left 10.4 and right 20.1 give 8 and 23. Clamping happens while the values are still
            // doubles, so a far-off position cannot overflow the conversion to LONG.
            box = {clampTo(std::floor(left) - 2.0, width_), clampTo(std::floor(top) - 2.0, height_),
                   clampTo(std::ceil(right) + 2.0, width_), clampTo(std::ceil(bottom) + 2.0, height_)};
        }
        markStencil(box);
    }
    // The target points straight into the device's arrays; a null stencil pointer stands for a
    // device without one.
    RenderTarget target{colour_.data(), stencil_.empty() ? nullptr : stencil_.data(), width_, height_};
    if (type == D3DPT_LINELIST) {
        rasterizer_.drawLines(pipeline_, target, screenVertices_.data(), primitiveCount);
    } else {
        // Culling, by the winding on the screen (y grows downwards).
        const DWORD cull = renderStates_[D3DRS_CULLMODE];
        // Counts the triangles that survive; without culling it stays at the full number.
        std::size_t kept = primitiveCount;
        if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
            kept = 0;
            for (std::size_t t = 0; t < primitiveCount; ++t) {
                const ScreenVertex* tri = &screenVertices_[3 * t];
                // Twice the signed area. For (0,0), (10,0), (0,10) it is 10 * 10 - 0 * 0 = 100,
                // and with y pointing down a positive value is clockwise. Zero counts as not
                // clockwise, so a flat triangle goes when counter-clockwise ones are culled.
                const double area =
                    (tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[2].x - tri[0].x) * (tri[1].y - tri[0].y);
                const bool clockwise = area > 0.0;
                if (clockwise == (cull == D3DCULL_CW))
                    continue;
                if (kept != t)
                    std::copy(tri, tri + 3, &screenVertices_[3 * kept]);
                ++kept;
            }
        }
        rasterizer_.drawTriangles(pipeline_, target, screenVertices_.data(), kept);
    }
    ++stats_.drawCalls;
    // Counts what the caller submitted, including triangles that were culled or dropped. Empty
    // draws and draws on a lost device return earlier and are not counted.
    stats_.primitives += primitiveCount;
    return D3D_OK;
}
