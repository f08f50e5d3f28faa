#include "scene/text/TextDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/base/TextHelpers.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/Texture.h"
#include "scene/renderer/Vertex.h"
#include "scene/text/FontManager.h"

namespace vantor {

namespace {

// Glyphs of turned text are drawn at this scale, whatever the caller asks for.
constexpr double ROTATED_SCALE = 1.2;

// An angle past this many radians has its whole turns taken off at once, not one by one.
constexpr double MANY_TURNS = 1024.0;

// A colour component of 0 to 255 as a vertex's 0 to 1; negative means full.
float component(float value)
{
    return value < 0.0f ? 1.0f : value / 255.0f;
}

struct Colour {
    float r, g, b, a;
};

// The glyph's texture coordinates, mapped into the part of the device texture that holds
// the page (an atlas region, or the whole texture).
struct GlyphTexels {
    float uL, vT, uR, vB;
};

// The current font and its page, ready for drawing; `ok` false when the page cannot be
// drawn. The glyph's texture coordinates are its rectangle over the page's size (what
// Font::getLetterTexCoords gives), mapped into the part of the device texture that holds
// the page; worked out here with one glyph lookup, as this runs for every glyph drawn.
struct Pen {
    Font& font;
    const Texture& texture;
    bool ok;
    bool sized;       // the page has a size: glyphs have texture coordinates
    float uPerPixel;  // texture units per page pixel
    float vPerPixel;

    Pen() : font(FontManager::getCurrentFont()), texture(font.getTexture()), ok(texture.isValid())
    {
        sized = texture.width_ > 0 && texture.height_ > 0;
        uPerPixel = sized ? (texture.txc_ - texture.txo_) / static_cast<float>(texture.width_) : 0.0f;
        vPerPixel = sized ? (texture.tyc_ - texture.tyo_) / static_cast<float>(texture.height_) : 0.0f;
    }

    // The glyph of a character, or null when it has none (then it is skipped).
    const Letter* glyph(std::uint32_t id, GlyphTexels& texels) const
    {
        if (!sized)
            return nullptr;
        const Letter* letter = font.findLetter(id);
        if (letter == nullptr)
            return nullptr;
        const SDL_Rect& r = letter->rect_;
        texels.uL = texture.txo_ + static_cast<float>(r.x) * uPerPixel;
        texels.uR = texture.txo_ + static_cast<float>(r.x + r.w) * uPerPixel;
        texels.vT = texture.tyo_ + static_cast<float>(r.y) * vPerPixel;
        texels.vB = texture.tyo_ + static_cast<float>(r.y + r.h) * vPerPixel;
        return letter;
    }
};

void prepareRenderer(RendererBase& renderer)
{
    renderer.enableDefaultBlending();
    renderer.setTextureMode(1); // the texel's colour times the vertex's
}

// One upright glyph with its top-left corner at the pen plus its offsets; the corners go
// bottom-left, top-left, top-right, bottom-right.
void drawGlyph(RendererBase& renderer, const Texture& texture, const Letter& letter, const GlyphTexels& t,
               double penX, double penY, double scale, const Colour& c)
{
    const auto left = static_cast<float>(penX + letter.xoff_ * scale);
    const auto top = static_cast<float>(penY + letter.yoff_ * scale);
    const auto right = static_cast<float>(left + letter.rect_.w * scale);
    const auto bottom = static_cast<float>(top + letter.rect_.h * scale);
    renderer.drawQuad(Vertex(left, bottom, t.uL, t.vB, c.r, c.g, c.b, c.a), Vertex(left, top, t.uL, t.vT, c.r, c.g, c.b, c.a),
                      Vertex(right, top, t.uR, t.vT, c.r, c.g, c.b, c.a),
                      Vertex(right, bottom, t.uR, t.vB, c.r, c.g, c.b, c.a), texture);
}

} // namespace

bool drawText(int x, int y, std::string_view text, double scale, float r, float g, float b, float a)
{
    const Pen pen;
    if (!pen.ok)
        return false;
    RendererBase& renderer = getRenderer();
    prepareRenderer(renderer);
    const Colour colour{component(r), component(g), component(b), component(a)};
    double penX = x;
    const double penY = y;
    GlyphTexels texels{};
    for (const char byte : text) {
        const Letter* letter = pen.glyph(static_cast<unsigned char>(byte), texels);
        if (letter == nullptr)
            continue;
        drawGlyph(renderer, pen.texture, *letter, texels, penX, penY, scale, colour);
        penX += letter->xadv_ * scale;
    }
    return true;
}

bool printWideText(int& x, int& y, std::u16string_view text, double scale, int r, int g, int b, bool measureOnly,
                   bool updateX, bool updateY)
{
    const Pen pen;
    if (!pen.ok)
        return false;
    RendererBase* renderer = nullptr;
    if (!measureOnly) {
        renderer = &getRenderer();
        prepareRenderer(*renderer);
    }
    const Colour colour{component(static_cast<float>(r)), component(static_cast<float>(g)),
                        component(static_cast<float>(b)), 1.0f};
    double penX = x;
    double penY = y;
    GlyphTexels texels{};
    for (const char16_t character : text) {
        const Letter* letter = pen.glyph(character & 0xFFu, texels);
        if (letter == nullptr)
            continue;
        if (renderer != nullptr)
            drawGlyph(*renderer, pen.texture, *letter, texels, penX, penY, scale, colour);
        penX += letter->xadv_ * scale;
    }
    penY += pen.font.getBaseSize() * scale;
    if (updateX)
        x = doubleToInt(std::clamp(penX, -MOST_PEN, MOST_PEN));
    if (updateY)
        y = doubleToInt(std::clamp(penY, -MOST_PEN, MOST_PEN));
    return true;
}

bool printText(int& x, int& y, std::string_view text, double scale, int r, int g, int b, bool measureOnly,
               bool updateX, bool updateY)
{
    if (!measureOnly)
        FontManager::getCurrentFont().getTexture();
    std::u16string wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    printWideText(x, y, wide, scale, r, g, b, measureOnly, updateX, updateY);
    return false;
}

bool drawTextRotated(int& x, int& y, std::string_view text, double /*scale*/, float r, float g, float b, float a,
                     float angle, float slant)
{
    const Pen pen;
    if (!pen.ok)
        return false;
    RendererBase& renderer = getRenderer();
    prepareRenderer(renderer);
    double turn = angle;
    // A stored angle may be 1e30, which a step of 2 pi leaves as it is; an infinite one
    // becomes NaN, which the loop leaves alone.
    if (std::abs(turn) > MANY_TURNS)
        turn = std::fmod(turn, 2.0 * std::numbers::pi);
    while (turn > std::numbers::pi)
        turn -= 2.0 * std::numbers::pi;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const Colour colour{component(r), component(g), component(b), a / 255.0f};
    const double slantX = std::cos(slant);
    const double slantY = -std::sin(slant);
    const double slantRate = std::tan(std::numbers::pi / 2.0 - slant);
    double penX = x;
    double penY = y;
    GlyphTexels t{};
    for (const char byte : text) {
        // Bytes are read unsigned, so the upper half of the code page has its glyphs too.
        const Letter* letter = pen.glyph(static_cast<unsigned char>(byte), t);
        if (letter == nullptr)
            break;
        const double k = ROTATED_SCALE;
        const double left = letter->xoff_ * k;
        const double top = letter->yoff_ * k;
        const double right = left + letter->rect_.w * k;
        const double bottom = top + letter->rect_.h * k;
        const auto turned = [&](double ox, double oy) {
            return std::pair<double, double>(penX + ox * c - oy * s, penY + oy * c + ox * s);
        };
        auto [blX, blY] = turned(left, bottom);
        auto [brX, brY] = turned(right, bottom);
        const auto [trX, trY] = turned(right, top);
        const auto [tlX, tlY] = turned(left, top);
        // The slant moves the foot of the glyph along the slant's direction.
        const double foot = slantRate * (letter->rect_.h * k + letter->yoff_ * k);
        blX += slantX * foot;
        blY += slantY * foot;
        brX += slantX * foot;
        brY += slantY * foot;
        const auto vertex = [&](double vx, double vy, float u, float v) {
            return Vertex(static_cast<float>(vx), static_cast<float>(vy), u, v, colour.r, colour.g, colour.b,
                          colour.a);
        };
        renderer.drawQuad(vertex(blX, blY, t.uL, t.vB), vertex(tlX, tlY, t.uL, t.vT), vertex(trX, trY, t.uR, t.vT),
                          vertex(brX, brY, t.uR, t.vB), pen.texture);
        penX += letter->xadv_ * k * c;
        penY += letter->xadv_ * k * s;
    }
    return true;
}

} // namespace vantor
