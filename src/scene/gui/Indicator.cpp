#include "scene/gui/Indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string_view>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Indicator";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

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

// The dial's angles and the turned text's, in radians: over a thousand turns either way, far
// more than any dial needs, yet few enough that the text's turn comes down to one turn in a
// few thousand steps and everything computed from them stays finite.
constexpr ValueRange ANGLE{"radians", -1.0e4, 1.0e4};
// Where the dial's pointer turns about.
constexpr ValueRange CENTRE{"pixels", -1.0e6, 1.0e6};

// A clock in wide numbers brought back into the stored range, saturating at either end.
std::int32_t saturated(std::int64_t ms)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The whole part of a value as its text shows it: saturating at the widest integer, not a
// number showing 0.
long long wholePart(float value)
{
    constexpr double TOP = 0x1p63; // the first value past the widest integer
    if (std::isnan(value))
        return 0;
    if (value >= TOP)
        return std::numeric_limits<long long>::max();
    if (value < -TOP)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// An angle from content: one outside the range is brought to its nearer end, and one that is
// not a number is not taken, each with a warning naming the indicator and the attribute.
void takeAngle(const std::string& indicator, const char* attribute, double radians, float& angle)
{
    if (ANGLE.contains(radians)) {
        angle = static_cast<float>(radians);
        return;
    }
    std::string outcome = "it is not taken";
    if (!std::isnan(radians)) {
        angle = static_cast<float>(std::clamp(radians, ANGLE.low, ANGLE.high));
        outcome = floatToString(angle) + " is used";
    }
    VLOG(CODE_WARNING, FILE_CONST, "vantor::Indicator::setParam")
        << "WARNING: \"" << indicator << "\": " << ANGLE.refusal(radians, std::string("angle \"") + attribute + "\"")
        << "; " << outcome << logEnd;
}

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
    if constexpr (Archive::is_loading::value)
        checkStored();
}

void Indicator::checkStored() const
{
    const std::string what = "\"" + getName() + "\": ";
    ANGLE.check(minAngle_, what + "minAngle_");
    ANGLE.check(maxAngle_, what + "maxAngle_");
    ANGLE.check(direction_, what + "direction_");
    ANGLE.check(perspective_, what + "perspective_");
    CENTRE.check(center_.x_, what + "center_.x_");
    CENTRE.check(center_.y_, what + "center_.y_");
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
    // A value set from outside moves the charge clock to match; one however far past the
    // maximum fills it.
    if (timerActive_ && minVal_ < maxVal_ && minVal_ <= val_ && maxTimer_ > 0)
        curTimer_ = floatToInt((val_ - minVal_) / (maxVal_ - minVal_) * maxTimer_);
    str_ = std::to_string(wholePart(val_));
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "/" + string.
    if (style_ == STYLE_FRACTION)
        str_.append(1, '/').append(std::to_string(wholePart(maxVal_)));
}

void Indicator::setMaxTimer(std::int32_t ms)
{
    maxTimer_ = ms != 0 ? ms : 1;
    if (curTimer_ >= maxTimer_)
        curTimer_ = saturated(std::int64_t(maxTimer_) - 1);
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
            takeAngle(name_, "minAngle", static_cast<float>(number * DEGREES), minAngle_);
    } else if (name == "maxAngle") {
        if (readFloat(value, number))
            takeAngle(name_, "maxAngle", static_cast<float>(number * DEGREES), maxAngle_);
    } else if (name == "time") {
        readInt(value, maxTimer_);
    } else if (name == "resetTime") {
        resetMaxTimer_ = parseInt(value, 500);
    } else if (name == "direction") {
        if (readFloat(value, number))
            takeAngle(name_, "direction", number, direction_);
    } else if (name == "perspective") {
        if (readFloat(value, number))
            takeAngle(name_, "perspective", number, perspective_);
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
        // The clocks count in wide numbers and saturate: a full clock keeps counting for as
        // long as the game runs.
        if (indicatorStatus_ == FULL || indicatorStatus_ == CHARGING) {
            const std::int64_t next = std::int64_t(curTimer_) + frame;
            if (curTimer_ < maxTimer_) {
                if (next < maxTimer_) {
                    curTimer_ = saturated(next);
                } else {
                    curTimer_ = maxTimer_;
                    widgets::post(name_, ObjectEvent::IndicatorFull);
                    indicatorStatus_ = FULL;
                }
            } else {
                curTimer_ = saturated(next);
            }
        } else if (indicatorStatus_ == RESETTING) {
            resetCurTimer_ = saturated(std::int64_t(resetCurTimer_) - frame);
            // Without a reset time the clock is back at once.
            if (resetMaxTimer_ > 0)
                curTimer_ = doubleToInt(std::floor(static_cast<double>(resetCurTimer_) / resetMaxTimer_ * maxTimer_));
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
            float t = maxVal_ != minVal_ ? (val_ - minVal_) / (maxVal_ - minVal_) : 0.0f;
            // Limits too far apart for a float leave the pointer at the first angle.
            if (!std::isfinite(t))
                t = 0.0f;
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
