#include "scene/object/Clickable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/renderer/ImageManager.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/object/Clickable";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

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
         const int margin = parseInt(value, fallback);
         object.sensivityExpansion_ = std::min(margin, Clickable::MOST_HIT_MARGIN);
         if (margin > Clickable::MOST_HIT_MARGIN)
             VLOG(CODE_WARNING, FILE_CONST, "vantor::Clickable::setParam")
                 << "WARNING: \"" << object.getName() << "\": hit margin \"small\" of " << margin
                 << " pixels is more than the " << Clickable::MOST_HIT_MARGIN << " taken; "
                 << Clickable::MOST_HIT_MARGIN << " is used" << logEnd;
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

Clickable::Area Clickable::widenedArea(Vector5d& placement) const
{
    const SDL_Rect rect = getRect();
    placement = getPosition();
    // Wide enough that no margin, position and size can overflow or wrap.
    Area area{rect.x, rect.y, std::int64_t(rect.x) + rect.w, std::int64_t(rect.y) + rect.h};
    const std::int32_t s = sensivityExpansion_;
    if (s <= 0)
        return area;
    placement.w_ += 2.0 * s;
    placement.h_ += 2.0 * s;
    area.left -= s;
    area.top -= s;
    area.right += s;
    area.bottom += s;
    return area;
}

bool Clickable::isInside(int x, int y) const
{
    if (!isSensitive() || transp_)
        return false;
    Vector5d placement;
    const Area area = widenedArea(placement);

    bool inArea;
    if (placement.rho_ == 0.0) {
        // Strictly inside: no edge of the rectangle belongs to it.
        inArea = area.left < x && x < area.right && area.top < y && y < area.bottom;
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
    if (margin <= 0 || wideWidth > MAX_MASK_SIDE || wideHeight > MAX_MASK_SIDE)
        return;
    const std::size_t w2 = static_cast<std::size_t>(wideWidth);
    const std::size_t h2 = static_cast<std::size_t>(wideHeight);
    const std::size_t m = static_cast<std::size_t>(margin);
    const std::size_t width = static_cast<std::size_t>(maskWidth_);
    const std::size_t height = static_cast<std::size_t>(maskHeight_);

    // The mask as read, `margin` pixels in from every side of the wider area.
    MaskBuffer widened(static_cast<std::uint8_t*>(std::calloc(w2 * h2, 1)));
    if (!widened)
        return;
    std::uint8_t* const out = widened.get();
    const std::uint8_t* const mask = maskData_.get();
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(out + (row + m) * w2 + m, mask + row * width, width);

    // A solid pixel reaches `margin` pixels towards each of its clear neighbours: the rectangle
    // it reaches is set. Neighbours are read from the mask as read, so the growth does not feed
    // on itself. The rectangles are summed in a difference table, so the cost is the widened
    // mask's cells whatever the margin; a cell is covered by at most (2 margin + 1)^2 of them,
    // which the counts hold.
    const auto solid = [&](std::size_t x, std::size_t y) {
        return x < width && y < height && mask[y * width + x] != 0;
    };
    const std::size_t stride = w2 + 1;
    std::vector<std::int32_t> starts(stride * (h2 + 1), 0);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (!solid(x, y))
                continue;
            // Outside the mask is clear: the wider area leaves room for the whole reach there.
            const std::size_t up = solid(x, y - 1) ? 0 : m;
            const std::size_t down = solid(x, y + 1) ? 0 : m;
            const std::size_t left = solid(x - 1, y) ? 0 : m;
            const std::size_t right = solid(x + 1, y) ? 0 : m;
            if (up == 0 && down == 0 && left == 0 && right == 0)
                continue;
            const std::size_t top = y + m - up;
            const std::size_t bottom = y + m + down + 1;
            const std::size_t first = x + m - left;
            const std::size_t last = x + m + right + 1;
            ++starts[top * stride + first];
            --starts[top * stride + last];
            --starts[bottom * stride + first];
            ++starts[bottom * stride + last];
        }
    }
    // Running sums along each row, then down each column, give each cell's cover.
    for (std::size_t y = 0; y < h2; ++y) {
        std::int32_t* const row = starts.data() + y * stride;
        for (std::size_t x = 1; x < w2; ++x)
            row[x] += row[x - 1];
        if (y > 0) {
            const std::int32_t* const above = row - stride;
            for (std::size_t x = 0; x < w2; ++x)
                row[x] += above[x];
        }
        for (std::size_t x = 0; x < w2; ++x)
            if (row[x] > 0)
                out[y * w2 + x] = 1;
    }
    maskData_ = std::move(widened);
    maskWidth_ = static_cast<std::int32_t>(w2);
    maskHeight_ = static_cast<std::int32_t>(h2);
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
        // The mask is widened by the margin as it is read: a margin past the bound is damage.
        if (sensivityExpansion_ > MOST_HIT_MARGIN)
            throw ValueRangeError("\"" + getName() + "\": hit margin sensivityExpansion_ is "
                                  + std::to_string(sensivityExpansion_) + " pixels, more than the "
                                  + std::to_string(MOST_HIT_MARGIN) + " taken");
        // The mask is not stored: it is built again from its image.
        maskWidth_ = 0;
        maskHeight_ = 0;
        loadMask(maskFile_);
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Clickable)
