#include "scene/text/JournalPage.h"

#include <algorithm>
#include <cstdint>

#include "scene/base/Configuration.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/RGBQUAD.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/Text.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

// Makes the journal font current; its scale ("journal_font" pixels over the font's base
// size), or nothing when the font has no name or no size.
bool journalScale(float& scale)
{
    // No font name is no usable font: asking the font manager for "" would end the game.
    const std::string name = getConfigString("journal_ftype", std::string());
    if (name.empty())
        return false;
    FontManager::setFont(name);
    const Font font = FontManager::getCurrentFont();
    if (font.getName().empty() || font.getBaseSize() == 0.0)
        return false;
    scale = static_cast<float>(getConfigInt("journal_font", 0)) / static_cast<float>(font.getBaseSize());
    return true;
}

std::string withTabs(const std::string& word)
{
    std::string out;
    for (const char c : word) {
        if (c == '~')
            out += Font::getTabText();
        else
            out += c;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------- JournalText

bool JournalText::prepare()
{
    SDL_Rect area = getRect();
    bound_ = SDL_Rect{static_cast<Sint16>(area.x + 1), static_cast<Sint16>(area.y + 1), 0, 0};
    float scale = 0.0f;
    if (!journalScale(scale))
        return false;
    // A layout replaces the words of the one before (a page is prepared on every
    // activation and after every load): appending would grow the saves and draw twice.
    words_.clear();
    int x = area.x + 1;
    int y = area.y + 1;
    int lineHeight = 0;
    int indent = 0;
    for (const std::string& paragraph : split(text_, "^")) {
        for (const std::string& word : split(paragraph, " \t"))
            addWord(withTabs(word), x, y, lineHeight, indent);
        area = getRect();
        x = area.x + 1 + indent;
        y += lineHeight;
    }
    return true;
}

void JournalText::addWord(const std::string& word, int& x, int& y, int& lineHeight, int& indent)
{
    const int x0 = x;
    const int y0 = y;
    const float scale = static_cast<float>(getConfigInt("journal_font", 0)) /
                        static_cast<float>(std::max(FontManager::getCurrentFont().getBaseSize(), 1.0));
    printText(x, y, word, scale, 255, 255, 255, true, true, true);
    const SDL_Rect measured{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(std::max(x - x0, 0)),
                            static_cast<Uint16>(std::max(y - y0, 0))};
    lineHeight = measured.h;
    indent = indentOf(measured.h, scale);

    const SDL_Rect place = findPlace(measured);
    x = place.x;
    y = place.y;
    // The bound's top-left stays; its far edges grow over the word.
    if (place.x + place.w > bound_.x + bound_.w)
        bound_.w = static_cast<Uint16>(place.x + place.w - bound_.x);
    if (place.y + place.h > bound_.y + bound_.h)
        bound_.h = static_cast<Uint16>(place.y + place.h - bound_.y);
    words_.emplace_back(word, place);

    printText(x, y, word, scale, 255, 255, 255, true, true, false);
    printWideText(x, y, u" ", scale, 255, 255, 255, true, true, false);
}

SDL_Rect JournalText::findPlace(SDL_Rect candidate) const
{
    const SDL_Rect area = getRect();
    const int right = area.x + area.w;
    const int bottom = area.y + area.h;
    const int startY = candidate.y;
    int x = candidate.x;
    int y = candidate.y;
    const int w = candidate.w;
    const int h = candidate.h;
    // A word of no height (a journal size of 0) still moves on.
    const int step = std::max(h, 1);
    const auto at = [&](int px, int py) {
        return SDL_Rect{static_cast<Sint16>(px), static_cast<Sint16>(py), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    };
    const auto fits = [&] { return containsRect(at(x, y)); };

    // Below the area already: no search, only a new line when it also runs off the right.
    if (y + h > bottom) {
        if (x + w > right)
            return at(area.x + 1, y + h);
        return at(x, y);
    }
    if (fits())
        return at(x, y);
    int tries = 0;
    while (y < bottom && y + h < bottom && tries < MOST_PLACES_TRIED) {
        if (fits())
            return at(x, y);
        while (x < right && x + w < right && ++tries < MOST_PLACES_TRIED) {
            x += step;
            if (fits())
                return at(x, y);
        }
        x = area.x + 1;
        y += step;
    }
    if (y > bottom && x + w > right)
        return at(area.x, startY + step);
    return at(x, y);
}

bool JournalText::draw(const SDL_Rect* clip)
{
    const SDL_Rect screen{0, 0, static_cast<Uint16>(SceneManager::getWidth()),
                          static_cast<Uint16>(SceneManager::getHeight())};
    const SDL_Rect& zone = clip != nullptr ? *clip : screen;
    float scale = 0.0f;
    if (!journalScale(scale))
        return false;
    const RGBQUAD colour(getConfigString("journal_fcolor", std::string()));
    for (const JournalWord& word : words_) {
        // Whole pixels, compared in 64 bits: a stored place may be anything.
        const int x = doubleToInt(word.position_.x_);
        const int y = doubleToInt(word.position_.y_);
        const std::int64_t w = doubleToInt(word.position_.w_);
        const std::int64_t h = doubleToInt(word.position_.h_);
        // Edges touching the clip count as meeting it.
        if (x + w < zone.x || x > zone.x + zone.w || y + h < zone.y || y > zone.y + zone.h)
            continue;
        drawText(x, y, word.word_, scale, colour.r_, colour.g_, colour.b_, colour.a_);
    }
    return true;
}

// ----------------------------------------------------------------------- JournalPic

bool JournalPic::draw(const SDL_Rect* clip)
{
    if (clip != nullptr && !rectsIntersect(getBounds(), *clip))
        return true;
    return Blitable::draw(nullptr);
}

// ---------------------------------------------------------------------- JournalPage

bool JournalPage::prepare()
{
    for (Serializable* child : objects_)
        if (child != nullptr)
            child->prepare();
    Placable::setRect(getBounds());
    placementHook();
    return true;
}

SDL_Rect JournalPage::getBounds() const
{
    const SDL_Rect content = CompositeObject::getBounds();
    // A page without a back (nothing set) is as large as its content: joining the empty
    // rectangle would stretch every page up to the screen's corner.
    if (back_.w == 0 && back_.h == 0)
        return content;
    const int left = std::min<int>(content.x, back_.x);
    const int top = std::min<int>(content.y, back_.y);
    const int right = std::max<int>(content.x + content.w, back_.x + back_.w);
    const int bottom = std::max<int>(content.y + content.h, back_.y + back_.h);
    return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                    static_cast<Uint16>(bottom - top)};
}

bool JournalPage::draw(const SDL_Rect* clip)
{
    if (!hasFlags(FLAG_SEEN)) {
        setFlags(FLAG_SEEN);
        ObjectManager::postEvent(Event(name_, ObjectEvent::ContentChange, 0, "", name_, ""));
    }
    return CompositeObject::draw(clip);
}

} // namespace vantor
