/*
 * Checks how a renderer's shared base logic turns drawing, life-cycle and screen requests into
 * calls on the overridable device hooks, with no real device or window. A recording renderer logs
 * each hook call by name, with its values, corners, texture and the number of quads pending at
 * that moment; a test sets some state, makes one request and compares the log with the expected
 * sequence. Highlight requests live in a style that the next quad consumes, so several tests draw
 * a second quad or read the style back afterwards. Most tests build a fresh renderer per case,
 * because style, batch and log would otherwise carry over.
 */
#include "scene/renderer/RendererBase.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/renderer/ImageManager.h"
#include "support/RecordingRenderer.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

using test::RecordingRenderer;
using Names = std::vector<std::string>;

// A textured object of 30 x 30 game units at (10, 20), corners in the order scene objects
// give them: bottom-left, top-left, top-right, bottom-right (y grows downwards).
struct DoorQuad {
    // The alpha of 0.5 marks the object's own quads: the flat outline quads take their alpha from
    // a highlight colour instead, 128 / 255 or 1 in the outline tests.
    Vertex c1{10.0f, 50.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    Vertex c2{10.0f, 20.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    Vertex c3{40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    Vertex c4{40.0f, 50.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    Texture texture;

    // The path identifies the texture in the recorded calls; the outline tests compare it to see
    // which quads were drawn with the object's own image.
    DoorQuad()
    {
        texture.path_ = "/textures/door.png";
        texture.width_ = 30;
        texture.height_ = 30;
    }
    void drawOn(RendererBase& renderer) const { renderer.drawQuad(c1, c2, c3, c4, texture); }
};

// A plain quad is only queued, so no flushQuadsImp appears here.
const Names PLAIN_QUAD = {"preDrawQuadImp", "drawQuadImp", "postDrawQuadImp"};

// The two stencil passes of an outline, as a device sees them.
const Names OUTLINE = {
    "flushQuadsImp", "enableAlphaTest", "beginMask",
    "preDrawQuadImp", "drawQuadImp", "postDrawQuadImp", // silhouette into the mask
    "applyMask",
    "preDrawQuadImp", "drawQuadImp", "postDrawQuadImp", // tinted with the fill colour
    "endMask", "flushQuadsImp",
    "enableAlphaTest", "beginMask",
    "preDrawQuadImp", "drawQuadImp", "postDrawQuadImp", // grown opaque silhouette
    "beginMaskSubtract",
    "preDrawQuadImp", "drawQuadImp", "postDrawQuadImp", // minus the silhouette: a ring
    "applyMask", "disableAlphaTest",
    "preDrawQuadImp", "drawQuadImp", "postDrawQuadImp", // the ring in the outline colour
    "endMask", "flushQuadsImp",
};

// Joins the parts in order; an empty part adds nothing. The list holds copies, so a caller may
// assign the result to one of the vectors it passed in.
Names concat(std::initializer_list<Names> parts)
{
    Names all;
    for (const Names& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Compares the position alone, so that quads sharing corners but differing in colour or texture
// can use it.
void expectPosition(const Vertex& v, float x, float y)
{
    EXPECT_FLOAT_EQ(v.x_, x);
    EXPECT_FLOAT_EQ(v.y_, y);
}

// Vertex channels run from 0 to 1 and RGBQUAD channels from 0 to 255, hence the division: a
// channel of 51 must arrive as 0.2.
void expectColour(const Vertex& v, const RGBQUAD& colour)
{
    EXPECT_FLOAT_EQ(v.r_, colour.r_ / 255.0f);
    EXPECT_FLOAT_EQ(v.g_, colour.g_ / 255.0f);
    EXPECT_FLOAT_EQ(v.b_, colour.b_ / 255.0f);
    EXPECT_FLOAT_EQ(v.a_, colour.a_ / 255.0f);
}

// Each row sets the requests and the two switches, draws one quad and names what must be drawn. A
// request is used up by that quad even when its switch is off and nothing extra is drawn;
// otherwise it would show up on a later, unrelated quad.
TEST(RendererBaseDrawQuad, RequestsLastForExactlyOneQuad)
{
    const struct {
        const char* name;
        bool plainDraw, frameRequested, outlineRequested, framesEnabled, outlinesEnabled;
        bool drawsQuad, drawsOutline, drawsFrame, resetsStyle;
    } cases[] = {
        {"plain", true, false, false, true, true, true, false, false, false},
        {"frame", true, true, false, true, true, true, false, true, true},
        {"frame while frames are off", true, true, false, false, true, true, false, false, true},
        {"plain draw suppressed", false, false, false, true, true, false, false, false, true},
        {"outline while outlines are off", true, false, true, true, false, true, false, false, true},
        {"outline only", false, false, true, true, true, false, true, false, true},
        {"everything", true, true, true, true, true, true, true, true, true},
    };
    // Differs from the default highlight colour, so a colour that was put back can be told from
    // one that was kept.
    const RGBQUAD red(255.0f, 0.0f, 0.0f, 255.0f);
    const DoorQuad door;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRenderer renderer;
        renderer.enableFrames(c.framesEnabled);
        renderer.enableOutlines(c.outlinesEnabled);
        renderer.setFillColor(red);
        renderer.setFrameColor(red);
        renderer.setPlainDraw(c.plainDraw);
        renderer.requestFrame(c.frameRequested);
        renderer.requestOutline(c.outlineRequested);

        door.drawOn(renderer);

        // Built in drawing order: the object, then its outline, then its frame. In the
        // "everything" row the frame therefore comes last, on top of both.
        Names expected;
        if (c.drawsQuad)
            expected = PLAIN_QUAD;
        if (c.drawsOutline)
            expected = concat({expected, OUTLINE});
        if (c.drawsFrame)
            expected.push_back("drawQuadFrame");
        EXPECT_EQ(renderer.callNames(), expected);

        // The requests are back at their defaults in every row. The colours go back only if
        // something was requested or the plain draw was suppressed: in the "plain" row they stay
        // red.
        const HighlightStyle& style = renderer.getStyle();
        EXPECT_TRUE(style.plainDraw);
        EXPECT_FALSE(style.frameRequested);
        EXPECT_FALSE(style.outlineRequested);
        EXPECT_EQ(style.fillColor, c.resetsStyle ? style.defaultFillColor : red);
        EXPECT_EQ(style.frameColor, c.resetsStyle ? style.defaultFrameColor : red);
        // The switches are settings, not requests, so a quad leaves them as they were.
        EXPECT_EQ(style.framesEnabled, c.framesEnabled);
        EXPECT_EQ(style.outlinesEnabled, c.outlinesEnabled);

        // The next quad that asks for nothing is drawn plainly.
        renderer.clearCalls();
        door.drawOn(renderer);
        EXPECT_EQ(renderer.callNames(), PLAIN_QUAD);
    }
}

// The current values equal the defaults from the start, so the reset after a highlighted quad
// brings a style back to its initial state. Both switches start off: a highlight needs its switch
// as well as a request.
TEST(RendererBaseDrawQuad, DefaultStyleIsTheTranslucentBlueHighlight)
{
    const HighlightStyle style;
    const RGBQUAD blue("0x0000FFAA");
    for (const RGBQUAD& colour : {style.frameColor, style.defaultFrameColor, style.outlineColor,
                                  style.defaultOutlineColor, style.fillColor, style.defaultFillColor})
        EXPECT_EQ(colour, blue);
    EXPECT_FLOAT_EQ(style.outlineWidth, 3.0f);
    EXPECT_FLOAT_EQ(style.defaultOutlineWidth, 3.0f);
    EXPECT_TRUE(style.plainDraw);
    EXPECT_FALSE(style.framesEnabled || style.outlinesEnabled || style.frameRequested || style.outlineRequested);
}

class RendererBaseOutline : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This threshold must come back as the value of the first enableAlphaTest call of an
        // outline.
        configuration_["alpha_threshold"] = "128";
        renderer_.enableOutlines(true);
        renderer_.setFillColor(fill_);
        renderer_.setOutlineColor(ring_);
    }

    RecordingRenderer renderer_;
    DoorQuad door_;
    // The two colours differ from each other and from the corners' white, so a quad painted in the
    // wrong one is caught.
    const RGBQUAD fill_{255.0f, 0.0f, 0.0f, 128.0f};
    const RGBQUAD ring_{0.0f, 255.0f, 51.0f, 255.0f};
};

TEST_F(RendererBaseOutline, TwoStencilPassesPaintTheSilhouetteThenTheRing)
{
    // Without the plain draw, the recorded quads are those of the outline alone, which fixes their
    // indices: 0 silhouette, 1 tint, 2 grown silhouette, 3 subtracted silhouette, 4 ring.
    renderer_.setPlainDraw(false);
    renderer_.requestOutline(true);
    door_.drawOn(renderer_);

    // Asserted rather than expected, since the checks below index into the recorded calls.
    ASSERT_EQ(renderer_.callNames(), OUTLINE);

    // First pass keeps the texels of the hit-mask threshold, the second only opaque ones.
    const auto alphaTests = renderer_.callsNamed("enableAlphaTest");
    ASSERT_EQ(alphaTests.size(), 2u);
    EXPECT_EQ(alphaTests[0].values, std::vector<double>{128.0});
    EXPECT_EQ(alphaTests[1].values, std::vector<double>{255.0});

    const auto quads = renderer_.callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 5u);
    // In the order drawQuad takes them, so index i means the same corner here and in a recorded
    // quad.
    const Vertex* own[] = {&door_.c1, &door_.c2, &door_.c3, &door_.c4};

    // The silhouette and the subtracted silhouette: the object's own textured quad.
    for (std::size_t q : {0u, 3u}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(quads[q].texturePath, door_.texture.path_);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(quads[q].corners[i], *own[i]);
    }

    // The tint: untextured, same corners, every corner in the fill colour.
    EXPECT_FALSE(quads[1].textured);
    for (int i = 0; i < 4; ++i) {
        expectPosition(quads[1].corners[i], own[i]->x_, own[i]->y_);
        expectColour(quads[1].corners[i], fill_);
    }

    // The grown silhouette (textured) and the ring (untextured, outline colour): each corner
    // moved outwards by the outline width.
    const float grown[4][2] = {{7.0f, 53.0f}, {7.0f, 17.0f}, {43.0f, 17.0f}, {43.0f, 53.0f}};
    EXPECT_EQ(quads[2].texturePath, door_.texture.path_);
    EXPECT_FALSE(quads[4].textured);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // With the default width of 3, the left edge goes from 10 to 7, the right from 40 to 43,
        // the top from 20 to 17 and the bottom from 50 to 53.
        expectPosition(quads[2].corners[i], grown[i][0], grown[i][1]);
        // Texture coordinates stay as they were, so the same image is stretched from 30 to 36
        // units a side instead of showing more of the texture.
        EXPECT_FLOAT_EQ(quads[2].corners[i].u_, own[i]->u_);
        EXPECT_FLOAT_EQ(quads[2].corners[i].a_, own[i]->a_);
        expectPosition(quads[4].corners[i], grown[i][0], grown[i][1]);
        expectColour(quads[4].corners[i], ring_);
    }

    // The colours were for this quad only.
    EXPECT_EQ(renderer_.getStyle().fillColor, renderer_.getStyle().defaultFillColor);
    EXPECT_EQ(renderer_.getStyle().outlineColor, renderer_.getStyle().defaultOutlineColor);
}

// The batch must be drawn before a mask begins: quads still waiting would otherwise be drawn under
// the mask's stencil state.
TEST_F(RendererBaseOutline, PendingQuadsNeverMixWithMaskedDrawing)
{
    const DoorQuad other;
    other.drawOn(renderer_);
    other.drawOn(renderer_);
    ASSERT_EQ(renderer_.pendingQuads(), 2u);

    // The plain draw stays on here, so the object's own quad joins the two waiting ones and has to
    // be flushed with them before the first mask.
    renderer_.requestOutline(true);
    door_.drawOn(renderer_);

    for (const auto& call : renderer_.callsNamed("beginMask"))
        EXPECT_EQ(call.pendingQuads, 0u);
    // An outline ends with a flush, so its last quad does not wait in the batch either.
    EXPECT_EQ(renderer_.pendingQuads(), 0u);
    // The two earlier quads, the object itself and the five outline quads were all drawn.
    EXPECT_EQ(renderer_.flushedQuads(), 8u);
}

TEST_F(RendererBaseOutline, WidthFollowsTheStyle)
{
    // A renderer of its own, with default colours, as only the corners matter here.
    RecordingRenderer renderer;
    renderer.enableOutlines(true);
    renderer.setPlainDraw(false);
    renderer.requestOutline(true);
    // A gameplay object may widen its ring for one quad; the width is then reset.
    renderer.style().outlineWidth = 5.0f;
    door_.drawOn(renderer);
    // The ring is the last quad of an outline. Widened by 5, its bottom-left corner goes from (10,
    // 50) to (5, 55) and its top-right from (40, 20) to (45, 15).
    const auto ring = renderer.callsNamed("drawQuadImp").back();
    expectPosition(ring.corners[0], 5.0f, 55.0f);
    expectPosition(ring.corners[2], 45.0f, 15.0f);
    EXPECT_FLOAT_EQ(renderer.getStyle().outlineWidth, 3.0f);
}

// Two quads with the same texture share one batch, and nothing is drawn until the flush.
TEST(RendererBaseBatch, FlushQuadsDrawsThePendingBatch)
{
    RecordingRenderer renderer;
    const DoorQuad door;
    door.drawOn(renderer);
    door.drawOn(renderer);
    EXPECT_EQ(renderer.pendingQuads(), 2u);
    EXPECT_TRUE(renderer.flushQuads());
    EXPECT_EQ(renderer.pendingQuads(), 0u);
    EXPECT_EQ(renderer.flushedQuads(), 2u);
}

TEST(RendererBaseLifecycle, StartPutsTheSharedStateBack)
{
    RecordingRenderer renderer;
    EXPECT_EQ(renderer.quadCapacity(), 0u);
    // Upsets the state first, so the checks below show what start() resets and not merely what a
    // new renderer holds.
    renderer.dirtyStartState();
    renderer.start();
    EXPECT_FALSE(renderer.isSnapshotEnabled());
    EXPECT_EQ(renderer.boundTexture().getHandle(), 0u);
    EXPECT_TRUE(renderer.boundTexture().path_.empty());
    EXPECT_EQ(renderer.snapshotTexture().getHandle(), 0u);
    EXPECT_TRUE(renderer.snapshotTexture().path_.empty());
    EXPECT_EQ(renderer.snapshotPixels(), nullptr);
    EXPECT_EQ(renderer.pendingQuads(), 0u);
    // The capacity was 0 before start(), which is what sets the batch size.
    EXPECT_EQ(renderer.quadCapacity(), 8192u);
    EXPECT_EQ(renderer.getSurface(), nullptr);
    // Starting does not bring a device up; the state stays "not ready" until that happens.
    EXPECT_EQ(renderer.getDeviceState(), DEVICE_NOT_READY);
}

// A ready device must not be touched; in any other state each check makes exactly one recovery
// attempt, and the result is the state found after it.
TEST(RendererBaseLifecycle, CheckDeviceRecoversOnlyADeviceThatIsNotReady)
{
    const struct {
        const char* name;
        std::uint32_t state;
        int recoveredState; // what recoverDevice leaves; -1: RendererBase's own
        bool ready;
    } cases[] = {
        {"ready", DEVICE_READY, -1, true},
        {"not ready, recovers", DEVICE_NOT_READY, DEVICE_READY, true},
        {"lost, recovers", DEVICE_LOST, DEVICE_READY, true},
        {"lost, stays lost", DEVICE_LOST, DEVICE_LOST, false},
        {"not ready, no device", DEVICE_NOT_READY, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRenderer renderer;
        renderer.setDeviceState(c.state);
        // With -1 no callback is installed and the state stays as it was. Capturing the row by
        // reference is fine, as the table outlives the renderer.
        if (c.recoveredState >= 0)
            renderer.onRecoverDevice = [&c](RecordingRenderer& r) { r.setDeviceState(c.recoveredState); };
        EXPECT_EQ(renderer.checkDevice(), c.ready);
        const auto attempts = renderer.callsNamed("recoverDevice").size();
        EXPECT_EQ(attempts, c.state == DEVICE_READY ? 0u : 1u);
        // A device that cannot be recovered is tried again on every frame.
        if (!c.ready) {
            EXPECT_FALSE(renderer.checkDevice());
            EXPECT_EQ(renderer.callsNamed("recoverDevice").size(), 2u);
        }
    }
}

TEST(RendererBaseLifecycle, ResourcesAreGivenUpAndRemadeInOrder)
{
    test::TempDir home;
    test::useUserDataFolder(home);
    RecordingRenderer renderer;
    Texture cached;
    cached.path_ = "/textures/door.png";
    cached.width_ = 30;
    cached.height_ = 30;
    // Put straight into the cache, so the test needs no image file.
    ImageManager::textures_[cached.path_] = {cached, 1};

    renderer.releaseResources();
    // The particle renderers go before the buffers, and restoring runs the other way round:
    // buffers first, then the particle renderers.
    EXPECT_EQ(renderer.callNames(), (Names{"releaseEffectsRenderers", "destroyBuffers"}));
    EXPECT_TRUE(ImageManager::textures_.empty()) << "the texture cache is emptied last";

    renderer.clearCalls();
    renderer.restoreResources();
    EXPECT_EQ(renderer.callNames(), (Names{"createBuffers", "restoreEffectsRenderers"}));
}

// The return value tells whether a switch was made. A request for the mode the device already has
// must neither reset the device nor leave a requested mode behind.
TEST(RendererBaseScreen, FullScreenSwitchResetsTheDeviceOnlyOnAChange)
{
    configuration_["screen_width"] = "800";
    configuration_["screen_height"] = "600";
    const struct {
        bool deviceFullScreen;
        bool wanted;
        bool switches;
    } cases[] = {
        {true, true, false},
        {false, false, false},
        {true, false, true},
        {false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deviceFullScreen << " -> " << c.wanted);
        RecordingRenderer renderer;
        ScreenMode device = ScreenMode::fit(800, 600, 32, c.deviceFullScreen, 0, 0);
        renderer.setDeviceMode(device);
        EXPECT_EQ(renderer.setFullScreen(c.wanted), c.switches);
        EXPECT_EQ(renderer.callsNamed("resetDevice").size(), c.switches ? 1u : 0u);
        if (!c.switches) {
            // Still the default-constructed mode: no request was stored.
            EXPECT_EQ(renderer.getRequestedMode(), ScreenMode());
            continue;
        }
        const ScreenMode& requested = renderer.getRequestedMode();
        EXPECT_EQ(requested.fullScreen, c.wanted);
        EXPECT_EQ(requested.gameWidth, 800);
        EXPECT_EQ(requested.gameHeight, 600);
        EXPECT_EQ(requested.colorDepth, 32);
        // No SDL window in this test: no handle, and no desktop to fill.
        EXPECT_EQ(requested.windowHandle, 0u);
        // With no desktop size to go by, the window falls back to the game's width.
        EXPECT_EQ(requested.windowWidth, 800);
        // The device mode changes only when a renderer sets its device up with the request.
        EXPECT_EQ(renderer.isFullScreen(), c.deviceFullScreen);
    }
}

// Of the four transitions only on to off releases anything; switching off twice must not release
// the snapshot again.
TEST(RendererBaseSnapshot, SwitchingOffGivesTheSnapshotUpOnce)
{
    const struct {
        bool from;
        bool to;
        std::size_t releases;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}, {true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        RecordingRenderer renderer;
        renderer.setSnapshotEnabled(c.from);
        // Drops what the first call recorded, so only the transition under test is counted.
        renderer.clearCalls();
        renderer.setSnapshotEnabled(c.to);
        EXPECT_EQ(renderer.callsNamed("releaseSnapshot").size(), c.releases);
        EXPECT_EQ(renderer.isSnapshotEnabled(), c.to);
    }
}

// A snapshot exists once a texture with a size and a handle is set, and it is handed back with
// that same handle.
TEST(RendererBaseSnapshot, SnapshotIsThereWhileTheRendererCanDrawIt)
{
    RecordingRenderer renderer;
    EXPECT_FALSE(renderer.hasSnapshot());
    Texture screen;
    screen.width_ = 1024;
    screen.height_ = 768;
    screen.glId_ = 5;
    renderer.setSnapshot(screen);
    EXPECT_TRUE(renderer.hasSnapshot());
    EXPECT_EQ(renderer.getSnapshot().getHandle(), 5u);
}

TEST(RendererBaseEffects, EachParticleRendererIsRegisteredOnce)
{
    RecordingRenderer renderer;
    // The list is checked by pointer identity alone: these are addresses of plain ints, so adding
    // and removing must never dereference them.
    int a = 0, b = 0, never = 0;
    auto* first = reinterpret_cast<RendererEffectsBase*>(&a);
    auto* second = reinterpret_cast<RendererEffectsBase*>(&b);
    auto* stranger = reinterpret_cast<RendererEffectsBase*>(&never);

    renderer.addEffectsRenderer(first);
    renderer.addEffectsRenderer(second);
    renderer.addEffectsRenderer(first);
    using List = std::deque<RendererEffectsBase*>;
    // Adding the first one again neither duplicates it nor moves it to the end.
    EXPECT_EQ(renderer.getEffectsRenderers(), (List{first, second}));

    // Removing one that was never added leaves the list as it is.
    renderer.removeEffectsRenderer(stranger);
    EXPECT_EQ(renderer.getEffectsRenderers(), (List{first, second}));
    renderer.removeEffectsRenderer(first);
    // One removal is enough although it was added twice, because it was stored only once.
    EXPECT_EQ(renderer.getEffectsRenderers(), (List{second}));
}

} // namespace
} // namespace vantor
