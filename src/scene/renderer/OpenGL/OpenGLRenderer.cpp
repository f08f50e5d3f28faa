#include "scene/renderer/OpenGL/OpenGLRenderer.h"

// GLEW must come before anything that includes the OpenGL headers.
#include <GL/glew.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/renderer/OpenGL/OpenGLRendererDetail.h"

namespace vantor {

using namespace opengl;

namespace {

constexpr std::uint64_t EXIT_CRITICAL = 42;
// The window (and with it the device) cannot be made.
constexpr std::uint64_t VIDEO_MODE_FAILED = 0x81000000;
// Box2D's shape, joint, pair and centre-of-mass bits: everything but bounding boxes.
constexpr std::uint32_t PHYSICS_DEBUG_FLAGS = 0x1B;

constexpr std::size_t QUAD_VERTICES = 6;
// A quad is drawn as the triangles (1, 4, 3) and (3, 2, 1) of its corners.
constexpr int QUAD_CORNER_ORDER[QUAD_VERTICES] = {0, 3, 2, 2, 1, 0};

// The batches live in client memory, shared by the process (there is one context).
float quadPositions[OpenGLRenderer::MAX_QUADS * QUAD_VERTICES * 2];
float quadColours[OpenGLRenderer::MAX_QUADS * QUAD_VERTICES * 4];
float quadTexCoords[OpenGLRenderer::MAX_QUADS * QUAD_VERTICES * 2];
float linePositions[OpenGLRenderer::MAX_LINE_SEGMENTS * 2 * 2];
float lineColours[OpenGLRenderer::MAX_LINE_SEGMENTS * 2 * 4];

constexpr const char* ENTRY_POINT_NAMES[OpenGLRenderer::ENTRY_POINT_COUNT] = {
    "glBindBuffer",        "glBufferData",         "glBufferSubData",    "glDeleteBuffers",
    "glGenBuffers",        "glMapBuffer",          "glUnmapBuffer",      "glBindBufferARB",
    "glBufferDataARB",     "glBufferSubDataARB",   "glDeleteBuffersARB", "glGenBuffersARB",
    "glMapBufferARB",      "glUnmapBufferARB",     "glGenVertexArrays",  "glBindVertexArray",
};

// Stores the entry point when the driver has it; a missing one leaves the slot as it was.
template <class Function>
bool lookUp(Function& slot, const char* name)
{
    void* address = SDL_GL_GetProcAddress(name);
    if (address != nullptr)
        slot = reinterpret_cast<Function>(address);
    return address != nullptr;
}

// A vertex's colour for OpenGL: components above 1 mean the colour is on the 0 to 255
// scale (as scene objects give it), which the Direct3D renderer accepts too.
void writeVertexColour(const Vertex& corner, float* out)
{
    const float scale = corner.r_ > 1.0f || corner.g_ > 1.0f || corner.b_ > 1.0f ? 1.0f / 255.0f : 1.0f;
    out[0] = corner.r_ * scale;
    out[1] = corner.g_ * scale;
    out[2] = corner.b_ * scale;
    out[3] = corner.a_;
}

} // namespace

namespace opengl {

LogRecord bareRecord(std::uint64_t code) { return LogRecord(std::string(), code, std::string(), std::string(), 0); }

[[noreturn]] void critical(const std::string& text)
{
    std::cout << "CRITICAL ERROR: " << text << std::endl;
    platform::exitProcess(EXIT_CRITICAL);
}

void setTextureParameters(GLint filter, GLint wrap)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace opengl

OpenGLRenderer::~OpenGLRenderer()
{
    // The context may already be gone at process exit: nothing is freed on it here.
    stop();
}

void OpenGLRenderer::init() { lookUpEntryPoints(); }

void OpenGLRenderer::lookUpEntryPoints()
{
    // SDL can look entry points up only once an OpenGL window exists (before SDL video
    // starts the lookup itself would crash); the lookup runs again when the context is
    // there. The ARB names go into the same pointers as the core ones.
    if (!hasContext()) {
        entryPointFound_.fill(false);
        return;
    }
    for (std::size_t pass = 0; pass < 2; ++pass) {
        const std::size_t first = pass * 7;
        entryPointFound_[first + 0] = lookUp(__glewBindBuffer, ENTRY_POINT_NAMES[first + 0]);
        entryPointFound_[first + 1] = lookUp(__glewBufferData, ENTRY_POINT_NAMES[first + 1]);
        entryPointFound_[first + 2] = lookUp(__glewBufferSubData, ENTRY_POINT_NAMES[first + 2]);
        entryPointFound_[first + 3] = lookUp(__glewDeleteBuffers, ENTRY_POINT_NAMES[first + 3]);
        entryPointFound_[first + 4] = lookUp(__glewGenBuffers, ENTRY_POINT_NAMES[first + 4]);
        entryPointFound_[first + 5] = lookUp(__glewMapBuffer, ENTRY_POINT_NAMES[first + 5]);
        entryPointFound_[first + 6] = lookUp(__glewUnmapBuffer, ENTRY_POINT_NAMES[first + 6]);
    }
    entryPointFound_[14] = lookUp(__glewGenVertexArrays, ENTRY_POINT_NAMES[14]);
    entryPointFound_[15] = lookUp(__glewBindVertexArray, ENTRY_POINT_NAMES[15]);
    lookUp(__glewClientActiveTexture, "glClientActiveTexture");
}

void OpenGLRenderer::reportEntryPoints(std::ostream& out) const
{
    for (std::size_t i = 0; i < ENTRY_POINT_COUNT; ++i)
        out << ENTRY_POINT_NAMES[i] << (entryPointFound_[i] ? " found!" : " is not found") << "\n";
}

bool OpenGLRenderer::hasBufferObjects() const
{
    return __glewBindBuffer != nullptr && __glewBufferData != nullptr && __glewBufferSubData != nullptr &&
           __glewDeleteBuffers != nullptr && __glewGenBuffers != nullptr && __glewMapBuffer != nullptr &&
           __glewUnmapBuffer != nullptr;
}

bool OpenGLRenderer::hasContext()
{
    const SDL_Surface* screen = SDL_GetVideoSurface();
    return screen != nullptr && (screen->flags & SDL_OPENGL) != 0;
}

// ---------------------------------------------------------------------------------------
// Life cycle and window

void OpenGLRenderer::start()
{
    // A live context is brought in line with the flags that start puts back.
    if (hasContext()) {
        if (snapshotTexture_ != 0)
            glDeleteTextures(1, &snapshotTexture_);
        resetDrawingState();
    }
    snapshotTexture_ = 0;
    RendererBase::start();
    texturingOn_ = false;
    textureMode_ = 0;
    blendSource_ = 0;
    blendDestination_ = 0;
    blendingOn_ = false;
    lineCount_ = 0;
    lensTexture_ = 0;
}

void OpenGLRenderer::resetDrawingState()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTexture_ = Texture();
    glDisable(GL_TEXTURE_2D);
    texturingOn_ = false;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    blendSource_ = 0;
    blendDestination_ = 0;
    blendingOn_ = false;
    glDisable(GL_STENCIL_TEST);
}

bool OpenGLRenderer::openWindow(const ScreenMode& mode)
{
    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_HWACCEL | SDL_HWPALETTE;
    if (mode.fullScreen)
        flags |= SDL_FULLSCREEN | SDL_NOFRAME;
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    SDL_WM_SetCaption("Vantor", nullptr);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);

    // The window has the game's size in full screen too: SDL changes the display mode.
    surface_ = SDL_SetVideoMode(mode.gameWidth, mode.gameHeight, mode.colorDepth, flags);
    if (surface_ == nullptr) {
        VLOG(VIDEO_MODE_FAILED, FILE_CONST, "vantor::OpenGLRenderer::initScreen")
            << writeLogPrefix(VIDEO_MODE_FAILED) << " can not set the OpenGL video mode " << mode.gameWidth << "x"
            << mode.gameHeight << (mode.fullScreen ? " full screen: " : " in a window: ") << SDL_GetError()
            << logEnd;
        return false;
    }
    // GLEW and the extension entry points need the context, which exists only now.
    const GLenum glew = glewInit();
    if (glew != GLEW_OK)
        bareRecord(LOG_VERBOSE) << "Warning: GLEW could not be initialised: "
                                << reinterpret_cast<const char*>(glewGetErrorString(glew)) << logEnd;
    lookUpEntryPoints();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, mode.gameWidth, mode.gameHeight);
    if (mode.fullScreen)
        SDL_ShowCursor(SDL_DISABLE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.375f, 0.375f, 0.0f);

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    glShadeModel(GL_FLAT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Pixel blocks handed to the renderer are tightly packed (3-byte rows of any width).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    resetDrawingState();
    return true;
}

void OpenGLRenderer::initScreen(const ScreenMode& mode)
{
    requestedMode_ = mode;
    deviceMode_ = mode;
    const bool opened = openWindow(mode);

    const double width = mode.gameWidth;
    const double height = mode.gameHeight;
    initView(Vector4d(width / 2.0, height / 2.0, width, height));
    // The window is the game's size: the viewport is all of it.
    setViewport(Vector4d(width / 2.0, height / 2.0, width, height));
    SetFlags(getConfigString("physics_debug", "") == "true" ? PHYSICS_DEBUG_FLAGS : 0);
    if (!opened)
        return; // no frame is drawn: the device stays not ready

    requestedMode_.windowHandle = getWindowHandle();
    deviceMode_.windowHandle = requestedMode_.windowHandle;
    bareRecord(LOG_DEBUG) << "Renderer inits particle manager, screen is " << static_cast<const void*>(surface_)
                          << logEnd;
    // The scene manager's inputs and physics world and the GUI manager are set up here
    // once they are part of the engine.
    deviceState_ = DEVICE_READY;
}

void OpenGLRenderer::resetDevice()
{
    if (!hasContext()) {
        // No window yet: initScreen will open one with the mode asked for.
        RendererBase::resetDevice();
        return;
    }
    // Everything made in the old context is given up while it still exists: SDL may
    // re-create the context with the window.
    deviceState_ = DEVICE_NOT_READY;
    releaseResources();
    glDeleteTextures(1, &snapshotTexture_);
    snapshotTexture_ = 0;
    snapshot_ = Texture();
    quadCount_ = 0;
    lineCount_ = 0;

    ScreenMode opened = requestedMode_;
    if (!openWindow(opened)) {
        // SDL refused the new mode: the game goes on in the one it had.
        opened = deviceMode_;
        if (!openWindow(opened))
            return;
    }
    opened.windowHandle = getWindowHandle();
    requestedMode_ = opened;
    deviceMode_ = opened;
    restoreResources();
    deviceState_ = DEVICE_READY;
}

// ---------------------------------------------------------------------------------------
// Frames

void OpenGLRenderer::setProjection(const Vector4d& projection)
{
    // What is pending was meant for the old projection.
    flushQuadsImp();
    flushLines();
    RendererBase::setProjection(projection);
    const double left = projection.x_ - projection.w_ / 2.0;
    const double right = projection.x_ + projection.w_ / 2.0;
    const double bottom = projection.y_ + projection.h_ / 2.0;
    const double top = projection.y_ - projection.h_ / 2.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -10.0, 10.0);
    bareRecord(LOG_DEBUG) << "glOrtho set " << left << ", " << right << ", " << bottom << ", " << top << logEnd;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool OpenGLRenderer::setDefaultProjection()
{
    flushQuadsImp();
    flushLines();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1024.0, 768.0, 0.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

bool OpenGLRenderer::beginFrame()
{
    enableFrames(true);
    enableOutlines(true);
    quadCount_ = 0;
    lineCount_ = 0;
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    return true;
}

bool OpenGLRenderer::clearScreen()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyView();
    unbindTexture();
    return true;
}

bool OpenGLRenderer::endFrame()
{
    unbindTexture();
    flushQuadsImp();
    flushLines();
    SDL_GL_SwapBuffers();
    return true;
}

// ---------------------------------------------------------------------------------------
// Quads

std::uint32_t OpenGLRenderer::batchLimit() const
{
    return quadCapacity_ > 0 && quadCapacity_ <= MAX_QUADS ? quadCapacity_ : MAX_QUADS;
}

void OpenGLRenderer::preDrawQuadImp(const Texture& texture)
{
    enableTexturing(1);
    bindTexture(texture, 0);
}

void OpenGLRenderer::drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                 const Texture&)
{
    if (quadCount_ >= batchLimit())
        flushQuadsImp();
    const Vertex* corners[4] = {&c1, &c2, &c3, &c4};
    std::size_t vertex = static_cast<std::size_t>(quadCount_) * QUAD_VERTICES;
    for (int corner : QUAD_CORNER_ORDER) {
        const Vertex& c = *corners[corner];
        float* position = quadPositions + vertex * 2;
        position[0] = c.x_;
        position[1] = c.y_;
        writeVertexColour(c, quadColours + vertex * 4);
        float* texel = quadTexCoords + vertex * 2;
        texel[0] = c.u_;
        texel[1] = c.v_;
        ++vertex;
    }
}

void OpenGLRenderer::postDrawQuadImp(const Texture&) { ++quadCount_; }

void OpenGLRenderer::flushQuadsImp()
{
    if (quadCount_ == 0)
        return;
    // The pointers are set at the draw: the line batch shares the client-array state.
    const bool textured = boundTexture_.glId_ != 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quadPositions);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, quadColours);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, quadTexCoords);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadCount_ * QUAD_VERTICES));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (textured)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    quadCount_ = 0;
}

void OpenGLRenderer::bindTexture(const Texture& texture, std::uint32_t)
{
    if (texture.glId_ == boundTexture_.glId_)
        return;
    flushQuadsImp();
    glBindTexture(GL_TEXTURE_2D, texture.glId_);
    boundTexture_ = texture;
}

void OpenGLRenderer::unbindTexture()
{
    if (boundTexture_.glId_ != 0) {
        flushQuadsImp();
        boundTexture_.glId_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OpenGLRenderer::enableTexturing(std::uint32_t enable)
{
    if (enable != 1 || texturingOn_)
        return;
    glEnable(GL_TEXTURE_2D);
    texturingOn_ = true;
}

void OpenGLRenderer::disableTexturing()
{
    if (!texturingOn_)
        return;
    unbindTexture();
    glDisable(GL_TEXTURE_2D);
    texturingOn_ = false;
}

void OpenGLRenderer::setTextureMode(std::uint32_t mode)
{
    if (mode != 1)
        critical("unsupported texture mode " + std::to_string(mode));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    textureMode_ = mode;
}

// ---------------------------------------------------------------------------------------
// Blending, alpha test and stencil masks

void OpenGLRenderer::enableBlending(std::uint32_t sourceMode, std::uint32_t destinationMode)
{
    if (sourceMode != 1)
        critical("source blending " + std::to_string(sourceMode) + " not supported");
    if (destinationMode != 2)
        critical("destination blending " + std::to_string(destinationMode) + " not supported");
    flushQuadsImp();
    blendSource_ = GL_SRC_ALPHA;
    blendDestination_ = GL_ONE_MINUS_SRC_ALPHA;
    blendingOn_ = true;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void OpenGLRenderer::disableBlending()
{
    if (blendSource_ == 0 && blendDestination_ == 0 && !blendingOn_)
        return;
    flushQuadsImp();
    blendSource_ = 0;
    blendDestination_ = 0;
    glDisable(GL_BLEND);
    blendingOn_ = false;
}

void OpenGLRenderer::enableAlphaTest(float threshold)
{
    flushQuads();
    // Below 1 the threshold is a fraction of 255.
    const float reference = std::clamp(threshold < 1.0f ? std::trunc(threshold * 255.0f) : std::trunc(threshold),
                                       0.0f, 255.0f);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, reference / 255.0f);
}

void OpenGLRenderer::disableAlphaTest()
{
    flushQuads();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
}

void OpenGLRenderer::beginMask()
{
    flushQuads();
    glClearStencil(0);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 0, 0);
    glStencilOp(GL_INCR, GL_INCR, GL_INCR);
}

void OpenGLRenderer::beginMaskSubtract()
{
    flushQuads();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 0, 0);
    glStencilOp(GL_DECR, GL_DECR, GL_DECR);
}

void OpenGLRenderer::applyMask()
{
    flushQuads();
    // Inside the mask is wherever anything was added: quads that overlap in the mask add
    // up to more than 1 there.
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void OpenGLRenderer::endMask()
{
    flushQuads();
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
}

// ---------------------------------------------------------------------------------------
// Lines

void OpenGLRenderer::addLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (lineCount_ >= MAX_LINE_SEGMENTS)
        flushLines();
    const std::size_t vertex = static_cast<std::size_t>(lineCount_) * 2;
    float* position = linePositions + vertex * 2;
    position[0] = x1;
    position[1] = y1;
    position[2] = x2;
    position[3] = y2;
    float* colour = lineColours + vertex * 4;
    for (int end = 0; end < 2; ++end) {
        colour[end * 4 + 0] = r;
        colour[end * 4 + 1] = g;
        colour[end * 4 + 2] = b;
        colour[end * 4 + 3] = a;
    }
    ++lineCount_;
}

void OpenGLRenderer::drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                              float a)
{
    const float h = width / 2.0f;
    const float corners[4][2] = {{x1 + h, y1 + h}, {x2 + h, y2 + h}, {x2 - h, y2 - h}, {x1 - h, y1 - h}};
    for (int i = 0; i < 4; ++i) {
        const float* from = corners[i];
        const float* to = corners[(i + 1) % 4];
        addLineSegment(from[0], from[1], to[0], to[1], r, g, b, a);
    }
}

void OpenGLRenderer::drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                   const Texture&)
{
    const RGBQUAD& colour = style_.frameColor;
    const float r = colour.r_ / 255.0f;
    const float g = colour.g_ / 255.0f;
    const float b = colour.b_ / 255.0f;
    const float a = colour.a_ / 255.0f;
    const Vertex* corners[4] = {&c1, &c2, &c3, &c4};
    for (int i = 0; i < 4; ++i) {
        const Vertex& from = *corners[i];
        const Vertex& to = *corners[(i + 1) % 4];
        addLineSegment(from.x_, from.y_, to.x_, to.y_, r, g, b, a);
    }
}

bool OpenGLRenderer::flushLines()
{
    if (lineCount_ == 0)
        return true;
    flushQuads();
    unbindTexture();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, linePositions);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, lineColours);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineCount_ * 2));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    lineCount_ = 0;
    return true;
}

// ---------------------------------------------------------------------------------------
// The lens

void OpenGLRenderer::beginLens()
{
    flushQuads();
    lensTexture_ = 0;
}

void OpenGLRenderer::drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                  const Texture& lens, std::uint32_t)
{
    lensCorners_ = {c1, c2, c3, c4};
    lensTexture_ = lens.glId_;
}

void OpenGLRenderer::endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4)
{
    // The object's texture (bound before beginLens) with the object's texels on unit 0,
    // the lens texture with the lens texels on unit 1; both modulate the vertex colour.
    flushQuads();
    enableTexturing(1);
    const bool twoUnits = lensTexture_ != 0 && __glewActiveTexture != nullptr && __glewMultiTexCoord2f != nullptr;
    if (twoUnits) {
        glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, lensTexture_);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        setTextureParameters(GL_LINEAR, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);
    }
    const Vertex* object[4] = {&c1, &c2, &c3, &c4};
    float colour[4];
    glBegin(GL_TRIANGLES);
    for (int corner : QUAD_CORNER_ORDER) {
        const Vertex& lens = lensCorners_[static_cast<std::size_t>(corner)];
        const Vertex& own = *object[corner];
        writeVertexColour(lens, colour);
        glColor4fv(colour);
        if (twoUnits) {
            glMultiTexCoord2f(GL_TEXTURE0, own.u_, own.v_);
            glMultiTexCoord2f(GL_TEXTURE1, lens.u_, lens.v_);
        } else {
            glTexCoord2f(own.u_, own.v_);
        }
        glVertex2f(lens.x_, lens.y_);
    }
    glEnd();
    if (twoUnits) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
    }
    lensTexture_ = 0;
}

} // namespace vantor
