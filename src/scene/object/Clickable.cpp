#include "scene/object/Clickable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/renderer/ImageManager.h"

namespace vantor {

namespace {

// Masks are looked up in the texture folder of the packs.
constexpr const char* MASK_FOLDER = "/textures/";

// The screen rectangle is 16 bits wide; a widened mask past that could never be hit and
// would only cost memory.
constexpr std::int64_t MAX_MASK_SIDE = 65535;

struct DragTypeName {
    std::string_view name;
    std::int32_t type;
};

constexpr DragTypeName DRAG_TYPE_NAMES[] = {
    {"owner", Clickable::DRAG_OWNER},
    {"keep", Clickable::DRAG_KEEP},
    {"inv", Clickable::DRAG_INV},
    {"ignore", Clickable::DRAG_IGNORE},
};

struct ClickableProperty {
    std::string_view name;
    void (*apply)(Clickable& object, const std::string& value);
};

constexpr ClickableProperty PROPERTIES[] = {
    {"small",
     [](Clickable& object, const std::string& value) {
         const int fallback = floatToInt(getConfigFloat("object_sensitivity", 0.0f));
         object.sensivityExpansion_ = parseInt(value, fallback);
     }},
    {"drag",
     [](Clickable& object, const std::string& value) {
         for (const DragTypeName& entry : DRAG_TYPE_NAMES)
             if (value == entry.name)
                 object.setDragType(entry.type);
     }},
    {"keep",
     [](Clickable& object, const std::string& value) {
         if (value == "true")
             object.setSensitive();
         else
             object.setInsensitive();
     }},
    {"transp",
     [](Clickable& object, const std::string& value) {
         const bool transparent = parseBool(value, false);
         if (transparent)
             object.clearFlags(FLAG_SENSITIVE);
         else
             object.setFlags(FLAG_SENSITIVE);
         object.transp_ = transparent;
     }},
};

} // namespace

Clickable::Clickable()
{
    setFlags(FLAG_SENSITIVE | FLAG_ENABLED);
}

Clickable::~Clickable() = default;

bool Clickable::contains(double x, double y) const
{
    return hitTest(x, y);
}

void Clickable::widenedArea(SDL_Rect& rect, Vector5d& placement) const
{
    rect = getRect();
    placement = getPosition();
    const std::int32_t s = sensivityExpansion_;
    if (s <= 0)
        return;
    placement.w_ += 2.0 * s;
    placement.h_ += 2.0 * s;
    // The rectangle keeps SDL's 16-bit fields.
    rect.x = static_cast<Sint16>(rect.x - s);
    rect.y = static_cast<Sint16>(rect.y - s);
    rect.w = static_cast<Uint16>(rect.w + 2 * s);
    rect.h = static_cast<Uint16>(rect.h + 2 * s);
}

bool Clickable::isInside(int x, int y) const
{
    if (!isSensitive() || transp_)
        return false;
    SDL_Rect rect;
    Vector5d placement;
    widenedArea(rect, placement);

    bool inArea;
    if (placement.rho_ == 0.0) {
        // Strictly inside: no edge of the rectangle belongs to it.
        inArea = rect.x < x && x < rect.x + rect.w && rect.y < y && y < rect.y + rect.h;
    } else {
        // A turned object answers with the bounding box of its turned rectangle.
        const double c = std::fabs(std::cos(placement.rho_));
        const double s = std::fabs(std::sin(placement.rho_));
        const float width = static_cast<float>(c * placement.w_ + s * placement.h_);
        const float height = static_cast<float>(c * placement.h_ + s * placement.w_);
        inArea = Vector4d(placement.x_, placement.y_, width, height).contains(x, y);
    }
    if (!inArea)
        return false;
    return useCustomArea_ ? hitTest(x, y) : true;
}

bool Clickable::hitTest(double x, double y) const
{
    const Vector5d placement = getPosition();
    if (!maskData_ || maskWidth_ <= 0)
        return Vector4d(placement.x_, placement.y_, placement.w_, placement.h_).contains(x, y);
    // Objects smaller than 2 pixels are too small to aim at by mask.
    if (getWidth() < 2.0 && getHeight() < 2.0)
        return true;
    if (std::isnan(x) || std::isnan(y))
        return false;

    // The mask's column and row under the point. A widened mask reaches maskMargin_ pixels
    // beyond the object on every side, so both the turned and the unturned lookup start
    // that far out, and the two agree.
    double column;
    double row;
    if (placement.rho_ == 0.0) {
        const SDL_Rect rect = getRect();
        column = x - (rect.x - maskMargin_);
        row = y - (rect.y - maskMargin_);
    } else {
        // The point turned back into the object's own frame.
        const float dx = static_cast<float>(x - placement.x_);
        const float dy = static_cast<float>(y - placement.y_);
        const float c = static_cast<float>(std::cos(-placement.rho_));
        const float s = static_cast<float>(std::sin(-placement.rho_));
        const float rx = c * dx - s * dy;
        const float ry = s * dx + c * dy;
        column = rx + getWidth() / 2.0 + maskMargin_;
        row = ry + getHeight() / 2.0 + maskMargin_;
    }
    const int mx = doubleToInt(column);
    const int my = doubleToInt(row);
    if (mx < 0 || my < 0 || mx >= maskWidth_ || my >= maskHeight_)
        return false;
    return maskData_.get()[static_cast<std::size_t>(my) * maskWidth_ + mx] != 0;
}

bool Clickable::loadMask(const std::string& name)
{
    maskFile_ = name;
    if (name.empty())
        return true;
    // Always the image's own size: a size left from an earlier (widened) mask would read
    // past the image.
    int width = 0;
    int height = 0;
    maskData_.reset(ImageManager::loadSensibleMap(name, width, height, MASK_FOLDER));
    maskWidth_ = maskData_ ? width : 0;
    maskHeight_ = maskData_ ? height : 0;
    maskMargin_ = 0;
    if (sensivityExpansion_ > 0 && useCustomArea_ && maskWidth_ > 0 && maskHeight_ > 0)
        widenMask(sensivityExpansion_);
    return true;
}

void Clickable::widenMask(std::int32_t margin)
{
    const std::int64_t wideWidth = std::int64_t(maskWidth_) + 2 * std::int64_t(margin);
    const std::int64_t wideHeight = std::int64_t(maskHeight_) + 2 * std::int64_t(margin);
    if (wideWidth > MAX_MASK_SIDE || wideHeight > MAX_MASK_SIDE)
        return;
    const int w2 = static_cast<int>(wideWidth);
    const int h2 = static_cast<int>(wideHeight);
    const std::size_t size = static_cast<std::size_t>(w2) * h2;

    // The mask as read, `margin` pixels in from every side of the wider area.
    MaskBuffer source(static_cast<std::uint8_t*>(std::calloc(size, 1)));
    MaskBuffer widened(static_cast<std::uint8_t*>(std::calloc(size, 1)));
    if (!source || !widened)
        return;
    std::uint8_t* const src = source.get();
    for (int row = 0; row < maskHeight_; ++row)
        std::memcpy(src + static_cast<std::size_t>(row + margin) * w2 + margin,
                    maskData_.get() + static_cast<std::size_t>(row) * maskWidth_, maskWidth_);
    std::uint8_t* const out = widened.get();
    std::memcpy(out, src, size);

    // Reaches are read from the unwidened copy only, so the growth does not feed on itself.
    auto clearAt = [&](int x, int y) { return src[static_cast<std::size_t>(y) * w2 + x] == 0; };
    for (int y = 0; y < h2; ++y) {
        for (int x = 0; x < w2; ++x) {
            if (clearAt(x, y))
                continue;
            const int up = y > 0 && clearAt(x, y - 1) ? margin : 0;
            const int down = y + 1 < h2 && clearAt(x, y + 1) ? margin : 0;
            const int left = x > 0 && clearAt(x - 1, y) ? margin : 0;
            const int right = x + 1 < w2 && clearAt(x + 1, y) ? margin : 0;
            if (up == 0 && down == 0 && left == 0 && right == 0)
                continue;
            const int top = std::max(y - up, 0);
            const int bottom = std::min(y + down, h2 - 1);
            const int first = std::max(x - left, 0);
            const int last = std::min(x + right, w2 - 1);
            for (int r = top; r <= bottom; ++r)
                std::memset(out + static_cast<std::size_t>(r) * w2 + first, 1, static_cast<std::size_t>(last - first + 1));
        }
    }
    maskData_ = std::move(widened);
    maskWidth_ = w2;
    maskHeight_ = h2;
    maskMargin_ = margin;
}

bool Clickable::clickHook()
{
    return true;
}

bool Clickable::containsRect(SDL_Rect rect) const
{
    const int left = rect.x;
    const int top = rect.y;
    const int right = rect.x + rect.w;
    const int bottom = rect.y + rect.h;
    return isInside(left, top) && isInside(left, bottom) && isInside(right, top) && isInside(right, bottom);
}

void Clickable::setEntered(bool entered)
{
    entered_ = entered;
}

void Clickable::clearEntered()
{
    entered_ = false;
}

void Clickable::setDragType(std::int32_t type)
{
    dragType_ = type;
}

std::int32_t Clickable::getDragType() const
{
    return dragType_;
}

bool Clickable::isEntered() const
{
    return entered_;
}

bool Clickable::onMouseOver()
{
    entered_ = true;
    return true;
}

bool Clickable::onMouseOut()
{
    entered_ = false;
    return true;
}

bool Clickable::setParam(const std::string& name, const std::string& value)
{
    for (const ClickableProperty& property : PROPERTIES) {
        if (name == property.name) {
            property.apply(*this, value);
            break;
        }
    }
    return Serializable::setParam(name, value);
}

std::string Clickable::getOwnXmlAttributes() const
{
    return " drag=\"" + std::to_string(dragType_) + "\"";
}

std::string Clickable::getXmlAttributes() const
{
    return Serializable::getXmlAttributes() + getOwnXmlAttributes();
}

template <class Archive>
void Clickable::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Placable", boost::serialization::base_object<Placable>(*this));
    ar& make_nvp("maskFile_", maskFile_);
    ar& make_nvp("useCustomArea_", useCustomArea_);
    ar& make_nvp("customRect_", customRect_);
    ar& make_nvp("dragType_", dragType_);
    ar& make_nvp("entered_", entered_);
    ar& make_nvp("sensivityExpansion_", sensivityExpansion_);
    ar& make_nvp("transp_", transp_);
    if constexpr (Archive::is_loading::value) {
        // The mask is not stored: it is built again from its image.
        maskWidth_ = 0;
        maskHeight_ = 0;
        loadMask(maskFile_);
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Clickable)
