// The properties a drawable object takes by name from scene descriptions, and the
// attribute text it writes for them.

#include <cstdio>
#include <numbers>
#include <sstream>
#include <string_view>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/Blitable.h"
#include "scene/object/PointerView.h"

namespace vantor {

namespace {

// The leading number of the text, as "%f" reads it; the default when there is none.
float scanFloat(const std::string& value, float defaultValue)
{
    // Starts at the default because the scan's own result is not looked at: whatever the scan
    // leaves in the variable is the answer.
    float number = defaultValue;
    scanLeadingFloat(value, number);
    return number;
}

int scanInt(const std::string& value, int defaultValue)
{
    int number = defaultValue;
    scanLeadingInt(value, number);
    return number;
}

// Shows a layer of the list (drawn) or stops drawing it; the layer becomes visible and
// neither enabled nor answering the mouse either way. Indexes outside the list and empty
// entries are ignored.
void switchLayer(std::vector<std::pair<Blitable*, bool>>& layers, const std::string& value, bool drawn)
{
    // Text without a leading number gives -1, which the range test below rejects, so a malformed
    // value changes no layer.
    const int index = scanInt(value, -1);
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size())
        return;
    // Bound by reference, so the assignment to isDrawn below changes the entry in the object's own
    // list.
    auto& [layer, isDrawn] = layers[static_cast<std::size_t>(index)];
    if (layer == nullptr)
        return;
    // Turning a layer off does not clear its visible flag; only the bool stored beside the pointer
    // tells the two cases apart.
    layer->clearFlags(FLAG_SENSITIVE | FLAG_ENABLED);
    layer->setFlags(FLAG_VISIBLE);
    isDrawn = drawn;
}

// The lambdas in the table capture nothing, so they convert to plain function pointers and the
// table can be constexpr.
struct Property {
    std::string_view name;
    void (*apply)(Blitable& object, const std::string& value);
};

// Names match exactly, case included, and the first match wins, so a second entry with the same
// name would never run. "rho" passes its number on as it is, while "drho" converts degrees to
// radians first: 90 becomes 90 / 180 * pi, about 1.5708.
constexpr Property PROPERTIES[] = {
    {"meshTest", [](Blitable& o, const std::string&) { o.setDrawEffect(Blitable::DRAW_EFFECT_STRIPS); }},
    {"animCount", [](Blitable& o, const std::string& v) { o.animCount_ = scanFloat(v, 0.0f); }},
    {"animMaxCount", [](Blitable& o, const std::string& v) { o.animMaxCount_ = scanFloat(v, -1.0f); }},
    {"minOpac", [](Blitable& o, const std::string& v) { o.minOpacity_ = scanFloat(v, 0.0f); }},
    {"curOpac", [](Blitable& o, const std::string& v) { o.setOwnOpacity(scanFloat(v, 1.0f)); }},
    {"maxOpac", [](Blitable& o, const std::string& v) { o.maxOpacity_ = scanFloat(v, 1.0f); }},
    {"speed", [](Blitable& o, const std::string& v) { o.vel_ = scanFloat(v, 1.0f); }},
    {"moveTime",
     [](Blitable& o, const std::string& v) { o.setMoveTime(parseDouble(v, getConfigFloat("anim_time", 0.0f))); }},
    {"underlay_on", [](Blitable& o, const std::string& v) { switchLayer(o.underlays_, v, true); }},
    {"underlay_off", [](Blitable& o, const std::string& v) { switchLayer(o.underlays_, v, false); }},
    {"overlay_on", [](Blitable& o, const std::string& v) { switchLayer(o.overlays_, v, true); }},
    {"overlay_off", [](Blitable& o, const std::string& v) { switchLayer(o.overlays_, v, false); }},
    {"lens",
     [](Blitable& o, const std::string& v) {
         // Both spellings remove the lens, and the early return keeps "none" from being loaded as
         // a texture name.
         if (v.empty() || v == "none") {
             o.setLensName(std::string());
             o.setLensActivated(false);
             return;
         }
         o.setLensName(v);
         PointerView::current().loadLensTexture(v);
         o.setLensActivated(true);
     }},
    {"blend",
     [](Blitable& o, const std::string& v) {
         // Any unknown word selects BLEND_NONE, so a misspelt value resets an earlier blend type.
         o.setBlendType(v == "seq" ? Blitable::BLEND_SEQ
                                   : (v == "parallel" ? Blitable::BLEND_PARALLEL : Blitable::BLEND_NONE));
     }},
    {"animTime", [](Blitable& o, const std::string& v) { o.setAnimTime(scanFloat(v, 1000.0f)); }},
    {"showHint",
     [](Blitable& o, const std::string& v) {
         // Unlike "blend", an unknown word here leaves the current hint state as it was.
         if (v == "true")
             o.hint_ = Blitable::HINT_SHOWN;
         else if (v == "false")
             o.hint_ = Blitable::HINT_HIDDEN;
         else if (v == "forced")
             o.hint_ = Blitable::HINT_FORCED;
     }},
    {"stopLastFrame", [](Blitable& o, const std::string& v) { o.stopLastFrame_ = (v == "true"); }},
    {"rho", [](Blitable& o, const std::string& v) { o.setAngle(parseDouble(v, 0.0)); }},
    {"drho", [](Blitable& o, const std::string& v) { o.setAngle(parseDouble(v, 0.0) / 180.0 * std::numbers::pi); }},
};

// Each attribute brings its own leading space, so calls can be chained onto any text without
// separators.
template <class T>
void appendAttribute(std::string& out, std::string_view name, const T& value)
{
    // A default stream writes floats with six significant digits, so 0.12345678 becomes 0.123457
    // and a value read back may differ slightly.
    std::ostringstream text;
    text << value;
    out += ' ';
    out += name;
    out += "=\"";
    out += escapeXmlAttribute(text.str());
    out += '"';
}

} // namespace

// Both bases see every property before the table does, so for a name they share this class has the
// last word. Their results are dropped and the answer is true even for a name nobody knows.
bool Blitable::setParam(const std::string& name, const std::string& value)
{
    Placable::setParam(name, value);
    EffectContainer::setParam(name, value);
    for (const Property& property : PROPERTIES) {
        if (property.name == name) {
            property.apply(*this, value);
            break;
        }
    }
    return true;
}

std::string Blitable::getXmlAttributes() const
{
    return Placable::getXmlAttributes() + getOwnXmlAttributes();
}

std::string Blitable::getOwnXmlAttributes() const
{
    std::string out = EffectContainer::getXmlAttributes();
    appendAttribute(out, "speed", vel_);
    // These are the words the "blend" property reads, so the type survives being written and read
    // again.
    appendAttribute(out, "blend",
                    blendType_ == BLEND_SEQ ? "seq" : (blendType_ == BLEND_PARALLEL ? "parallel" : "none"));
    appendAttribute(out, "animMaxCount", animMaxCount_);
    appendAttribute(out, "animCount", animCount_);
    appendAttribute(out, "maxOpac", maxOpacity_);
    appendAttribute(out, "minOpac", minOpacity_);
    // Opacity is taken from the colour's alpha and scaled by 255: an alpha of 51 is written as
    // 0.2.
    appendAttribute(out, "curOpac", color_.a_ / 255.0f);
    // With no lens the name is empty, which the "lens" property reads back as no lens.
    appendAttribute(out, "lens", lensName_);
    return out;
}

} // namespace vantor
