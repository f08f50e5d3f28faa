#include "scene/text/Dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/DialogManager.h"
#include "scene/text/FontManager.h"

namespace vantor {

Dialog::Dialog() = default;

Dialog::~Dialog()
{
    for (Serializable* piece : {static_cast<Serializable*>(frameTexture_), static_cast<Serializable*>(lineTop_),
                                static_cast<Serializable*>(lineBottom_), static_cast<Serializable*>(lineLeft_),
                                static_cast<Serializable*>(lineRight_), static_cast<Serializable*>(cornerLT_),
                                static_cast<Serializable*>(cornerLB_), static_cast<Serializable*>(cornerRT_),
                                static_cast<Serializable*>(cornerRB_)}) {
        if (piece == nullptr)
            continue;
        delete piece;
    }
}

namespace {

constexpr std::uint64_t FLAGS_SHOWN = 0x106; // visible, enabled, answers the mouse

constexpr ValueRange EDGE_OFFSET{"pixels", -Dialog::MOST_EDGE_OFFSET, Dialog::MOST_EDGE_OFFSET};

constexpr std::int32_t OT_DIALOGEMOTION = 14;

bool hasArea(const SDL_Rect& rect)
{
    return rect.w != 0 && rect.h != 0;
}

// A frame piece's own size; a piece without area cannot be tiled and is skipped.
bool pieceSize(const Serializable* piece, double& w, double& h)
{
    if (piece == nullptr)
        return false;
    const SDL_Rect rect = piece->getRect();
    w = rect.w;
    h = rect.h;
    return rect.w > 0 && rect.h > 0;
}

// Fade times are whole milliseconds.
int configuredTime(const char* key)
{
    return floatToInt(getConfigFloat(key, 0.0f));
}

// The span of the screen the box is drawn on along one axis, logical pixels.
struct Span {
    double low;
    double high;
};

Span screenAcross()
{
    return {0.0, static_cast<double>(std::max(SceneManager::getWidth(), 1))};
}

Span screenDown()
{
    return {0.0, static_cast<double>(std::max(SceneManager::getHeight(), 1))};
}

// A run of tiles `step` pixels long (at least 1) with their centres at start, start + step, ...
// up to `end`: the centre of the first that can reach the span and how many at most the span
// holds from there. Worked out before anything is drawn, so that no start or end however
// far off, nor a step that no longer moves so far off, makes the run longer than the screen.
struct TileRun {
    double first;
    int most;
};

TileRun tilesSeen(double start, double step, const Span& seen)
{
    // Tiles before the first are wholly before the span; with a NaN start none is drawn.
    const double skipped = std::max(0.0, std::ceil((seen.low - step - start) / step));
    const double first = start + skipped * step;
    const double most = std::floor((seen.high - seen.low) / step) + 3.0;
    if (!std::isfinite(first) || !(most >= 0.0))
        return {0.0, 0};
    return {first, static_cast<int>(std::min(most, static_cast<double>(std::numeric_limits<int>::max())))};
}

} // namespace

bool DialogPerson::showEmotion(const std::string& emotion)
{
    const std::string shown = emotion.empty() ? getName() : emotion;
    for (Serializable* child : objects_) {
        if (child == nullptr || child->getType() != OT_DIALOGEMOTION)
            continue;
        if (child->getName() == shown)
            child->flags_ |= FLAG_VISIBLE;
        else
            child->flags_ &= ~static_cast<std::uint64_t>(FLAG_VISIBLE);
    }
    return draw(nullptr);
}

namespace {

} // namespace

std::vector<Serializable*> Dialog::framePieces() const
{
    return {frameTexture_, lineTop_, lineBottom_, lineLeft_, lineRight_,
            cornerLT_,     cornerLB_, cornerRT_,  cornerRB_};
}

std::vector<Serializable*> Dialog::fadedCorners() const
{
    return {cornerLB_, cornerLT_, cornerRB_, cornerRT_};
}

void Dialog::setPhrase(const std::vector<std::string>& row)
{
    phrase_ = row;

    for (auto& [person, emotion] : person_)
        if (person != nullptr)
            person->sleep();
    person_.clear();

    // Without persons and rectangles of its own the block has no room: the empty rectangle.
    SDL_Rect min{0, 0, 0, 0};
    SDL_Rect max{0, 0, 0, 0};
    const std::string persons = phrase_.empty() ? std::string() : phrase_[0];
    for (const std::string& entry : split(persons, ",")) {
        const std::vector<std::string> parts = split(entry, ":");
        // An entry of colons alone ends the layout; the block keeps what it showed.
        if (parts.empty())
            return;
        DialogPerson* person = DialogManager::instance().findPerson(parts[0]);
        if (person == nullptr) {
            std::cout << "CRITICAL ERROR: person \"" << parts[0] << "\" not found! Bailing out." << std::endl;
            platform::exitProcess(6000);
        }
        person->wakeUp();
        person_.emplace_back(person, parts.size() == 2 ? parts[1] : std::string());
        // The last person of the phrase decides the text's room.
        min = person->getMin();
        max = person->getMax();
    }
    if (hasArea(textMin_))
        min = textMin_;
    if (hasArea(textMax_))
        max = textMax_;
    if (hasArea(textMinMax_)) {
        min = textMinMax_;
        max = textMinMax_;
    }
    // A row without a text field shows an empty text.
    const std::string text = phrase_.size() > 1 ? phrase_[1] : std::string();
    block_ = TextBlock(text, min, max, fontType_, fontHeight_);
}

bool Dialog::fadeIn(int ms)
{
    if (isVisible())
        return true;
    // A time set beforehand (the first phrase of a table) is kept; otherwise timer and
    // total both take the time, so a box that never faded (its total still the 1 ms every
    // object starts with) does not stay transparent for the whole fade and then pop up.
    if (changeVisibleStateTimer_ == 0) {
        changeVisibleStateTimer_ = ms;
        changeVisibleStateTotalTime_ = ms;
    }
    changeVisibleStateModificator_ = 1;
    for (Serializable* corner : fadedCorners())
        if (corner != nullptr)
            corner->setOwnOpacity(0.0f);
    for (auto& [person, emotion] : person_) {
        if (person == nullptr)
            continue;
        person->setOwnOpacity(0.0f);
        person->setOpacity(0.0f);
    }
    fontA_ = 0;
    CompositeObject::setOwnOpacity(0.0f);
    return true;
}

bool Dialog::showPersons(const SDL_Rect* /*clip*/)
{
    if (!isVisible())
        return false;
    for (auto& [person, emotion] : person_) {
        if (person == nullptr)
            return false;
        person->showEmotion(emotion);
    }
    return true;
}

bool Dialog::setParam(const std::string& name, const std::string& value)
{
    CompositeObject::setParam(name, value);
    if (name == "fontColor") {
        // Components the text does not supply keep their values.
        unsigned int rgba[4] = {static_cast<unsigned int>(fontR_), static_cast<unsigned int>(fontG_),
                                static_cast<unsigned int>(fontB_), static_cast<unsigned int>(fontA_)};
        std::sscanf(value.c_str(), "0x%2X%2X%2X%2X", &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        fontR_ = static_cast<std::int32_t>(rgba[0]);
        fontG_ = static_cast<std::int32_t>(rgba[1]);
        fontB_ = static_cast<std::int32_t>(rgba[2]);
        fontA_ = static_cast<std::int32_t>(rgba[3]);
    } else if (name == "fontHeight") {
        int height = 0;
        std::sscanf(value.c_str(), "%d", &height);
        fontHeight_ = textSizeFromProperty(height, getName(), "fontHeight", "vantor::Dialog::setParam");
    } else if (name == "fontType") {
        fontType_ = value;
    }
    return true;
}

std::string Dialog::getXmlAttributes() const
{
    std::ostringstream text;
    text << CompositeObject::getXmlAttributes() << " fontColor=\"0x" << std::hex << std::setfill('0');
    for (const std::int32_t component : {fontR_, fontG_, fontB_, fontA_})
        text << std::setw(2) << (component & 0xFF);
    text << std::dec << std::setfill(' ') << "\" fontHeight=\"" << fontHeight_ << "\" fontType=\"" << fontType_
         << "\"";
    return text.str();
}

bool Dialog::isInside(int /*x*/, int /*y*/) const
{
    return modal_ && isEnabled() && isSensitive();
}

Serializable* Dialog::getObjectAt(int /*x*/, int /*y*/)
{
    return this;
}

void Dialog::applyFade(float x)
{
    fontA_ = static_cast<std::int32_t>(x * 255.0f);
    for (Serializable* corner : {static_cast<Serializable*>(cornerLB_), static_cast<Serializable*>(cornerLT_),
                                 static_cast<Serializable*>(cornerRT_), static_cast<Serializable*>(cornerRB_)})
        if (corner != nullptr)
            corner->setOwnOpacity(x);
    for (auto& [person, emotion] : person_) {
        if (person == nullptr)
            continue;
        person->setOwnOpacity(x);
        person->setOpacity(x);
    }
    CompositeObject::setOwnOpacity(x);
}

bool Dialog::update(int dt)
{
    for (Serializable* corner : fadedCorners())
        if (corner != nullptr)
            corner->update(dt);
    for (auto& [person, emotion] : person_)
        if (person != nullptr)
            person->update(dt);
    if (changeVisibleStateModificator_ == 0)
        return true;

    const bool over = countDownFade(dt) <= 0;
    const bool fadingIn = changeVisibleStateModificator_ > 0;
    // A fade of no length is over at once (full or no opacity) instead of dividing by 0;
    // the last step of a fade-in would pass 1, so the fraction is held to 0..1.
    float x = fadingIn ? 1.0f : 0.0f;
    if (changeVisibleStateTotalTime_ != 0 && !over) {
        const float left = static_cast<float>(changeVisibleStateTimer_) / static_cast<float>(changeVisibleStateTotalTime_);
        x = std::clamp(fadingIn ? 1.0f - left : left, 0.0f, 1.0f);
    }
    if (over) {
        changeVisibleStateTimer_ = 0;
        changeVisibleStateTotalTime_ = 0;
        changeVisibleStateModificator_ = 0;
        if (!fadingIn) {
            DialogManager::instance().nextPhrase();
            return true;
        }
    }
    applyFade(x);
    return true;
}

void Dialog::drawInside(const SDL_Rect& r)
{
    double tw = 0.0;
    double th = 0.0;
    if (!pieceSize(frameTexture_, tw, th))
        return;
    RendererBase& renderer = getRenderer();
    renderer.beginMask();
    // Only the shape of this quad counts: it clips the tiles to the text grown by 2 pixels.
    const auto left = static_cast<float>(r.x - 2);
    const auto top = static_cast<float>(r.y - 2);
    const auto right = static_cast<float>(r.x + r.w + 2);
    const auto bottom = static_cast<float>(r.y + r.h + 2);
    renderer.drawQuad(Vertex(left, top, 0, 0, 255, 0, 0, 1), Vertex(right, top, 0, 0, 255, 0, 0, 1),
                      Vertex(right, bottom, 0, 0, 255, 0, 0, 1), Vertex(left, bottom, 0, 0, 255, 0, 0, 1), Texture());
    renderer.flushQuads();
    renderer.applyMask();
    // Columns 0 to r.w / tw and rows 0 to r.h / th cover the text; only those on the screen
    // are drawn, and no more than MOST_INSIDE_TILES of them.
    // The text's corner and the tile are 16-bit: these indices stay small.
    const auto seen = [](int last, double origin, double step, const Span& span) {
        const double first = std::ceil((span.low - step - origin) / step - 0.5);
        const double end = std::floor((span.high + step - origin) / step - 0.5);
        return std::pair<int, int>(std::max(0, static_cast<int>(first)), std::min(last, static_cast<int>(end)));
    };
    const auto [firstColumn, lastColumn] = seen(r.w / static_cast<int>(tw), r.x, tw, screenAcross());
    const auto [firstRow, lastRow] = seen(r.h / static_cast<int>(th), r.y, th, screenDown());
    int drawn = 0;
    for (int i = firstColumn; i <= lastColumn && drawn < MOST_INSIDE_TILES; ++i) {
        for (int j = firstRow; j <= lastRow && drawn < MOST_INSIDE_TILES; ++j, ++drawn) {
            frameTexture_->setX(r.x + tw * (i + 0.5));
            frameTexture_->setY(r.y + th * (j + 0.5));
            frameTexture_->draw(nullptr);
        }
    }
    renderer.flushQuads();
    renderer.endMask();
}

void Dialog::drawEdges(const SDL_Rect& r)
{
    // Vertical edges step down by their tile's height, horizontal ones right by its width,
    // each from its start offset past one corner while the tile's centre is within its end
    // offset of the other.
    const auto tile = [](Blitable& piece, double start, double end, double step, const Span& seen, bool down) {
        const TileRun run = tilesSeen(start, step, seen);
        double at = run.first;
        for (int i = 0; i < run.most && at <= end; ++i, at += step) {
            if (down)
                piece.setY(at);
            else
                piece.setX(at);
            piece.draw(nullptr);
        }
    };
    double tw = 0.0;
    double th = 0.0;
    if (pieceSize(lineLeft_, tw, th)) {
        lineLeft_->setX(r.x - tw / 2);
        tile(*lineLeft_, r.y + offset_lt_, r.y + r.h + offset_lb_, th, screenDown(), true);
    }
    if (pieceSize(lineRight_, tw, th)) {
        lineRight_->setX(r.x + r.w + tw / 2);
        tile(*lineRight_, r.y + offset_rt_, r.y + r.h + offset_rb_, th, screenDown(), true);
    }
    if (pieceSize(lineTop_, tw, th)) {
        lineTop_->setY(r.y - th / 2);
        tile(*lineTop_, r.x + offset_tl_, r.x + r.w + offset_tr_, tw, screenAcross(), false);
    }
    if (pieceSize(lineBottom_, tw, th)) {
        lineBottom_->setY(r.y + r.h + th / 2);
        tile(*lineBottom_, r.x + offset_bl_, r.x + r.w + offset_br_, tw, screenAcross(), false);
    }
}

void Dialog::drawCorners(const SDL_Rect& r)
{
    const std::pair<DialogElement*, std::pair<double, double>> corners[] = {
        {cornerLB_, {r.x, r.y + r.h}},
        {cornerLT_, {r.x, r.y}},
        {cornerRT_, {r.x + r.w, r.y}},
        {cornerRB_, {r.x + r.w, r.y + r.h}},
    };
    for (const auto& [corner, at] : corners) {
        if (corner == nullptr)
            continue;
        corner->moveTo(at.first, at.second);
        corner->draw(nullptr);
    }
}

bool Dialog::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    RendererBase& renderer = getRenderer();
    const SDL_Rect r = block_.getRect();
    renderer.unbindTexture();
    drawInside(r);
    drawEdges(r);
    drawCorners(r);
    renderer.flushQuads();
    // Without a font name the box's text keeps the current font (asking the font manager
    // for "" would end the game).
    if (const std::string font = getConfigString("dialog_ftype", std::string()); !font.empty())
        FontManager::setFont(font);
    block_.drawInRectColored(RGBQUAD(static_cast<float>(fontR_), static_cast<float>(fontG_),
                                     static_cast<float>(fontB_), static_cast<float>(fontA_)));
    renderer.flushQuads();
    CompositeObject::draw(clip);
    renderer.flushQuads();
    return true;
}

bool Dialog::onLDown(int /*x*/, int /*y*/)
{
    // A click while the box fades in or out is absorbed.
    if (changeVisibleStateModificator_ != 0)
        return true;
    fadeOut(configuredTime(DialogManager::instance().isLastPhrase() ? "dlg_last_hide_time" : "dlg_next_time"));
    return true;
}

bool Dialog::fadeOut(int ms)
{
    if (!isVisible())
        return true;
    if (changeVisibleStateTimer_ == 0) {
        changeVisibleStateTimer_ = ms;
        changeVisibleStateTotalTime_ = ms;
    }
    changeVisibleStateModificator_ = -1;
    return true;
}

bool Dialog::revoke()
{
    clearFlags(FLAGS_SHOWN);
    for (Serializable* corner : fadedCorners())
        if (corner != nullptr)
            corner->clearFlags(FLAGS_SHOWN);
    modal_ = false;
    active_ = false;
    sleep();
    SceneManager::removeObject(this);
    phrase_.clear();
    return true;
}

bool Dialog::invoke()
{
    // The fade starts while the box is still hidden.
    fadeIn(configuredTime("dlg_next_time"));
    setFlags(FLAGS_SHOWN);
    for (Serializable* corner : fadedCorners())
        if (corner != nullptr)
            corner->setFlags(FLAGS_SHOWN);
    modal_ = true;
    active_ = true;
    wakeUp();
    SceneManager::addUIObject(this);
    return true;
}

void Dialog::sleep()
{
    for (Serializable* piece : framePieces())
        if (piece != nullptr)
            piece->sleep();
    CompositeObject::sleep();
}

void Dialog::wakeUp()
{
    for (Serializable* piece : framePieces())
        if (piece != nullptr)
            piece->wakeUp();
    CompositeObject::wakeUp();
}

template <class Archive>
void DialogPerson::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("min_", min_);
    ar& make_nvp("max_", max_);
}

template <class Archive>
void DialogElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("CompositeObject",
                                       boost::serialization::base_object<CompositeObject>(*this));
}

template <class Archive>
void Dialog::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("phrase_", phrase_);
    ar& make_nvp("block_", block_);
    serializeReferences(ar, "person_", person_);
    ar& make_nvp("fontR_", fontR_);
    ar& make_nvp("fontG_", fontG_);
    ar& make_nvp("fontB_", fontB_);
    ar& make_nvp("fontA_", fontA_);
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("fontHeight_", fontHeight_);
    ar& make_nvp("textMinMax_", textMinMax_);
    ar& make_nvp("textMin_", textMin_);
    ar& make_nvp("textMax_", textMax_);
    ar& make_nvp("modal_", modal_);
    ar& make_nvp("active_", active_);
    serializeOwners(ar, "frameTexture_", frameTexture_);
    serializeOwners(ar, "lineTop_", lineTop_);
    serializeOwners(ar, "lineBottom_", lineBottom_);
    serializeOwners(ar, "lineLeft_", lineLeft_);
    serializeOwners(ar, "lineRight_", lineRight_);
    serializeOwners(ar, "cornerLT_", cornerLT_);
    serializeOwners(ar, "cornerLB_", cornerLB_);
    serializeOwners(ar, "cornerRT_", cornerRT_);
    serializeOwners(ar, "cornerRB_", cornerRB_);
    ar& make_nvp("offset_lt_", offset_lt_);
    ar& make_nvp("offset_lb_", offset_lb_);
    ar& make_nvp("offset_rt_", offset_rt_);
    ar& make_nvp("offset_rb_", offset_rb_);
    ar& make_nvp("offset_tl_", offset_tl_);
    ar& make_nvp("offset_tr_", offset_tr_);
    ar& make_nvp("offset_bl_", offset_bl_);
    ar& make_nvp("offset_br_", offset_br_);
    if constexpr (Archive::is_loading::value) {
        // A text size and offsets past their bounds are damage: nothing the engine sets.
        const std::string what = "\"" + getName() + "\": ";
        TEXT_SIZE.check(fontHeight_, what + "fontHeight_");
        const std::pair<const char*, double> offsets[] = {
            {"offset_lt_", offset_lt_}, {"offset_lb_", offset_lb_}, {"offset_rt_", offset_rt_},
            {"offset_rb_", offset_rb_}, {"offset_tl_", offset_tl_}, {"offset_tr_", offset_tr_},
            {"offset_bl_", offset_bl_}, {"offset_br_", offset_br_},
        };
        for (const auto& [member, offset] : offsets)
            EDGE_OFFSET.check(offset, what + member);
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::DialogPerson)
VANTOR_INSTANTIATE_SERIALIZE(vantor::DialogElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Dialog)
