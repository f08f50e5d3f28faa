#include "scene/gui/Indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Indicator";

constexpr std::uint64_t INDICATOR_FLAGS = 0x106; // visible, enabled, answers the mouse
constexpr double DEGREES = 3.141592653 / 180.0;  // content angles are degrees

// The binding words an indicator answers.
constexpr std::int32_t BIND_RESET = 2;
constexpr std::int32_t BIND_MIN = 5;
constexpr std::int32_t BIND_MAX = 6;

// Indicators whose charge time depends on the difficulty: the part of the name that marks
// them and the setting that, followed by the difficulty's word, gives the time.
struct DelayKind {
    std::string_view mark;
    std::string_view setting;
};

constexpr DelayKind DELAY_KINDS[] = {
    {"_solve_", "solve_delay_"},
    {"_hint_", "hint_delay_"},
    {"_skip_", "skip_delay_"},
};

bool readFloat(const std::string& text, float& out)
{
    return std::sscanf(text.c_str(), "%f", &out) == 1;
}

bool readInt(const std::string& text, std::int32_t& out)
{
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) != 1)
        return false;
    out = value;
    return true;
}

// Makes the named font current; false, and nothing changed, when there is no such font:
// an indicator without a font simply stays undrawn.
bool selectFont(const std::string& name)
{
    if (name.empty() || (FontManager::fonts_.count(name) == 0 && !FontManager::loadFont(name)))
        return false;
    FontManager::setFont(name);
    return FontManager::getCurrentFont().getBaseSize() != 0.0;
}

} // namespace

Indicator::Indicator() = default;

Indicator::Indicator(const std::string& name)
    : Serializable(name), CompositeObject(name), style_(STYLE_TEXT), maxTimer_(1000), resetMaxTimer_(500),
      maxVal_(1.0f), font_("times"), size_(12.0f), perspective_(static_cast<float>(std::numbers::pi / 2.0)),
      maxAngle_(static_cast<float>(2.0 * std::numbers::pi)), indicatorStatus_(CHARGING)
{
    type_ = OT_INDICATOR;
    flags_ |= INDICATOR_FLAGS;
    setValue(0.0f);
    if (name == "_solve_indicator" || name == "_skip_indicator")
        hide();
}

Indicator::~Indicator() = default;

template <class Archive>
void Indicator::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("style_", style_);
    ar& make_nvp("str_", str_);
    ar& make_nvp("val_", val_);
    ar& make_nvp("minVal_", minVal_);
    ar& make_nvp("maxVal_", maxVal_);
    ar& make_nvp("minAngle_", minAngle_);
    ar& make_nvp("maxAngle_", maxAngle_);
    ar& make_nvp("curTimer_", curTimer_);
    ar& make_nvp("maxTimer_", maxTimer_);
    ar& make_nvp("timerActive_", timerActive_);
    serializeReferences(ar, "pointer_", pointer_);
    ar& make_nvp("center_", center_);
    ar& make_nvp("direction_", direction_);
    ar& make_nvp("perspective_", perspective_);
    ar& make_nvp("size_", size_);
    ar& make_nvp("font_", font_);
    ar& make_nvp("status_", indicatorStatus_);
    ar& make_nvp("resetCurTimer_", resetCurTimer_);
    ar& make_nvp("resetMaxTimer_", resetMaxTimer_);
}

void Indicator::sleep()
{
    if (pointer_ != nullptr)
        pointer_->sleep();
    CompositeObject::sleep();
}

void Indicator::wakeUp()
{
    if (pointer_ != nullptr)
        pointer_->wakeUp();
    CompositeObject::wakeUp();
}

// ---------------------------------------------------------------------- value and text

void Indicator::setValue(float value)
{
    val_ = value;
    updateText();
}

void Indicator::setMinVal(float value)
{
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::Indicator::setMinVal") << "Indicator :: setMinVal = " << value << logEnd;
    minVal_ = value;
    updateText();
}

void Indicator::setMaxVal(float value)
{
    maxVal_ = value;
    updateText();
}

void Indicator::updateText()
{
    if (style_ == STYLE_TEXT)
        return;
    // A value set from outside moves the charge clock to match.
    if (timerActive_ && minVal_ < maxVal_ && minVal_ <= val_ && maxTimer_ > 0)
        curTimer_ = static_cast<std::int32_t>((val_ - minVal_) / (maxVal_ - minVal_) * maxTimer_);
    str_ = std::to_string(static_cast<long long>(val_));
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "/" + string.
    if (style_ == STYLE_FRACTION)
        str_.append(1, '/').append(std::to_string(static_cast<long long>(maxVal_)));
}

void Indicator::setMaxTimer(std::int32_t ms)
{
    maxTimer_ = ms != 0 ? ms : 1;
    if (curTimer_ >= maxTimer_)
        curTimer_ = maxTimer_ - 1;
}

void Indicator::applyDifficultyDelays()
{
    curTimer_ = 0;
    val_ = minVal_;
    const std::string word = difficultyName(getDifficulty());
    for (const DelayKind& kind : DELAY_KINDS)
        if (name_.find(kind.mark) != std::string::npos)
            setMaxTimer(getConfigInt(std::string(kind.setting) + word, 0));
    indicatorStatus_ = CHARGING;
}

// ---------------------------------------------------------------------- content

bool Indicator::setParam(const std::string& name, const std::string& value)
{
    float number = 0.0f;
    if (name == "minVal") {
        if (readFloat(value, number))
            minVal_ = number;
    } else if (name == "val") {
        if (readFloat(value, number))
            setValue(number);
    } else if (name == "maxVal") {
        if (readFloat(value, number))
            maxVal_ = number;
    } else if (name == "minAngle") {
        if (readFloat(value, number))
            minAngle_ = static_cast<float>(number * DEGREES);
    } else if (name == "maxAngle") {
        if (readFloat(value, number))
            maxAngle_ = static_cast<float>(number * DEGREES);
    } else if (name == "time") {
        readInt(value, maxTimer_);
    } else if (name == "resetTime") {
        resetMaxTimer_ = parseInt(value, 500);
    } else if (name == "direction") {
        if (readFloat(value, number))
            direction_ = number;
    } else if (name == "perspective") {
        if (readFloat(value, number))
            perspective_ = number;
    } else if (name == "timeOn") {
        timerActive_ = value == "true";
    } else if (name == "style") {
        if (value == "text")
            style_ = STYLE_TEXT;
    } else if (name == "font") {
        font_ = value;
    } else if (name == "size") {
        if (readFloat(value, number))
            size_ = number;
    }
    return CompositeObject::setParam(name, value);
}

void Indicator::onEvent(Event event)
{
    float value = 0.0f;
    if (style_ != STYLE_TEXT && !readFloat(event.value_, value))
        value = 0.0f;
    for (const ObjEvCb& binding : cbVector_) {
        if (!widgets::listensTo(binding, event))
            continue;
        switch (binding.target_) {
        case widgets::BIND_VAL:
            if (style_ == STYLE_TEXT)
                str_ = event.value_;
            else
                setValue(value);
            break;
        case BIND_RESET:
            reset();
            break;
        case BIND_MIN:
            setMinVal(value);
            break;
        case BIND_MAX:
            setMaxVal(value);
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------- per frame

bool Indicator::update(int dt)
{
    if (timerActive_) {
        const int frame = getFrameTime();
        if (indicatorStatus_ == FULL || indicatorStatus_ == CHARGING) {
            if (curTimer_ < maxTimer_) {
                if (curTimer_ + frame < maxTimer_) {
                    curTimer_ += frame;
                } else {
                    curTimer_ = maxTimer_;
                    widgets::post(name_, ObjectEvent::IndicatorFull);
                    indicatorStatus_ = FULL;
                }
            } else {
                curTimer_ += frame;
            }
        } else if (indicatorStatus_ == RESETTING) {
            resetCurTimer_ -= frame;
            // Without a reset time the clock is back at once.
            if (resetMaxTimer_ > 0)
                curTimer_ = static_cast<std::int32_t>(
                    std::floor(static_cast<double>(resetCurTimer_) / resetMaxTimer_ * maxTimer_));
            if (resetCurTimer_ <= 0 || resetMaxTimer_ <= 0) {
                applyDifficultyDelays();
                resetCurTimer_ = 0;
                indicatorStatus_ = CHARGING;
            }
        }
    }
    return CompositeObject::update(dt);
}

bool Indicator::updateState()
{
    if (timerActive_)
        val_ = maxTimer_ <= 0 ? minVal_
                              : minVal_ + static_cast<float>(curTimer_) / static_cast<float>(maxTimer_) * (maxVal_ - minVal_);
    val_ = std::min(std::max(val_, minVal_), maxVal_);
    return Blitable::updateState();
}

bool Indicator::reset()
{
    resetCurTimer_ = resetMaxTimer_;
    indicatorStatus_ = RESETTING;
    widgets::post(name_, ObjectEvent::IndicatorResetStarted);
    CompositeObject::reset();
    return true;
}

bool Indicator::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    const SDL_Rect rect = getRect();
    if (style_ == STYLE_DIAL) {
        if (pointer_ != nullptr) {
            const float t = maxVal_ != minVal_ ? (val_ - minVal_) / (maxVal_ - minVal_) : 0.0f;
            pointer_->rotateAbout(center_.x_, center_.y_, minAngle_ + (maxAngle_ - minAngle_) * t);
            pointer_->draw(clip);
        }
        CompositeObject::draw(clip);
        return true;
    }
    if (name_ == "player_name") {
        if (!selectFont(getConfigString("indicator_aftype", "")))
            return false;
        const float size = getConfigFloat("indicator_afont", 0.0f);
        const double scale = size / FontManager::getCurrentFont().getBaseSize();
        int x = rect.x;
        int y = static_cast<int>(rect.y + rect.h - 2.0f * size);
        const RGBQUAD colour(getConfigString("indicator_afcolor", ""));
        drawTextRotated(x, y, str_, scale, colour.r_, colour.g_, colour.b_, colour.a_, direction_, perspective_);
        return true;
    }
    if (!selectFont(getConfigString("indicator_ftype", "")))
        return false;
    const double scale = rect.h / FontManager::getCurrentFont().getBaseSize();
    const RGBQUAD colour(getConfigString("indicator_fcolor", ""));
    drawText(rect.x, rect.y, str_, scale, colour.r_, colour.g_, colour.b_, colour.a_);
    return true;
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Indicator)
