// The software device as a Direct3D 9 device: loss and reset, resources, states,
// viewport, clearing, culling, refused calls and presenting into the SDL window.
#include "platform/d3d9/Direct3DDevice9.h"

#include <cstring>
#include <vector>

#include <SDL/SDL.h>

#include "platform/d3d9/SoftwareDeviceFixture.h"

namespace vantor {
namespace {

using platform::d3d9::DeviceCall;
using test::PlainVertex;
using test::TexVertex;

using SoftwareDevice = test::SoftwareDevice;

// Walks the device through its loss in order: lost (Present and Reset refused), ready to be reset,
// reset failed, reset done. TestCooperativeLevel is asked at each stop, since its answer tells a
// caller whether to wait, to reset or to draw.
TEST_F(SoftwareDevice, LostDeviceWaitsForResetAndKeepsItsTextures)
{
    // Four different texels, so that the draw at the end can tell whether the contents and their
    // order outlived the reset.
    IDirect3DTexture9* kept = texture(2, 2, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
    device_->SetTexture(0, kept);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);

    device_->loseDevice();
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // The new size differs from the fixture's on both axes, so the width, height and viewport
    // checks below prove that Reset took these parameters over.
    D3DPRESENT_PARAMETERS p = parameters(16, 8);
    EXPECT_EQ(device_->Reset(&p), D3DERR_DEVICELOST) << "no reset while the loss lasts";
    // Drawing is accepted and draws nothing.
    drawTriangles(quad(0, 0, 4, 4, 0xFFFFFFFF));
    // The pixel lies inside the white quad just drawn, so black means that the draw changed
    // nothing.
    EXPECT_EQ(at(1, 1), 0xFF000000u);

    device_->allowReset();
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The forced failure applies to one Reset only. The next call uses the same parameters and
    // succeeds.
    device_->failNext(DeviceCall::Reset, D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(device_->Reset(&p), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "a failed reset can be tried again";
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->width(), 16);
    EXPECT_EQ(device_->height(), 8);

    // States are back at their defaults and nothing is bound.
    DWORD value = 0;
    // Blending was switched on before the loss, so reading 0 shows that Reset put it back.
    // Lighting is checked as well because its default is 1, which a plain zeroing of the states
    // would get wrong.
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
    device_->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, 1u);
    // Starts as the old texture, so that GetTexture has to write nullptr for the check to hold.
    IDirect3DBaseTexture9* bound = kept;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    D3DVIEWPORT9 viewport{};
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 16u);
    EXPECT_EQ(viewport.Height, 8u);

    // The texture kept its texels and still draws.
    usePixelCoordinates(device_, 16, 8);
    // Reset dropped the binding, so the texture has to be bound again. The quad is 2 x 2 pixels
    // for 2 x 2 texels: pixel (0, 0) shows the first texel given and (1, 1) the last.
    device_->SetTexture(0, kept);
    drawTriangles(quad(0, 0, 2, 2, 0xFFFFFFFF));
    EXPECT_EQ(at(0, 0), 0xFF112233u);
    EXPECT_EQ(at(1, 1), 0xFFAABBCCu);
}

// Follows the reference counts: creation gives one, binding adds one, the caller's Release leaves
// the device's one, and unbinding drops that. The draw comes between the last two steps, when the
// device alone keeps the texture and the buffer alive.
TEST_F(SoftwareDevice, BoundResourcesStayAliveUntilUnbound)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    *static_cast<std::uint32_t*>(locked.pBits) = 0xFF00FF00;
    t->UnlockRect(0);
    IDirect3DVertexBuffer9* buffer = nullptr;
    // Six vertices are the two triangles of one quad, which is what the draw of two primitives
    // reads.
    ASSERT_EQ(device_->CreateVertexBuffer(6 * sizeof(TexVertex), 0, test::TEX_FVF, D3DPOOL_MANAGED, &buffer, nullptr),
              D3D_OK);
    void* bytes = nullptr;
    // Offset 0 and size 0 lock the whole buffer.
    ASSERT_EQ(buffer->Lock(0, 0, &bytes, 0), D3D_OK);
    const std::vector<TexVertex> vertices = quad(0, 0, 3, 3, 0xFFFFFFFF);
    std::memcpy(bytes, vertices.data(), 6 * sizeof(TexVertex));
    buffer->Unlock();

    device_->SetTexture(0, t);
    device_->SetStreamSource(0, buffer, 0, sizeof(TexVertex));
    // The caller lets go of both; the device's references keep them.
    EXPECT_EQ(t->Release(), 1u);
    // A returned count of 1 is the device's reference; 0 would mean that the buffer was freed
    // while still bound.
    EXPECT_EQ(buffer->Release(), 1u);
    device_->SetFVF(test::TEX_FVF);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // Pixel (2, 2) is the last one of the 3 x 3 quad, and its green can only come from the single
    // texel of the released texture.
    EXPECT_EQ(at(2, 2), 0xFF00FF00u);
    // Unbinding frees them (the sanitizer build reports a leak or a late use).
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0, 0);
}

// Each format's bytes are listed from the lowest address up. A8R8G8B8 is stored as blue, green,
// red, alpha, so 33 22 11 80 reads as 0x80112233. A8B8G8R8 has red first and needs 11 22 33 80 for
// the same colour. Formats without alpha read as opaque, even where the unused byte is 0.
TEST_F(SoftwareDevice, TextureFormatsAreSampledByTheirMemoryLayout)
{
    const struct {
        D3DFORMAT format;
        std::vector<std::uint8_t> bytes; // one texel as stored
        std::uint32_t sampled;
    } cases[] = {
        {D3DFMT_A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0x80112233},
        {D3DFMT_X8R8G8B8, {0x33, 0x22, 0x11, 0x00}, 0xFF112233},
        {D3DFMT_A8B8G8R8, {0x11, 0x22, 0x33, 0x80}, 0x80112233},
        {D3DFMT_R8G8B8, {0x33, 0x22, 0x11}, 0xFF112233},
    };
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(device_->CreateTexture(3, 2, 1, 0, c.format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        D3DSURFACE_DESC desc{};
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.format);
        D3DLOCKED_RECT locked{};
        // Covers only column 2 of row 1, the last texel of the 3 x 2 texture. The lock must return
        // the address of that texel, not of the first one, or the bytes would land elsewhere.
        const RECT lastTexel{2, 1, 3, 2};
        ASSERT_EQ(t->LockRect(0, &locked, &lastTexel, 0), D3D_OK);
        // The pitch describes a whole row even when a part is locked: at least 9 bytes for R8G8B8
        // and 12 for the four-byte formats.
        EXPECT_GE(locked.Pitch, int(3 * c.bytes.size()));
        std::memcpy(locked.pBits, c.bytes.data(), c.bytes.size());
        t->UnlockRect(0);
        // Index 1 * 3 + 2 = 5 is the texel written through the lock, by now converted to the
        // common 32-bit form.
        EXPECT_EQ(t->texels()[1 * 3 + 2], c.sampled);
        EXPECT_EQ(t->texels()[0], c.format == D3DFMT_A8R8G8B8 || c.format == D3DFMT_A8B8G8R8 ? 0u : 0xFF000000u)
            << "new texels are black, transparent where the format has alpha";
        t->Release();
    }
}

// Pairs most refusals with a similar call that is accepted, so that an error is tied to the one
// thing that is wrong. The order matters: the draw without a stream has to come before a buffer is
// bound.
TEST_F(SoftwareDevice, RefusesWhatItCannotDo)
{
    IDirect3DTexture9* t = nullptr;
    // Refused in turn for a width of zero, a depth format and a width beyond the limit. None of
    // the three may hand out a texture.
    EXPECT_EQ(device_->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_D24S8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateTexture(16384, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(t, nullptr);

    const std::vector<TexVertex> vertices = quad(0, 0, 4, 4, 0xFFFFFFFF);
    device_->SetFVF(test::TEX_FVF);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "no stream";
    // Triangle lists are drawn, strips are refused.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices.data(), sizeof(TexVertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), 16), D3DERR_INVALIDCALL)
        << "stride shorter than the vertex";

    IDirect3DVertexBuffer9* buffer = nullptr;
    // Room for five vertices: enough for one triangle, which reads three, but not for two, which
    // read six.
    ASSERT_EQ(device_->CreateVertexBuffer(5 * sizeof(TexVertex), 0, test::TEX_FVF, D3DPOOL_MANAGED, &buffer, nullptr),
              D3D_OK);
    device_->SetStreamSource(0, buffer, 0, sizeof(TexVertex));
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "reads past the buffer";
    void* bytes = nullptr;
    // Starting one vertex in and asking for five reaches a sixth, past the end of the buffer.
    EXPECT_EQ(buffer->Lock(sizeof(TexVertex), 5 * sizeof(TexVertex), &bytes, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(buffer->Lock(0, 0, &bytes, 0), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "buffer still locked";
    buffer->Unlock();
    // The same draw that was refused during the lock passes now, so the lock was the only
    // obstacle.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Unbinding first drops the device's reference, which leaves the Release below to give up the
    // last one.
    device_->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();

    // The width alone would fit; starting at 8 puts the right edge 8 pixels past the target.
    const D3DVIEWPORT9 tooWide{8, 0, WIDTH, 4, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL) << "no scene begun";
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    // Scenes do not nest. The refused second BeginScene leaves the first one open, which is why
    // the EndScene after it succeeds.
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
}

TEST_F(SoftwareDevice, ViewportPlacesAndClipsThePicture)
{
    // The projection's whole square lands on the viewport, and nothing outside it changes.
    const D3DVIEWPORT9 viewport{8, 4, 12, 10, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    D3DXMATRIX unit;
    D3DXMatrixIdentity(&unit);
    // With an identity projection the visible range is -1 to 1 on both axes, so the quad from -2
    // to 2 sticks out on every side and has to be clipped to the viewport.
    device_->SetTransform(D3DTS_PROJECTION, &unit);
    fill(0xFF000000);
    drawTriangles(quad(-2.0f, -2.0f, 2.0f, 2.0f, 0xFFFFFFFF));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // Start plus size gives the first pixel outside: 8 + 12 = 20 across and 4 + 10 = 14
            // down.
            const bool inside = x >= 8 && x < 20 && y >= 4 && y < 14;
            ASSERT_EQ(at(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(SoftwareDevice, ClearTouchesOnlyTheViewportAndTheGivenRectangles)
{
    fill(0xFF000000);
    const D3DVIEWPORT9 viewport{4, 4, 8, 8, 0.0f, 1.0f};
    device_->SetViewport(&viewport);
    const RECT rects[3] = {{0, 0, 6, 6}, {10, 10, 30, 30}, {20, 0, 30, 3}}; // the last one misses the viewport
    // The given colour has alpha 0 but reads back as 0xFFABCDEF, since the target is opaque.
    // Stencil and colour are cleared in one call and must obey the same rectangles.
    ASSERT_EQ(device_->Clear(3, rects, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0x00ABCDEF, 1.0f, 7), D3D_OK);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // Each rectangle is cut to the viewport, which spans 4 to 12 on both axes: 0 to 6
            // leaves 4 to 6, and 10 to 30 leaves 10 to 12.
            const bool cleared = (x >= 4 && x < 6 && y >= 4 && y < 6) || (x >= 10 && x < 12 && y >= 10 && y < 12);
            ASSERT_EQ(at(x, y), cleared ? 0xFFABCDEFu : 0xFF000000u) << x << "," << y;
            ASSERT_EQ(device_->stencilBuffer()[y * WIDTH + x], cleared ? 7 : 0) << x << "," << y;
        }
}

TEST_F(SoftwareDevice, StencilClearsReachEveryMarkOfEarlierDraws)
{
    // Draws count the stencil up under their quads; clears of parts and of the whole
    // stencil, to the value it had and to new ones, must each leave exactly what a plain
    // fill of the stencil would.
    struct Step {
        bool draw;
        RECT box; // the quad drawn, or the rectangle cleared ({0, 0, 0, 0}: everything)
        DWORD value = 0;
    };
    // The order sets up the delicate cases. The first two quads leave marks of 1 that the clear to
    // 0 has to remove. A part is then set to 5 and everything cleared to 0 again. After a clear to
    // 3, a quad makes 4 and another clear to 3 has to undo it, although the base value has not
    // changed. Two quads hanging over the edges follow, then clears to 3 and to 0.
    const Step steps[] = {
        {true, {2, 2, 6, 6}},      {true, {20, 10, 30, 20}},  {false, {0, 0, 0, 0}, 0}, {false, {8, 8, 12, 12}, 5},
        {false, {0, 0, 0, 0}, 0},  {false, {0, 0, 0, 0}, 3},  {true, {0, 0, 4, 4}},     {false, {0, 0, 0, 0}, 3},
        {true, {-10, -10, 5, 40}}, {true, {28, 20, 40, 30}}, {false, {0, 0, 0, 0}, 3}, {false, {0, 0, 0, 0}, 0},
    };
    device_->SetRenderState(D3DRS_STENCILENABLE, 1);
    device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    // Together with the ALWAYS comparison this adds one to the stencil for each pixel drawn.
    device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    std::vector<std::uint8_t> expected(WIDTH * HEIGHT, 0);
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        // A right edge of 0 stands for the whole buffer, so no other step in the table may use a
        // box that ends at 0.
        const bool whole = step.box.right == 0;
        if (step.draw) {
            drawTriangles(quad(float(step.box.left), float(step.box.top), float(step.box.right), float(step.box.bottom),
                               0xFFFFFFFF));
        } else {
            // A count of 0 with no rectangles clears the whole viewport, which here is the whole
            // target.
            ASSERT_EQ(device_->Clear(whole ? 0 : 1, whole ? nullptr : &step.box, D3DCLEAR_STENCIL, 0, 1.0f, step.value),
                      D3D_OK);
        }
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                // Boxes that reach outside the target need no cutting here, because the loops
                // visit only pixels that exist.
                const bool inside = whole || (x >= step.box.left && x < step.box.right && y >= step.box.top &&
                                              y < step.box.bottom);
                std::uint8_t& value = expected[y * WIDTH + x];
                if (inside)
                    value = step.draw ? static_cast<std::uint8_t>(value + 1) : static_cast<std::uint8_t>(step.value);
            }
        // The comparison runs after every step, so the trace names the first step that goes wrong
        // rather than a later one.
        ASSERT_EQ(std::vector<std::uint8_t>(device_->stencilBuffer(), device_->stencilBuffer() + WIDTH * HEIGHT),
                  expected);
    }
}

TEST_F(SoftwareDevice, CullModesDropOneWinding)
{
    // On the screen (y down) the first triangle turns clockwise, the second counter-clockwise.
    const std::vector<TexVertex> clockwise = {
        {0, 0, 0.5f, 0xFFFF0000, 0, 0}, {8, 0, 0.5f, 0xFFFF0000, 0, 0}, {0, 8, 0.5f, 0xFFFF0000, 0, 0}};
    // Same shape as the first triangle, but with the second and third corners swapped and moved 20
    // pixels right, so that the two never overlap.
    const std::vector<TexVertex> counter = {
        {20, 0, 0.5f, 0xFF0000FF, 0, 0}, {20, 8, 0.5f, 0xFF0000FF, 0, 0}, {28, 0, 0.5f, 0xFF0000FF, 0, 0}};
    const struct {
        DWORD cull;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cull);
        device_->SetRenderState(D3DRS_CULLMODE, c.cull);
        fill(0xFF000000);
        drawTriangles(clockwise);
        drawTriangles(counter);
        // Comparing truth values checks both ways: a triangle that should be dropped must be
        // missing, not merely one that should be drawn be there.
        EXPECT_EQ(at(1, 1) == 0xFFFF0000u, c.clockwiseDrawn);
        EXPECT_EQ(at(21, 1) == 0xFF0000FFu, c.counterDrawn);
    }
}

TEST_F(SoftwareDevice, LightingWithoutLightsKeepsOnlyTheVertexAlpha)
{
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    // Untextured: the texture stage takes the (lit) diffuse alpha.
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    // The reference is not set here and stays at its default of 0, so a pixel passes with an alpha
    // of at least 1.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    // Grey tells the two outcomes apart: a quad that is drawn turns black for want of light, one
    // that is dropped leaves the grey.
    fill(0xFF808080);
    drawTriangles(quad(0, 0, 2, 2, 0xFFFFFFFF));
    drawTriangles(quad(2, 0, 4, 2, 0x00FFFFFF));
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(2, 0), 0xFF808080u) << "alpha 0 still fails the alpha test";
}

TEST_F(SoftwareDevice, TextureMemoryShrinksWithLiveTextures)
{
    const UINT before = device_->GetAvailableTextureMem();
    IDirect3DTexture9* t = texture(256, 128, std::vector<std::uint32_t>(256 * 128));
    // Four bytes for each texel: 256 * 128 * 4 = 131072 bytes.
    EXPECT_EQ(device_->GetAvailableTextureMem(), before - 256 * 128 * 4);
    // The fixture keeps a list of textures to release. This one is taken off it first, because the
    // test releases it itself and a second release would be one too many.
    textures_.pop_back();
    t->Release();
    EXPECT_EQ(device_->GetAvailableTextureMem(), before);
}

TEST_F(SoftwareDevice, CreationNeedsAWindowAndCanBeMadeToFail)
{
    D3DPRESENT_PARAMETERS p = parameters(8, 8);
    p.hDeviceWindow = nullptr;
    IDirect3DDevice9* device = nullptr;
    // Both places for a window are empty here, the parameter structure and the focus window
    // argument.
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3DERR_INVALIDCALL);
    p = parameters(8, 8);
    d3d_->failNextCreateDevice(D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3DERR_NOTAVAILABLE);
    // Neither of the two failed calls may have stored a device.
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3D_OK) << "only the next one fails";
    EXPECT_EQ(p.BackBufferCount, 1u) << "the caller learns what the device chose";
    device->Release();
    // An SDK version other than the one expected yields no interface at all.
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION + 1), nullptr);
}

// Presenting needs SDL's video surface (the dummy driver in tests).
class SoftwareDeviceWindow : public SoftwareDevice {
protected:
    void SetUp() override
    {
        // SDL has to be running before a test sets a video mode. TearDown goes the other way
        // round: the devices are gone before SDL_Quit frees the window's surface.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SoftwareDevice::SetUp();
    }
    void TearDown() override
    {
        SoftwareDevice::TearDown();
        SDL_Quit();
    }
};

TEST_F(SoftwareDeviceWindow, PresentCopiesTheBackBufferIntoTheWindow)
{
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL) << "no window yet";
    // A depth of 32 bits lets the loop below read each window pixel as four bytes.
    SDL_Surface* window = SDL_SetVideoMode(WIDTH, HEIGHT, 32, SDL_SWSURFACE);
    ASSERT_NE(window, nullptr);
    fill(0xFF000000);
    drawTriangles(quad(4, 4, 8, 6, 0xFF3366CC));
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    // Presenting between BeginScene and EndScene is refused. The scene stays open, so it has to be
    // ended before the next attempt.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL) << "inside a scene";
    device_->EndScene();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The two refused calls are not counted, only the one that copied a picture.
    EXPECT_EQ(device_->stats().presents, 1u);
    const auto* pixels = static_cast<const std::uint8_t*>(window->pixels);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            Uint8 r, g, b;
            std::uint32_t value;
            // Rows are found through the pitch, which may be larger than WIDTH * 4. SDL_GetRGB
            // then takes the channels apart by the surface's own masks, so the test does not
            // depend on their order in memory.
            std::memcpy(&value, pixels + y * window->pitch + x * 4, 4);
            SDL_GetRGB(value, window->format, &r, &g, &b);
            ASSERT_EQ(0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b, at(x, y)) << x << "," << y;
        }
    // Makes sure that the quad was there to copy; two black pictures would match as well.
    EXPECT_EQ(at(5, 5), 0xFF3366CCu);

    device_->failNext(DeviceCall::Present, E_FAIL);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(SoftwareDeviceWindow, BackBufferOfNoSizeTakesTheWindowSize)
{
    ASSERT_NE(SDL_SetVideoMode(40, 30, 32, SDL_SWSURFACE), nullptr);
    // A size of 0 x 0 asks the device to take the window's size, so the video mode has to be set
    // before the device is created. The chosen size is also written back into the parameters.
    D3DPRESENT_PARAMETERS p = parameters(0, 0);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3D_OK);
    EXPECT_EQ(device->width(), 40);
    EXPECT_EQ(device->height(), 30);
    EXPECT_EQ(p.BackBufferWidth, 40u);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 40u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    device->Release();
}

} // namespace
} // namespace vantor
