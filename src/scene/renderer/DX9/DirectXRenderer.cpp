/*
 * Draws the game's flat pictures and lines through a Direct3D 9 device that it creates, resets and
 * releases itself. Textured quads gather in an array and go to the device together when the batch
 * is full, or before a call changes the texture, projection, viewport, blending, stencil or alpha
 * test, so that they are drawn under the state they were queued for. Line segments gather in a
 * second batch, which flushLines draws. Window, device and buffers are made in that order by
 * initScreen; a frame then runs from beginFrame to endFrame, and recoverDevice brings back a
 * device found lost while presenting. Coordinates are converted with deviceMode_, the mode the
 * device last accepted.
 */
#include "scene/renderer/DX9/DirectXRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/D3DX9.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/win32/Process.h"
#include "platform/win32/SystemCursor.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/renderer/RendererHost.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/renderer/DX9/DirectXRenderer";
constexpr const char* CLASS_PREFIX = "vantor::DirectXRenderer::";

// The exit code of a process ended by fatal. The CODE_ values only mark log records, while the
// EXIT_ values are handed to endGame and become the ending's own code.
constexpr std::uint64_t FATAL_EXIT = 42;
constexpr std::uint64_t CODE_RENDERER = 0x1000000;
constexpr std::uint64_t CODE_DRIVER_ERROR = 0x1000022;
constexpr std::uint64_t CODE_DEVICE = 0x81000000;
constexpr std::uint64_t CODE_DIRECT3D = 0x8000027;
// Shutdown codes: the requested mode is incomplete; presenting failed for another reason
// than device loss.
constexpr std::uint64_t EXIT_INCOMPLETE_MODE = 0x38000000;
constexpr std::uint64_t EXIT_PRESENT_FAILED = 0x11000000;

// The depth given to every vertex. It lies inside the 0 to 1 depth range of both projections, so
// nothing is clipped; with the depth test off, drawing order alone decides what covers what.
constexpr float Z = 0.5f;

// Shuts the game down with one of the renderer's codes.
[[noreturn]] void endGame(std::uint64_t code)
{
    RendererHost::current().endGame(code);
    // A host's ending does not return, but not every compiler takes that from a call
    // through the virtual function; should one return, the process ends here all the same.
    platform::exitProcess(code);
}

// A record with no function, file or line, as the device-recovery messages are written.
void plainRecord(std::uint64_t code, const std::string& text)
{
    LogRecord(std::string(), code, std::string(), std::string(), 0) << text << logEnd;
}

// Width, height, format number and refresh rate of the default adapter, parted by blanks. The
// structure starts zeroed, so a query that fails without writing yields "0 0 0 0".
std::string displayModeText(IDirect3D9* d3d)
{
    D3DDISPLAYMODE mode{};
    d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    return std::to_string(mode.Width) + " " + std::to_string(mode.Height) + " " +
           std::to_string(static_cast<DWORD>(mode.Format)) + " " + std::to_string(mode.RefreshRate);
}

// Rounds to the nearest whole number and holds it within 0 and 255: 127.5 gives 128, -3 gives 0
// and 300 gives 255.
std::uint32_t toByte(float value)
{
    const float rounded = std::floor(value + 0.5f);
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0 and never
    // reaches the cast, where it would be undefined.
    if (!(rounded > 0.0f))
        return 0;
    return rounded >= 255.0f ? 255u : static_cast<std::uint32_t>(rounded);
}

DirectXRenderer::PlainVertex plainVertex(const Vertex& v, D3DCOLOR colour) { return {v.x_, v.y_, Z, colour}; }

D3DCOLOR colourOf(const Vertex& v) { return DirectXRenderer::packColour(v.r_, v.g_, v.b_, v.a_); }

// Copies the bytes into the buffer, locked whole from its start; false when it cannot be
// locked.
bool upload(IDirect3DVertexBuffer9* buffer, const void* bytes, std::size_t size)
{
    void* target = nullptr;
    // A buffer that could not be created is null here. The callers take false as "skip this draw",
    // so a missing buffer costs a picture and not the game.
    if (buffer == nullptr || FAILED(buffer->Lock(0, static_cast<UINT>(size), &target, 0)))
        return false;
    // Nothing checks the size against the buffer: the callers must keep their counts within the
    // capacity that createBuffers reserved.
    std::memcpy(target, bytes, size);
    buffer->Unlock();
    return true;
}

} // namespace

// --- life cycle ---

DirectXRenderer::DirectXRenderer()
    : quads_(6 * static_cast<std::size_t>(QUAD_CAPACITY)), lines_(2 * static_cast<std::size_t>(LINE_CAPACITY))
{}

DirectXRenderer::~DirectXRenderer()
{
    // The device and the buffers are left to the process end, as the renderer itself is.
    stop();
}

// Goes back to the state before any device. The release runs against the order of creation, since
// the buffers belong to the device and the device to the Direct3D object; checkD3D later makes a
// new object because d3d_ is null again.
void DirectXRenderer::start()
{
    RendererBase::start();
    destroyBuffers();
    releaseDevice();
    releaseAndClear(d3d_);
    srcBlend_ = D3DBLEND_ZERO;
    destBlend_ = D3DBLEND_ZERO;
    blending_ = false;
    lineCount_ = 0;
}

// Logs the code, then ends the process. Callers count on this not returning: initializeDevice, for
// one, uses d3d_ without a test after checkD3D. The line in the record is the literal number the
// caller passes, so it does not follow the code when that moves.
void DirectXRenderer::fatal(std::uint64_t code, const char* operation, int line) const
{
    LogRecord(std::string(), code, FILE_CONST, std::string(CLASS_PREFIX) + operation, line)
        << writeLogPrefix(code) << logEnd;
    platform::exitProcess(FATAL_EXIT);
}

// Packs to 0xAARRGGBB. If one of r, g and b is above 1, all three are read as 0 to 255, otherwise
// as 0 to 1; alpha is read as 0 to 1 in both cases. So (1, 0.5, 0, 1) and (255, 128, 0, 1) both
// give 0xFFFF8000, whereas (1, 1, 1) is white and not nearly black.
D3DCOLOR DirectXRenderer::packColour(float r, float g, float b, float a)
{
    const float scale = (r > 1.0f || g > 1.0f || b > 1.0f) ? 1.0f : 255.0f;
    return toByte(a * 255.0f) << 24 | toByte(r * scale) << 16 | toByte(g * scale) << 8 | toByte(b * scale);
}

D3DPRESENT_PARAMETERS DirectXRenderer::presentParameters(const ScreenMode& mode)
{
    D3DPRESENT_PARAMETERS p{};
    // Negative sizes become 0, since the cast to unsigned would turn them into huge ones. In
    // windowed mode Direct3D takes a size of 0 from the window's client area.
    p.BackBufferWidth = static_cast<UINT>(std::max(0, mode.windowWidth));
    p.BackBufferHeight = static_cast<UINT>(std::max(0, mode.windowHeight));
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Direct3D treats a count of 0 as one back buffer.
    p.BackBufferCount = 0;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.MultiSampleQuality = 0;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.hDeviceWindow = reinterpret_cast<HWND>(mode.windowHandle);
    p.Windowed = mode.fullScreen ? 0 : 1;
    // The depth half of this surface goes unused, as the depth test is off. Its 8 stencil bits are
    // what beginMask and the other mask methods count in.
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.Flags = 0;
    // Has to be 0 in windowed mode; in full screen it leaves the rate to the adapter's default.
    p.FullScreen_RefreshRateInHz = 0;
    // Present does not wait for the monitor's retrace, so this class does not hold the frame rate
    // down.
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

// --- screen and device ---

void DirectXRenderer::initScreen(const ScreenMode& mode)
{
    // Kept before anything else runs, because initializeDevice and resetDevice build the present
    // parameters from this member and not from an argument.
    requestedMode_ = mode;
    createWindow(mode);
    // Needs the window made just before, whose handle it may fetch, and must itself precede
    // createBuffers, which makes nothing without a device.
    initializeDevice();
    createBuffers();
    setViewportRect(mode);
    // Rectangles are given as centre and size: a game of 1024 x 768 gives (512, 384, 1024, 768),
    // which setProjection turns back into the edges 0 to 1024 and 0 to 768.
    initView(Vector4d(mode.gameWidth / 2.0, mode.gameHeight / 2.0, mode.gameWidth, mode.gameHeight));
    // Shapes, joints, pairs and centres of mass; no bounding boxes.
    SetFlags(getConfigString("physics_debug", "") == "true" ? 0x1Bu : 0u);
}

// Creates the Direct3D object on first need and keeps it afterwards, so it may be called before
// each use. Failure ends the process, so d3d_ is set once this returns.
void DirectXRenderer::checkD3D()
{
    if (d3d_ != nullptr)
        return;
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d_ == nullptr)
        fatal(CODE_DIRECT3D, "checkD3D", 1484);
}

void DirectXRenderer::initializeDevice()
{
    checkD3D();
    if (deviceState_ != DEVICE_NOT_READY) {
        // Resources belong to the device that made them, so they have to go before it does.
        releaseResources();
        releaseDevice();
    }
    // Whatever handle the request carried is replaced: by the one of the last accepted mode if
    // that is complete, otherwise by the current window's. The check for completeness has to come
    // after this.
    requestedMode_.windowHandle = deviceMode_.isValid() ? deviceMode_.windowHandle : getWindowHandle();
    if (!requestedMode_.isValid())
        endGame(EXIT_INCOMPLETE_MODE);

    D3DPRESENT_PARAMETERS parameters = presentParameters(requestedMode_);
    const HWND window = reinterpret_cast<HWND>(requestedMode_.windowHandle);
    const HRESULT result = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                              D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device_);
    if (FAILED(result)) {
        device_ = nullptr;
        LogRecord(std::string(), CODE_DEVICE, FILE_CONST, std::string(CLASS_PREFIX) + "initializeDevice", 1333)
            << writeLogPrefix(CODE_DEVICE) << " can not create Direct3D device " << static_cast<const void*>(window)
            << " " << result << logEnd;
        // Failure does not end the game here. The state says lost while device_ is null;
        // recoverDevice turns that pair into DEVICE_NOT_READY and ends the process.
        deviceState_ = DEVICE_LOST;
        return;
    }
    deviceState_ = DEVICE_READY;
    // Recorded only after success, so that deviceMode_ describes a device that exists. beginFrame
    // and the coordinate conversions read this one, not the request.
    deviceMode_ = requestedMode_;
    onActivate();
    setDefaultStates();
    // The particle engine's Direct3D module receives the device here once it is part of the
    // engine.
}

void DirectXRenderer::releaseDevice()
{
    deviceState_ = DEVICE_NOT_READY;
    releaseAndClear(device_);
}

// Acts on a lost device only; with a ready one it writes its records and returns. One call makes
// one attempt, so a device that stays lost needs the call repeated in later frames.
void DirectXRenderer::recoverDevice()
{
    plainRecord(LOG_DEBUG, "Recovering device");
    checkD3D();
    // Covers the device whose creation failed: its state says lost, but there is no object to ask
    // or reset, so the next test ends the process.
    if (device_ == nullptr)
        deviceState_ = DEVICE_NOT_READY;
    plainRecord(LOG_DEBUG, "DeviceState " + std::to_string(deviceState_));
    if (deviceState_ == DEVICE_NOT_READY)
        fatal(CODE_DEVICE, "recoverDevice", 1380);
    if (deviceState_ != DEVICE_LOST)
        return;
    const HRESULT level = device_->TestCooperativeLevel();
    // Direct3D tells two stages apart: while "lost", a reset would fail; "not reset" means the
    // device may be reset now.
    if (level == D3DERR_DEVICENOTRESET) {
        resetDevice();
    } else if (level == D3DERR_DEVICELOST) {
        // Still lost: this frame is skipped and the next one asks again.
        plainRecord(LOG_VERBOSE, "WARNING: device lost!");
    } else if (level == D3DERR_DRIVERINTERNALERROR) {
        fatal(CODE_DRIVER_ERROR, "recoverDevice", 1392);
    } else if (SUCCEEDED(level)) {
        // The device works again without a reset, so its states and resources are still in place
        // and only the flag and the activation are due.
        deviceState_ = DEVICE_READY;
        onActivate();
    } else {
        fatal(CODE_RENDERER, "recoverDevice", 1400);
    }
}

void DirectXRenderer::resetDevice()
{
    // Without a device there is nothing to reset (a device that was never made is recovered
    // through recoverDevice, which ends the game).
    if (device_ == nullptr)
        return;
    // Direct3D refuses a reset while resources from its default pool still exist. The vertex
    // buffers may stay, as createBuffers puts them in the managed pool.
    releaseResources();
    // Asked again because the device can be lost anew between recoverDevice's test and this point.
    // The early return leaves deviceState_ as it was.
    const HRESULT level = device_->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) {
        plainRecord(LOG_DEBUG, "Wait for better chance");
        return;
    }
    plainRecord(LOG_DEBUG, "Test cooperative level: " + std::to_string(level));
    D3DPRESENT_PARAMETERS parameters = presentParameters(requestedMode_);
    createWindow(requestedMode_);
    plainRecord(LOG_DEBUG, "Monitor before reset: " + displayModeText(d3d_));
    if (FAILED(device_->Reset(&parameters))) {
        // With the state at lost, the next recoverDevice tests the device afresh and may come back
        // here.
        deviceState_ = DEVICE_LOST;
        return;
    }
    plainRecord(LOG_DEBUG, "Monitor after reset: " + displayModeText(d3d_));
    deviceMode_ = requestedMode_;
    // A reset puts all render, sampler and stage states back to Direct3D's own defaults, so ours
    // must be set again before anything is drawn.
    setDefaultStates();
    deviceState_ = DEVICE_READY;
    setViewportRect(requestedMode_);
    restoreResources();
    onActivate();
}

// Sets the common state for flat drawing. Besides new and reset devices, beginFrame and endLens
// use it, so a changed alpha test or blending lasts until one of them runs. It does not draw
// pending quads first; a caller that has some must do so.
void DirectXRenderer::setDefaultStates()
{
    if (device_ == nullptr)
        return;
    IDirect3DDevice9& d = *device_;
    d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    // No depth test: what is drawn later covers what was drawn earlier.
    d.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d.SetRenderState(D3DRS_COLORVERTEX, 1);
    d.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    // Fully transparent texels are not drawn.
    d.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    d.SetRenderState(D3DRS_ALPHAREF, 0);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Result = source x alpha + destination x (1 - alpha). With alpha 0.25, a quarter of the new
    // colour joins three quarters of the old.
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Two samplers, because the lens reads a second texture at stage 1. Clamping keeps filtering
    // at one edge from mixing in texels of the opposite edge.
    for (DWORD sampler = 0; sampler < 2; ++sampler) {
        d.SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        d.SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        d.SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d.SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    // Alpha is the texture's times the vertex's, so a vertex alpha of 0.5 fades a whole picture to
    // half without touching its texture.
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Ends the stage chain after the first texture. This is also what switches the lens off after
    // endLens.
    d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    D3DXMATRIX unit;
    D3DXMatrixIdentity(&unit);
    d.SetTransform(D3DTS_TEXTURE0, &unit);
    d.SetTransform(D3DTS_TEXTURE1, &unit);
    for (DWORD stage = 0; stage < 3; ++stage)
        d.SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    // The device now blends source alpha over the destination: the blend cache says so too,
    // so that a later disableBlending is not taken for a no-op.
    srcBlend_ = D3DBLEND_SRCALPHA;
    destBlend_ = D3DBLEND_INVSRCALPHA;
    blending_ = true;
}

// --- frame ---

bool DirectXRenderer::beginFrame()
{
    if (device_ == nullptr)
        return false;
    setDefaultStates();
    // Clear reaches no further than the viewport. It is widened to the whole window for the
    // moment, so that bars around the picture are blackened too, and then put back.
    const Vector4d saved = getViewport();
    setViewport(Vector4d(deviceMode_.windowWidth / 2.0, deviceMode_.windowHeight / 2.0, deviceMode_.windowWidth,
                         deviceMode_.windowHeight));
    // Opaque black, and stencil 0 so that masks count from zero. Depth is left alone, since
    // nothing tests it.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
    setViewport(saved);
    // The GUI manager is handed this viewport here once it is part of the engine.
    device_->BeginScene();
    quadCount_ = 0;
    lineCount_ = 0;
    enableFrames(true);
    enableOutlines(true);
    return true;
}

// Clears no pixels: it draws what is pending and applies the view again. The actual clearing
// happens in beginFrame.
bool DirectXRenderer::clearScreen()
{
    flushQuads();
    applyView();
    return true;
}

// A fixed space of 1024 x 768 units with the origin at the top left, whatever the game's size.
// Unlike setProjection it does not tell the base class, so the projection stored there stays the
// earlier one.
bool DirectXRenderer::setDefaultProjection()
{
    flushQuads();
    if (device_ == nullptr)
        return true;
    D3DXMATRIX projection, world, view;
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, 1024.0f, 768.0f, 0.0f, 0.0f, 1.0f);
    D3DXMatrixTranslation(&world, 0.5f, 0.5f, 0.0f);
    D3DXMatrixIdentity(&view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetTransform(D3DTS_VIEW, &view);
    return true;
}

void DirectXRenderer::setProjection(const Vector4d& projection)
{
    // Pending quads were placed for the old projection.
    if (quadCount_ > 0)
        flushQuadsImp();
    // Stored before the device is tested, so the base class knows the projection even while there
    // is no device.
    RendererBase::setProjection(projection);
    if (device_ == nullptr)
        return;
    const double cx = projection.x_, cy = projection.y_, w = projection.w_, h = projection.h_;
    D3DXMATRIX matrix, world, view;
    // Centre and size become edges: (512, 384, 1024, 768) gives left 0, right 1024, bottom 768,
    // top 0. Bottom being the larger number makes y grow downwards.
    D3DXMatrixOrthoOffCenterLH(&matrix, static_cast<float>(cx - w / 2), static_cast<float>(cx + w / 2),
                               static_cast<float>(cy + h / 2), static_cast<float>(cy - h / 2), 0.0f, 1.0f);
    D3DXMatrixTranslation(&world, 0.5f, 0.5f, 0.0f);
    D3DXMatrixIdentity(&view);
    device_->SetTransform(D3DTS_PROJECTION, &matrix);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetTransform(D3DTS_VIEW, &view);
}

void DirectXRenderer::setViewport(const Vector4d& viewport)
{
    if (quadCount_ > 0)
        flushQuadsImp();
    RendererBase::setViewport(viewport);
    if (device_ == nullptr)
        return;
    // Direct3D wants unsigned whole pixels. Fractions are cut off, negative, infinite and NaN
    // values become 0, and the upper limit keeps the cast in range. A centre of 100 with a width
    // of 300 has its left edge at -50, which becomes 0.
    const auto whole = [](double value) {
        return value > 0.0 && std::isfinite(value) ? static_cast<DWORD>(std::min(value, 4294967295.0)) : 0u;
    };
    const D3DVIEWPORT9 area{whole(viewport.x_ - viewport.w_ / 2),
                            whole(viewport.y_ - viewport.h_ / 2),
                            whole(viewport.w_),
                            whole(viewport.h_),
                            0.0f,
                            1.0f};
    device_->SetViewport(&area);
}

// Pending quads must go out before EndScene. The line batch is not drawn here: flushLines has to
// run earlier in the frame, since beginFrame empties that batch undrawn.
bool DirectXRenderer::endFrame()
{
    unbindTexture();
    flushQuadsImp();
    if (device_ == nullptr)
        return false;
    device_->EndScene();
    const HRESULT result = device_->Present(nullptr, nullptr, nullptr, nullptr);
    // Loss is an ordinary event, for instance when the player switches away from full screen, so
    // it is only noted for recoverDevice. Other failures end the game.
    if (result == D3DERR_DEVICELOST)
        deviceState_ = DEVICE_LOST;
    else if (FAILED(result))
        endGame(EXIT_PRESENT_FAILED);
    return true;
}

// --- quads ---

void DirectXRenderer::createBuffers()
{
    if (device_ == nullptr)
        return;
    // Makes a repeated call harmless: the old buffers are released before their pointers are
    // overwritten.
    destroyBuffers();
    // The managed pool lets Direct3D restore the buffers after a reset by itself. Results are not
    // tested: a buffer that was not made stays null, and upload refuses it.
    const auto make = [this](std::size_t bytes, DWORD fvf, IDirect3DVertexBuffer9*& buffer) {
        device_->CreateVertexBuffer(static_cast<UINT>(bytes), D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &buffer,
                                    nullptr);
    };
    // Six vertices a quad, as two triangles without an index buffer.
    make(6 * sizeof(TexturedVertex) * QUAD_CAPACITY, TEXTURED_FVF, quadBuffer_);
    make(6 * sizeof(LensVertex), LENS_FVF, lensBuffer_);
    make(6 * sizeof(PlainVertex), PLAIN_FVF, plainBuffer_);
    // Room for four edges of two ends for each quad of a full batch. flushLines uploads up to 2 x
    // LINE_CAPACITY vertices, so LINE_CAPACITY must not exceed 4 x QUAD_CAPACITY.
    make(8 * sizeof(PlainVertex) * QUAD_CAPACITY, PLAIN_FVF, lineBuffer_);
}

void DirectXRenderer::destroyBuffers()
{
    releaseAndClear(quadBuffer_);
    releaseAndClear(lensBuffer_);
    releaseAndClear(plainBuffer_);
    releaseAndClear(lineBuffer_);
}

void DirectXRenderer::discardQuads() { quadCount_ = 0; }

// Draws the batch with whatever texture is bound, which is why bindTexture calls it before
// switching. Three quads make 18 vertices and 6 triangles.
void DirectXRenderer::flushQuadsImp()
{
    if (quadCount_ > 0 && device_ != nullptr &&
        upload(quadBuffer_, quads_.data(), quadCount_ * 6 * sizeof(TexturedVertex))) {
        device_->SetFVF(TEXTURED_FVF);
        device_->SetStreamSource(0, quadBuffer_, 0, sizeof(TexturedVertex));
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * quadCount_);
    }
    // Emptied even if nothing could be drawn. Otherwise a full batch would stay full without a
    // device, and the next quad would be written past the end of the array.
    quadCount_ = 0;
}

// quadCapacity_ can only lower the limit, because the array holds QUAD_CAPACITY quads however high
// it is set. At 0, each quad is drawn before the next one is queued.
void DirectXRenderer::makeRoomForQuad()
{
    // A full batch is drawn and a new one begins: the batch never ends the game and never
    // grows past its array.
    if (quadCount_ >= std::min(quadCapacity_, QUAD_CAPACITY))
        flushQuadsImp();
}

// Binds the texture ahead of drawQuadImp, which relies on it: that method takes the texel size
// from boundTexture_, and the later flush draws with it.
void DirectXRenderer::preDrawQuadImp(const Texture& texture)
{
    makeRoomForQuad();
    enableTexturing(1);
    bindTexture(texture, 0);
}

void DirectXRenderer::drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                  const Texture& texture)
{
    makeRoomForQuad();
    // Without a texture the quad skips the batch, whose vertices all carry texture coordinates,
    // and is drawn at once from a buffer of its own.
    if (texture.d3dTexture_ == nullptr) {
        drawPlainTriangles({plainVertex(c4, colourOf(c4)), plainVertex(c1, colourOf(c1)), plainVertex(c2, colourOf(c2)),
                            plainVertex(c4, colourOf(c4)), plainVertex(c2, colourOf(c2)),
                            plainVertex(c3, colourOf(c3))});
        return;
    }
    // Texture coordinates move half a texel inwards, so that filtering at the quad's edges
    // never reaches the texels beyond the picture.
    const float h = boundTexture_.deviceWidth_ > 0 ? 0.5f / static_cast<float>(boundTexture_.deviceWidth_) : 0.0f;
    const float k = boundTexture_.deviceHeight_ > 0 ? 0.5f / static_cast<float>(boundTexture_.deviceHeight_) : 0.0f;
    // The signs show the corners: c1 bottom left, c2 top left, c3 top right, c4 bottom right, with
    // v growing downwards. For a texture 256 wide, h is 0.5 / 256 = 0.00195, so u runs from
    // 0.00195 to 0.99805, the centres of the first and last texels.
    const TexturedVertex v1{c1.x_, c1.y_, Z, colourOf(c1), c1.u_ + h, c1.v_ - k};
    const TexturedVertex v2{c2.x_, c2.y_, Z, colourOf(c2), c2.u_ + h, c2.v_ + k};
    const TexturedVertex v3{c3.x_, c3.y_, Z, colourOf(c3), c3.u_ - h, c3.v_ + k};
    const TexturedVertex v4{c4.x_, c4.y_, Z, colourOf(c4), c4.u_ - h, c4.v_ - k};
    TexturedVertex* out = quads_.data() + 6 * static_cast<std::size_t>(quadCount_);
    // Triangles 4-1-2 and 4-2-3 share the diagonal from c4 to c2. Their winding does not matter,
    // as culling is off.
    out[0] = v4;
    out[1] = v1;
    out[2] = v2;
    out[3] = v4;
    out[4] = v2;
    out[5] = v3;
    ++quadCount_;
}

// Leaves the vertex format and stream source changed. That is harmless because each drawing method
// here sets both again before it draws.
void DirectXRenderer::drawPlainTriangles(const std::array<PlainVertex, 6>& vertices)
{
    if (device_ == nullptr || !upload(plainBuffer_, vertices.data(), sizeof vertices))
        return;
    device_->SetFVF(PLAIN_FVF);
    device_->SetStreamSource(0, plainBuffer_, 0, sizeof(PlainVertex));
    // Untextured means untextured: the texture kept bound for pending quads would otherwise
    // tint the quad with its first texel.
    if (boundTexture_.d3dTexture_ != nullptr)
        device_->SetTexture(0, nullptr);
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    if (boundTexture_.d3dTexture_ != nullptr)
        device_->SetTexture(0, boundTexture_.d3dTexture_);
}

void DirectXRenderer::bindTexture(const Texture& texture, std::uint32_t /*stage*/)
{
    // The same texture again keeps the batch growing; this is what lets many quads go out in one
    // call.
    if (texture.d3dTexture_ == boundTexture_.d3dTexture_)
        return;
    if (texture.d3dTexture_ == nullptr) {
        unbindTexture();
        return;
    }
    // The pending quads belong to the old texture, so they must be drawn before the new one is
    // set.
    if (quadCount_ > 0)
        flushQuadsImp();
    // The whole record is kept, not just the pointer, as drawQuadImp needs the device size for its
    // half texel.
    boundTexture_ = texture;
    if (device_ != nullptr)
        device_->SetTexture(0, texture.d3dTexture_);
}

void DirectXRenderer::unbindTexture()
{
    if (quadCount_ > 0)
        flushQuadsImp();
    boundTexture_ = Texture();
    if (device_ != nullptr)
        device_->SetTexture(0, nullptr);
}

// --- lines ---

void DirectXRenderer::appendSegment(float x1, float y1, float x2, float y2, D3DCOLOR colour)
{
    // A full line batch is drawn and a new one begins.
    if (lineCount_ >= LINE_CAPACITY)
        flushLines();
    // Segment n takes vertices 2n and 2n + 1. The segments wait apart from the quads, so they
    // appear when flushLines runs and not in calling order with the quads.
    PlainVertex* out = lines_.data() + 2 * static_cast<std::size_t>(lineCount_);
    out[0] = PlainVertex{x1, y1, Z, colour};
    out[1] = PlainVertex{x2, y2, Z, colour};
    ++lineCount_;
}

// Both ends move by half the width along x and y alike, and four segments join the points. From
// (0, 0) to (10, 0) with width 2, the corners are (1, 1), (11, 1), (9, -1) and (-1, -1). The band
// is outlined, not filled.
void DirectXRenderer::drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a)
{
    // The outline of the band around the line.
    const float d = width / 2.0f;
    const D3DCOLOR colour = packColour(r, g, b, a);
    appendSegment(x1 + d, y1 + d, x2 + d, y2 + d, colour);
    appendSegment(x2 + d, y2 + d, x2 - d, y2 - d, colour);
    appendSegment(x2 - d, y2 - d, x1 - d, y1 - d, colour);
    appendSegment(x1 - d, y1 - d, x1 + d, y1 + d, colour);
}

void DirectXRenderer::drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                    const Texture& /*texture*/)
{
    const RGBQUAD& c = style_.frameColor;
    // Divided down to fractions because packColour guesses the scale from the values: a byte
    // colour of (1, 1, 1) passed as it is would be taken for white. A byte of 128 comes back as
    // 128.
    const D3DCOLOR colour = packColour(c.r_ / 255.0f, c.g_ / 255.0f, c.b_ / 255.0f, c.a_ / 255.0f);
    appendSegment(c1.x_, c1.y_, c2.x_, c2.y_, colour);
    appendSegment(c2.x_, c2.y_, c3.x_, c3.y_, colour);
    appendSegment(c3.x_, c3.y_, c4.x_, c4.y_, colour);
    appendSegment(c4.x_, c4.y_, c1.x_, c1.y_, colour);
}

bool DirectXRenderer::flushLines()
{
    if (lineCount_ == 0)
        return true;
    // Quads queued so far are drawn first, so the lines lie on top of them. Unbinding the texture
    // then keeps it from tinting the line colours.
    flushQuads();
    unbindTexture();
    if (device_ != nullptr && upload(lineBuffer_, lines_.data(), lineCount_ * 2 * sizeof(PlainVertex))) {
        device_->SetFVF(PLAIN_FVF);
        device_->SetStreamSource(0, lineBuffer_, 0, sizeof(PlainVertex));
        device_->DrawPrimitive(D3DPT_LINELIST, 0, lineCount_);
    }
    // Emptied whether or not the lines were drawn, since appendSegment relies on a flush to make
    // room.
    lineCount_ = 0;
    return true;
}

// --- blending ---

void DirectXRenderer::enableDefaultBlending() { enableBlending(1, 2); }

// Accepts a single pair, 1 and 2, which stands for source alpha over inverse source alpha; other
// values end the process. If that blending is already on, it returns early and the quad batch is
// not broken up.
void DirectXRenderer::enableBlending(std::uint32_t sourceMode, std::uint32_t destinationMode)
{
    if (sourceMode != 1)
        fatal(CODE_RENDERER, "enableBlending", 537);
    if (destinationMode != 2)
        fatal(CODE_RENDERER, "enableBlending", 548);
    if (blending_ && srcBlend_ == D3DBLEND_SRCALPHA && destBlend_ == D3DBLEND_INVSRCALPHA)
        return;
    flushQuadsImp();
    srcBlend_ = D3DBLEND_SRCALPHA;
    destBlend_ = D3DBLEND_INVSRCALPHA;
    blending_ = true;
    if (device_ == nullptr)
        return;
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRS_SRCBLEND, srcBlend_);
    device_->SetRenderState(D3DRS_DESTBLEND, destBlend_);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void DirectXRenderer::disableBlending()
{
    if (!blending_)
        return;
    // The pending quads were queued to be blended.
    flushQuadsImp();
    blending_ = false;
    // With blending off the device ignores these factors. They match no pair that enableBlending
    // looks for, so turning it on again really sets the states.
    srcBlend_ = D3DBLEND_ZERO;
    destBlend_ = D3DBLEND_ZERO;
    if (device_ == nullptr)
        return;
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Only the mixing stops. The alpha test is left as it is, so texels it rejects are still not
    // drawn.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device_->SetRenderState(D3DRS_SRCBLEND, srcBlend_);
    device_->SetRenderState(D3DRS_DESTBLEND, destBlend_);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

// --- stencil masks ---

void DirectXRenderer::setStencil(DWORD func, DWORD mask, DWORD operation)
{
    if (device_ == nullptr)
        return;
    device_->SetRenderState(D3DRS_STENCILENABLE, 1);
    device_->SetRenderState(D3DRS_STENCILFUNC, func);
    // Direct3D compares (reference & mask) with (stencil & mask). With the reference at 0, the
    // outcome depends on the function and the mask alone.
    device_->SetRenderState(D3DRS_STENCILREF, 0);
    device_->SetRenderState(D3DRS_STENCILMASK, mask);
    // The same operation for all three outcomes, so the count changes, or stays, no matter how the
    // tests end.
    device_->SetRenderState(D3DRS_STENCILFAIL, operation);
    device_->SetRenderState(D3DRS_STENCILPASS, operation);
    device_->SetRenderState(D3DRS_STENCILZFAIL, operation);
}

// Mask methods are called in order: beginMask, the mask's shapes, if wanted beginMaskSubtract with
// more shapes, applyMask, the pictures to be masked, endMask. The alpha test comes before the
// stencil, so texels it rejects are not counted into the mask.
void DirectXRenderer::beginMask()
{
    flushQuads();
    // Nothing passes, so nothing is coloured, and every covered pixel counts one up.
    setStencil(D3DCMP_NEVER, 0, D3DSTENCILOP_INCR);
}

// Counts covered pixels down again: one that the mask raised to 1 returns to 0, and applyMask then
// leaves it out.
void DirectXRenderer::beginMaskSubtract()
{
    flushQuads();
    setStencil(D3DCMP_NEVER, 0, D3DSTENCILOP_DECR);
}

// Odd counts pass: a pixel covered once holds 1 and is drawn, one covered twice holds 2, whose
// lowest bit is 0, and is not. KEEP preserves the mask, so several pictures can be drawn through
// it.
void DirectXRenderer::applyMask()
{
    flushQuads();
    // Drawn only where the mask's lowest bit is set.
    setStencil(D3DCMP_NOTEQUAL, 1, D3DSTENCILOP_KEEP);
}

void DirectXRenderer::endMask()
{
    // The masked quads still waiting need the stencil test, so they are drawn before it is
    // switched off.
    flushQuads();
    if (device_ == nullptr)
        return;
    device_->SetRenderState(D3DRS_STENCILENABLE, 0);
    // Back to zero, so that the next mask does not count on from this one. The clearing covers the
    // current viewport.
    device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

// --- alpha test ---

void DirectXRenderer::enableAlphaTest(float threshold)
{
    if (device_ == nullptr)
        return;
    if (quadCount_ > 0)
        flushQuadsImp();
    // Below 1 the threshold is a fraction of full alpha.
    const float reference = threshold < 1.0f ? threshold * 255.0f : threshold;
    // A threshold of 0.5 becomes 127.5 and is cut to 127; 200 stays 200, 300 becomes 255, and
    // negative values and NaN become 0. Exactly 1 is already on the byte scale and means 1, not
    // full alpha.
    const DWORD ref = reference > 0.0f ? static_cast<DWORD>(std::min(reference, 255.0f)) : 0u;
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // Pixels equal to the reference pass too, unlike under the default state, so a reference of 0
    // lets everything through.
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHAREF, ref);
}

void DirectXRenderer::disableAlphaTest()
{
    if (device_ == nullptr)
        return;
    if (quadCount_ > 0)
        flushQuadsImp();
    // Fully transparent pixels now pass as well, which shows in masks: they are counted in the
    // stencil. The next setDefaultStates turns the test on again.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHAREF, 1);
}

// --- the lens ---

void DirectXRenderer::beginLens()
{
    // Quads still waiting must be drawn before stage 1 is switched on, or the lens would darken
    // them as well. The lens calls belong together: beginLens, drawLensQuad, endLens.
    flushQuads();
    if (device_ == nullptr)
        return;
    IDirect3DDevice9& d = *device_;
    // Stage 0: the object's texture times the vertex colour.
    d.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Stage 1: that times the lens texture, read with the second coordinate pair.
    d.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    // CURRENT is the result of stage 0, so the outcome is picture x vertex colour x lens: 0.8 x 1
    // x 0.5 gives 0.4. A white lens texel changes nothing, a black one gives black.
    d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    d.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    d.SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    d.SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d.SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d.SetTexture(0, boundTexture_.d3dTexture_);
}

// Draws nothing yet. It stores the quad's positions, colours and lens coordinates in lens_ and
// binds the lens texture to stage 1; endLens completes the vertices and draws them.
void DirectXRenderer::drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                   const Texture& lens, std::uint32_t /*stage*/)
{
    // The corner's own u and v go to the second pair, which stage 1 reads. The first pair gets the
    // full 0 to 1 range, which endLens replaces with the picture's coordinates.
    const auto corner = [](const Vertex& c, float u0, float v0) {
        return LensVertex{c.x_, c.y_, Z, colourOf(c), u0, v0, c.u_, c.v_};
    };
    const LensVertex v1 = corner(c1, 0.0f, 1.0f);
    const LensVertex v2 = corner(c2, 0.0f, 0.0f);
    const LensVertex v3 = corner(c3, 1.0f, 0.0f);
    const LensVertex v4 = corner(c4, 1.0f, 1.0f);
    lens_ = {v4, v1, v2, v4, v2, v3};
    if (device_ != nullptr)
        device_->SetTexture(1, lens.d3dTexture_);
}

void DirectXRenderer::endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4)
{
    // Has to match the order in which drawLensQuad filled lens_, or the picture's coordinates land
    // on the wrong corners. Only u and v are taken from these corners; positions and colours stay
    // those of the lens quad.
    const Vertex* order[6] = {&c4, &c1, &c2, &c4, &c2, &c3};
    for (int n = 0; n < 6; ++n) {
        lens_[n].u0 = order[n]->u_;
        lens_[n].v0 = order[n]->v_;
    }
    if (device_ != nullptr && upload(lensBuffer_, lens_.data(), sizeof lens_)) {
        device_->SetFVF(LENS_FVF);
        device_->SetStreamSource(0, lensBuffer_, 0, sizeof(LensVertex));
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    }
    flushQuads();
    // Switches stage 1 off again, so later quads are drawn without the lens. It also puts blending
    // and the alpha test back to the defaults, whatever they were before beginLens.
    setDefaultStates();
}

// --- coordinates ---

IntPoint DirectXRenderer::screenToWindow(IntPoint point)
{
    const ScreenMode& m = deviceMode_;
    // With a size still at 0 the scaling is skipped and only the offset counts; windowToScreen has
    // the same test, where it also prevents a division by zero. For a game of 1024 x 768 shown at
    // 1280 x 960 with offset (160, 0), the point (512, 384) scales by 1.25 to (640, 480) and lands
    // at (800, 480).
    if (m.gameWidth != 0 && m.gameHeight != 0 && m.scaledWidth != 0 && m.scaledHeight != 0) {
        const float sx = static_cast<float>(m.scaledWidth) / static_cast<float>(m.gameWidth);
        const float sy = static_cast<float>(m.scaledHeight) / static_cast<float>(m.gameHeight);
        point.x = static_cast<std::int32_t>(static_cast<float>(point.x) * sx);
        point.y = static_cast<std::int32_t>(static_cast<float>(point.y) * sy);
    }
    return IntPoint{point.x + m.offsetX, point.y + m.offsetY};
}

IntPoint DirectXRenderer::windowToScreen(IntPoint point)
{
    const ScreenMode& m = deviceMode_;
    // The reverse of screenToWindow, so the offset goes first and the scale after it: (800, 480)
    // becomes (640, 480) and then (512, 384). Both directions cut fractions off, so a round trip
    // can be a unit short.
    IntPoint game{point.x - m.offsetX, point.y - m.offsetY};
    if (m.gameWidth != 0 && m.gameHeight != 0 && m.scaledWidth != 0 && m.scaledHeight != 0) {
        const float sx = static_cast<float>(m.scaledWidth) / static_cast<float>(m.gameWidth);
        const float sy = static_cast<float>(m.scaledHeight) / static_cast<float>(m.gameHeight);
        game.x = static_cast<std::int32_t>(static_cast<float>(game.x) / sx);
        game.y = static_cast<std::int32_t>(static_cast<float>(game.y) / sy);
    }
    // The lower bound is 1, not 0.
    game.x = std::max(1, std::min(game.x, m.gameWidth - 1));
    // The maximum is applied last, so a game size of 0, whose upper bound is -1, still gives 1.
    // With a height of 768 the result runs from 1 to 767.
    game.y = std::max(1, std::min(game.y, m.gameHeight - 1));

    // In full screen the drawn cursor must not wander into the letterbox bars: a point in the
    // bars puts the system pointer back at the picture's edge. A point inside the picture
    // leaves the pointer alone: an event read late (after a long frame) carries where the
    // pointer was, and moving it there would undo the player's move since. The system's own
    // pointer goes where the player takes it.
    if (isFullScreen() && RendererHost::current().drawsItsOwnPointer()) {
        // With an offset of 160 and a scaled width of 1280, x is held within 160 and 1440: a
        // pointer at 100 is put back to 160. The point returned does not depend on this, as it was
        // limited above.
        const int x = std::clamp(point.x, m.offsetX, m.offsetX + m.scaledWidth);
        const int y = std::clamp(point.y, m.offsetY, m.offsetY + m.scaledHeight);
        if (x != point.x || y != point.y)
            platform::warpPointer(std::clamp(x, 0, 65535), std::clamp(y, 0, 65535));
    }
    return game;
}

} // namespace vantor
