// How a drawable object puts itself on the screen: the order of its layers, frames,
// effects and picture, the cross-fade between frames, the picture as a quad (or a grid of
// distorted cells) and the lens.

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/base/LowPerformance.h"
#include "scene/object/Blitable.h"
#include "scene/object/PointerView.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

// Corners in the renderer's order: left-bottom, left-top, right-top, right-bottom.
using Quad = std::array<Vertex, 4>;
constexpr int LB = 0;
constexpr int LT = 1;
constexpr int RT = 2;
constexpr int RB = 3;

// Caps on the grid effects' cells per direction. The leaning strips have no cap of their
// own; theirs only keeps the count inside what a 16-bit object size can need.
constexpr int GRID_CAP = 50;
constexpr int LEAN_STRIP_CAP = 65535 / 3;

// How many cells of `cell` pixels fit into `length`, at most `cap`; 0 when not one does.
int cellCount(double length, double cell, int cap)
{
    const double count = length / cell;
    if (!(count >= 1.0))
        return 0;
    return static_cast<int>(std::min(count, static_cast<double>(cap)));
}

// Cell (col, row) of a grid laid over the quad: the cells share the texel rectangle and
// the screen quad evenly, from the left-top corner; the top edge follows the left-top
// corner's y on the left and the right-top corner's y on the right. A strip (one column)
// takes its left and right x from the quad's own corners.
Quad gridCell(const Quad& q, int col, int row, int cols, int rows, bool strip)
{
    const float cw = (q[RB].x_ - q[LB].x_) / static_cast<float>(cols);
    const float ch = (q[LB].y_ - q[LT].y_) / static_cast<float>(rows);
    const float tw = (q[RT].u_ - q[LT].u_) / static_cast<float>(cols);
    const float th = (q[LB].v_ - q[LT].v_) / static_cast<float>(rows);
    const float left = q[LT].x_ + static_cast<float>(col) * cw;
    const float right = left + cw;
    const float topLeft = q[LT].y_ + static_cast<float>(row) * ch;
    const float topRight = q[RT].y_ + static_cast<float>(row) * ch;
    const float u0 = q[LT].u_ + static_cast<float>(col) * tw;
    const float v0 = q[LT].v_ + static_cast<float>(row) * th;
    const Vertex& c = q[LB];
    Quad cell;
    cell[LB] = Vertex(strip ? q[LB].x_ : left, topLeft + ch, u0, v0 + th, c.r_, c.g_, c.b_, c.a_);
    cell[LT] = Vertex(strip ? q[LT].x_ : left, topLeft, u0, v0, c.r_, c.g_, c.b_, c.a_);
    cell[RT] = Vertex(strip ? q[RT].x_ : right, topRight, u0 + tw, v0, c.r_, c.g_, c.b_, c.a_);
    cell[RB] = Vertex(strip ? q[RB].x_ : right, topRight + ch, u0 + tw, v0 + th, c.r_, c.g_, c.b_, c.a_);
    return cell;
}

void submit(RendererBase& renderer, const Quad& q, const Texture& texture)
{
    renderer.drawQuad(q[LB], q[LT], q[RT], q[RB], texture);
}

// The picture as cells shaken apart: every cell shifts by 15 q in x and y, the x sign
// flipping per column, the y sign per cell.
void drawShaken(RendererBase& renderer, const Quad& q, const Texture& texture, double w, double h, float progress)
{
    const int cols = cellCount(w, 3.0, GRID_CAP);
    const int rows = cellCount(h, 3.0, GRID_CAP);
    if (cols == 0 || rows == 0)
        return;
    float sc = 1.0f;
    float sr = 1.0f;
    for (int col = 0; col < cols; ++col) {
        for (int row = 0; row < rows; ++row) {
            Quad cell = gridCell(q, col, row, cols, rows, false);
            for (Vertex& v : cell) {
                v.x_ += 15.0f * progress * sc;
                v.y_ += 15.0f * progress * sr;
            }
            submit(renderer, cell, texture);
            sr = -sr;
        }
        sc = -sc;
    }
}

// Horizontal strips whose bottom edge moves right and top edge left by 3 q, alternating.
void drawStrips(RendererBase& renderer, const Quad& q, const Texture& texture, double h, float progress)
{
    const int rows = cellCount(h, 3.0, GRID_CAP);
    float s = 1.0f;
    for (int row = 0; row < rows; ++row) {
        Quad cell = gridCell(q, 0, row, 1, rows, true);
        const float shift = 3.0f * progress * s;
        cell[LB].x_ += shift;
        cell[RB].x_ += shift;
        cell[LT].x_ -= shift;
        cell[RT].x_ -= shift;
        submit(renderer, cell, texture);
        s = -s;
    }
}

// A checkerboard of cells growing and shrinking by 8 q on every side.
void drawChecker(RendererBase& renderer, const Quad& q, const Texture& texture, double w, double h, float progress)
{
    const int cols = cellCount(w, 5.0, GRID_CAP);
    const int rows = cellCount(h, 5.0, GRID_CAP);
    if (cols == 0 || rows == 0)
        return;
    float sc = 1.0f;
    for (int col = 0; col < cols; ++col) {
        float sr = 1.0f;
        for (int row = 0; row < rows; ++row) {
            Quad cell = gridCell(q, col, row, cols, rows, false);
            const float d = 8.0f * progress * sc * sr;
            cell[LB].x_ -= d;
            cell[LT].x_ -= d;
            cell[RT].x_ += d;
            cell[RB].x_ += d;
            cell[LT].y_ -= d;
            cell[RT].y_ -= d;
            cell[LB].y_ += d;
            cell[RB].y_ += d;
            submit(renderer, cell, texture);
            sr = -sr;
        }
        sc = -sc;
    }
}

// Strips whose left ends move down and right ends up by 10 q: the picture leans.
void drawLeaning(RendererBase& renderer, const Quad& q, const Texture& texture, double h, float progress)
{
    const int rows = cellCount(h, 3.0, LEAN_STRIP_CAP);
    for (int row = 0; row < rows; ++row) {
        Quad cell = gridCell(q, 0, row, 1, rows, true);
        cell[LB].y_ += 10.0f * progress;
        cell[LT].y_ += 10.0f * progress;
        cell[RT].y_ -= 10.0f * progress;
        cell[RB].y_ -= 10.0f * progress;
        submit(renderer, cell, texture);
    }
}

// The corners of a w x h box centred on (x, y), with the texel rectangle of the texture
// and one colour.
Quad boxCorners(double x, double y, double w, double h, const Texture& t, float r, float g, float b, float a)
{
    const float left = static_cast<float>(x - w / 2.0);
    const float right = static_cast<float>(x + w / 2.0);
    const float top = static_cast<float>(y - h / 2.0);
    const float bottom = static_cast<float>(y + h / 2.0);
    return Quad{Vertex(left, bottom, t.txo_, t.tyc_, r, g, b, a), Vertex(left, top, t.txo_, t.tyo_, r, g, b, a),
                Vertex(right, top, t.txc_, t.tyo_, r, g, b, a), Vertex(right, bottom, t.txc_, t.tyc_, r, g, b, a)};
}

} // namespace

bool Blitable::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return true;
    // The cursor layer draws the object it holds, on top of everything.
    if (PointerView::current().dragged() != nullptr && PointerView::current().isDragged(this))
        return true;
    if (isLowPerformance() && !isEnableOnLowPerformance_) {
        if (!sleeping_)
            sleep();
        return true;
    }
    if (sleeping_)
        wakeUp();
    return drawClipped(clip);
}

bool Blitable::drawClipped(const SDL_Rect* clip)
{
    clampFrame();
    if (sleeping_)
        wakeUp();
    RendererBase& renderer = getRenderer();
    renderer.requestFrame(false);
    renderer.requestOutline(false);
    renderer.setPlainDraw(true);

    for (const auto& [layer, drawn] : underlays_)
        if (drawn && layer != nullptr && layer->isVisible())
            layer->draw(nullptr);

    // The requests apply to the next quad, normally the own picture.
    renderer.requestFrame(frameHighlight_);
    renderer.requestOutline(outlineHighlight_);
    renderer.setPlainDraw(plainDraw_);

    // Without frames, a blend kind pulses the opacity with the animation progress.
    if (frames_.empty() && blendType_ != BLEND_NONE)
        setOwnOpacity(minOpacity_ + (maxOpacity_ - minOpacity_) * animProgress_);
    // A blinking object shows its own picture, the blink frame goes over it below.
    if (animType_ == ANIM_BLINK)
        frame_ = -1;
    if (!frames_.empty() && blendType_ != BLEND_NONE && drawCrossFade(clip))
        return true;
    if (frame_ >= 0 && !frames_.empty() && blendType_ == BLEND_NONE &&
        static_cast<std::size_t>(frame_) < frames_.size()) {
        Blitable* frame = frames_[static_cast<std::size_t>(frame_)];
        return frame != nullptr ? frame->draw(clip) : true;
    }

    beforeDraw();
    drawPreEffects();
    const Vector5d placement = clip != nullptr ? Vector5d(clip->x + clip->w / 2.0, clip->y + clip->h / 2.0,
                                                          clip->w, clip->h, 0.0)
                                               : getPosition();
    if (lensActivated_)
        drawLens(placement);
    else
        drawImage(placement);
    drawPostEffects();

    for (const auto& [layer, drawn] : overlays_)
        if (drawn && layer != nullptr && layer->isVisible())
            layer->draw(nullptr);

    if (animType_ == ANIM_BLINK && !animDirection_ && frames_.size() == 1 && frames_[0] != nullptr)
        frames_[0]->draw(clip);
    return drawDebug();
}

bool Blitable::drawCrossFade(const SDL_Rect* clip)
{
    const int n = static_cast<int>(frames_.size());
    const float p = animProgress_;
    int from = 0;
    int to = 0;
    if (animDirection_) {
        from = frame_;
        to = frame_ + 1 >= n ? -1 : frame_ + 1;
    } else {
        to = frame_;
        from = frame_ - 1 < -1 ? n - 1 : frame_ - 1;
    }
    const float s = 1.0f / static_cast<float>(n + 1);
    const float a = static_cast<float>(from + 1) * s;
    float b = static_cast<float>(to + 1) * s;
    if (b == 0.0f)
        b = 1.0f;

    float wTo = 0.0f;
    float wFrom = 0.0f;
    if (blendType_ == BLEND_PARALLEL) {
        wTo = (p - a) / s;
        wFrom = (b - p) / s;
    } else {
        const float m = (a + b) / 2.0f;
        wTo = p >= m ? (p - m) / (s / 2.0f) : 0.0f;
        wFrom = m >= p ? (m - p) / (s / 2.0f) : 0.0f;
    }
    const auto toOpacity = [this](float weight) { return minOpacity_ + (maxOpacity_ - minOpacity_) * weight; };
    wTo = toOpacity(wTo);
    wFrom = toOpacity(wFrom);

    setOpacity(0.0f);
    from = std::clamp(from, -1, n - 1);
    to = std::clamp(to, -1, n - 1);

    // A frame at a weight; the own picture (-1) only takes its weight here and is drawn
    // with the rest of the object.
    const auto show = [this, clip](int index, float weight) {
        if (index < 0) {
            setOwnOpacity(weight);
            return;
        }
        if (Blitable* frame = frames_[static_cast<std::size_t>(index)]) {
            frame->setOwnOpacity(weight);
            frame->setOpacity(weight);
            frame->draw(clip);
        }
    };
    if (from >= 0 && to == -1 && stopLastFrame_) {
        show(from, wFrom);
        return true;
    }
    show(from, wFrom);
    show(to, wTo);
    return from >= 0 && to >= 0;
}

void Blitable::drawImage(const Vector5d& placement)
{
    double w = placement.w_;
    double h = placement.h_;
    if (!texture_.isValid() || w == 0.0 || h == 0.0)
        return;
    if (scale_ != 1.0f) {
        w *= scale_;
        h *= scale_;
    }
    if (preserveAspect_ && texture_.height_ != 0) {
        // The picture fits inside the box, centred; a small mismatch is left alone.
        const double t = static_cast<double>(texture_.width_) / texture_.height_;
        const double r = w / h;
        if (r - t < -0.01)
            h = w / t;
        else if (r - t > 0.01)
            w = h * t;
    }
    RendererBase& renderer = getRenderer();
    renderer.enableDefaultBlending();
    renderer.setTextureMode(1);
    const float opacity = getOpacity();
    if (opacity <= 0.0f)
        return;
    const float brightness = getBrightness();
    Quad q = boxCorners(placement.x_, placement.y_, w, h, texture_, brightness * color_.r_,
                        brightness * color_.g_, brightness * color_.b_, opacity);
    if (placement.rho_ != 0.0) {
        // Turned about the object's point (the current frame's when one is shown).
        const double cx = getX();
        const double cy = getY();
        const double c = std::cos(placement.rho_);
        const double s = std::sin(placement.rho_);
        for (Vertex& v : q) {
            const double x = v.x_ - cx;
            const double y = v.y_ - cy;
            v.x_ = static_cast<float>(x * c - y * s + cx);
            v.y_ = static_cast<float>(x * s + y * c + cy);
        }
    }
    switch (drawEffect_) {
    case DRAW_EFFECT_SHAKE:
        drawShaken(renderer, q, texture_, w, h, drawEffectProgress_);
        break;
    case DRAW_EFFECT_STRIPS:
        drawStrips(renderer, q, texture_, h, drawEffectProgress_);
        break;
    case DRAW_EFFECT_CHECKER:
        drawChecker(renderer, q, texture_, w, h, drawEffectProgress_);
        break;
    case DRAW_EFFECT_LEAN:
        drawLeaning(renderer, q, texture_, h, drawEffectProgress_);
        break;
    default:
        submit(renderer, q, texture_);
        break;
    }
}

void Blitable::drawLens(const Vector5d& placement)
{
    const Texture lens = PointerView::current().lensTexture(getLensName());
    if (!lens.isValid()) {
        std::cout << "CRITICAL ERROR: lens texture is invalid" << std::endl;
        platform::exitProcess(42);
    }
    if (!(placement.w_ > 0.0 && placement.h_ > 0.0 && lens.width_ > 0 && lens.height_ > 0)) {
        drawImage(placement);
        return;
    }
    RendererBase& renderer = getRenderer();
    renderer.flushQuads();
    const float opacity = getOpacity();
    const float brightness = getBrightness();
    // The object at its plain placement: no scale, aspect or turn applies under the lens.
    const Quad object = boxCorners(placement.x_, placement.y_, placement.w_, placement.h_, texture_,
                                   brightness * color_.r_, brightness * color_.g_, brightness * color_.b_, opacity);
    // The same corners, their texels placing the lens texture centred on the pointer.
    const float lensWidth = static_cast<float>(lens.width_);
    const float lensHeight = static_cast<float>(lens.height_);
    const float lensLeft = static_cast<float>(PointerView::current().mouseX()) - lensWidth / 2.0f;
    const float lensTop = static_cast<float>(PointerView::current().mouseY()) - lensHeight / 2.0f;
    Quad lensQuad = object;
    for (Vertex& v : lensQuad) {
        v.u_ = (v.x_ - lensLeft) / lensWidth;
        v.v_ = (v.y_ - lensTop) / lensHeight;
    }
    renderer.bindTexture(texture_, 1);
    renderer.beginLens();
    renderer.drawLensQuad(lensQuad[LB], lensQuad[LT], lensQuad[RT], lensQuad[RB], lens, 0);
    renderer.endLens(object[LB], object[LT], object[RT], object[RB]);
}

} // namespace vantor
