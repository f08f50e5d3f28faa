/*
 * Sets Blitable properties by name and text through setParam, reads back the fields they change,
 * and checks the attribute text written from those fields. Numeric cases start from an object
 * whose values differ from the defaults, so that reading a value, falling back to a default and
 * leaving the field alone can be told apart. The configuration filled in SetUp supplies the
 * numbers behind "@" values and the fallback for moveTime. One test feeds the written text into a
 * second object, so writing and reading have to agree on names and number formats.
 */
#include "scene/object/Blitable.h"

#include <numbers>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/renderer/ImageManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;

class BlitablePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        // Unreadable moveTime text falls back to anim_time, so "soon" gives 900; the other two
        // entries are reached as "@turn" and "@slow". Changing a number here means changing the
        // table below.
        configuration_["anim_time"] = "900";
        configuration_["turn"] = "0.75";
        configuration_["slow"] = "400";
    }
    void TearDown() override { ImageManager::reset(); }

    // An object whose every field the properties touch differs from the properties'
    // defaults, so that a default taken shows.
    static std::unique_ptr<Blitable> prepared()
    {
        auto object = std::make_unique<Blitable>("prop");
        object->animCount_ = 7;
        object->animMaxCount_ = 7;
        object->minOpacity_ = 0.9f;
        object->maxOpacity_ = 0.1f;
        object->vel_ = 9;
        // 100 is neither the 255 that unreadable curOpac text gives nor a value that any case
        // sets, so a refused number shows as an unchanged 100.
        object->color_.a_ = 100;
        object->setMoveTime(5);
        object->setAnimTime(5);
        object->hint_ = Blitable::HINT_FORCED;
        object->setBlendType(Blitable::BLEND_SEQ);
        object->stopLastFrame_ = true;
        object->setAngle(3);
        return object;
    }

    CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
};

TEST_F(BlitablePropertiesTest, EveryPropertyWithItsValueAndItsDefaultForUnreadableText)
{
    using Read = double (*)(Blitable&);
    // Lambdas without captures convert to plain function pointers and so fit in the table. All of
    // them return double, which lets one comparison serve ints, floats, bools and enumerators.
    const Read animCount = [](Blitable& o) { return double(o.animCount_); };
    const Read animMaxCount = [](Blitable& o) { return double(o.animMaxCount_); };
    const Read minOpac = [](Blitable& o) { return double(o.minOpacity_); };
    const Read maxOpac = [](Blitable& o) { return double(o.maxOpacity_); };
    const Read alpha = [](Blitable& o) { return double(o.color_.a_); };
    const Read speed = [](Blitable& o) { return o.vel_; };
    const Read moveTime = [](Blitable& o) { return o.moveTime_; };
    const Read animTime = [](Blitable& o) { return double(o.getAnimTime()); };
    const Read hint = [](Blitable& o) { return double(o.hint_); };
    const Read blend = [](Blitable& o) { return double(o.getBlendType()); };
    const Read stopLast = [](Blitable& o) { return double(o.stopLastFrame_); };
    const Read angle = [](Blitable& o) { return o.getPosition().rho_; };
    const Read drawEffect = [](Blitable& o) { return double(o.drawEffect_); };
    constexpr double pi = std::numbers::pi;

    // Numbers are read from the front of the text: "12abc" gives 12, while "many" gives the
    // default. curOpac is stored times 255, so 0.5 becomes 127.5, and values outside 0 to 1 are
    // refused. "nan" is refused too and leaves moveTime at 5. drho is in degrees: 90 becomes pi /
    // 2. Words are matched by exact case, so "Seq" means no blend.
    const struct {
        const char* name;
        const char* value;
        Read read;
        double expected;
    } cases[] = {
        {"meshTest", "true", drawEffect, 2},
        {"meshTest", "false", drawEffect, 2},
        {"animCount", "3.5", animCount, 3.5},
        {"animCount", "12abc", animCount, 12},
        {"animCount", "many", animCount, 0},
        {"animMaxCount", "4", animMaxCount, 4},
        {"animMaxCount", "none", animMaxCount, -1},
        {"minOpac", "0.25", minOpac, 0.25},
        {"minOpac", "", minOpac, 0},
        {"maxOpac", "0.75", maxOpac, 0.75},
        {"maxOpac", "full", maxOpac, 1},
        {"curOpac", "0.5", alpha, 127.5},
        {"curOpac", "2", alpha, 100},
        {"curOpac", "-1", alpha, 100},
        {"curOpac", "opaque", alpha, 255},
        {"speed", "2.5", speed, 2.5},
        {"speed", "fast", speed, 1},
        {"moveTime", "250", moveTime, 250},
        {"moveTime", "@slow", moveTime, 400},
        {"moveTime", "soon", moveTime, 900},
        {"moveTime", "nan", moveTime, 5},
        {"animTime", "250", animTime, 250},
        {"animTime", "x", animTime, 1000},
        {"showHint", "true", hint, Blitable::HINT_SHOWN},
        {"showHint", "false", hint, Blitable::HINT_HIDDEN},
        {"showHint", "forced", hint, Blitable::HINT_FORCED},
        {"showHint", "TRUE", hint, Blitable::HINT_FORCED},
        {"blend", "seq", blend, Blitable::BLEND_SEQ},
        {"blend", "parallel", blend, Blitable::BLEND_PARALLEL},
        {"blend", "none", blend, Blitable::BLEND_NONE},
        {"blend", "Seq", blend, Blitable::BLEND_NONE},
        {"stopLastFrame", "true", stopLast, 1},
        {"stopLastFrame", "yes", stopLast, 0},
        {"rho", "1.5", angle, 1.5},
        {"rho", "@turn", angle, 0.75},
        {"rho", "left", angle, 0},
        {"drho", "90", angle, pi / 2},
        {"drho", "left", angle, 0},
        {"noSuchProperty", "1", animCount, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = \"" + c.value + "\"");
        auto object = prepared();
        // The answer is true even for an unknown name or a refused value, so it does not tell
        // whether anything changed; only the field does.
        EXPECT_TRUE(object->setParam(c.name, c.value));
        EXPECT_NEAR(c.read(*object), c.expected, 1e-6);
    }
}

// Names that belong to the base class must still take effect through Blitable's setParam and not
// get lost among its own properties.
TEST_F(BlitablePropertiesTest, RootPropertiesStillApply)
{
    auto object = prepared();
    EXPECT_TRUE(object->setParam("visible", "false"));
    EXPECT_FALSE(object->isVisible());
    EXPECT_TRUE(object->setParam("fps", "25"));
    EXPECT_EQ(object->getFps(), 25.0f);
}

TEST_F(BlitablePropertiesTest, LayerSwitchesByIndex)
{
    // An index past the end, a negative one, text that is not a number and a null entry must all
    // leave the layers as they were; index -1 in the table stands for that.
    const struct {
        const char* name;
        const char* value;
        bool overlay;
        int index; // the entry that changes, -1 for none
        bool drawn;
    } cases[] = {
        {"overlay_on", "1", true, 1, true},
        {"overlay_off", "0", true, 0, false},
        {"underlay_on", "0", false, 0, true},
        {"underlay_off", "1", false, 1, false},
        {"overlay_on", "3", true, -1, false},
        {"overlay_on", "-1", true, -1, false},
        {"overlay_on", "two", true, -1, false},
        {"underlay_on", "2", false, -1, false}, // a null entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        Blitable object("host");
        Blitable* layers[2][2];
        for (int list = 0; list < 2; ++list) {
            for (int i = 0; i < 2; ++i) {
                layers[list][i] = new Blitable("layer");
                // The layers start enabled, answering the mouse and invisible, the reverse of what
                // a switch leaves behind, so an entry that was touched differs from the others in
                // every check.
                layers[list][i]->invoke(); // enabled, answering the mouse
                layers[list][i]->clearFlags(FLAG_VISIBLE);
                // Drawn flags start as the opposite of what the switch sets.
                if (list == 0)
                    object.addOverlay(layers[0][i], !c.drawn);
                else
                    object.addUnderlay(layers[1][i], !c.drawn);
            }
        }
        // Added after the two real underlays, so it has index 2, the one that the last case
        // addresses.
        object.addUnderlay(nullptr, false);
        EXPECT_TRUE(object.setParam(c.name, c.value));
        const auto& list = c.overlay ? object.getOverlays() : object.getUnderlays();
        for (int i = 0; i < 2; ++i) {
            // Switching on and switching off both make the layer visible and stop it from being
            // enabled and answering the mouse; only the drawn flag differs between them.
            const bool switched = (i == c.index);
            EXPECT_EQ(list[i].second, switched ? c.drawn : !c.drawn) << "entry " << i;
            EXPECT_EQ(list[i].first->isVisible(), switched) << "entry " << i;
            EXPECT_EQ(list[i].first->isSensitive(), !switched) << "entry " << i;
            EXPECT_EQ(list[i].first->isEnabled(), !switched) << "entry " << i;
        }
    }
}

TEST_F(BlitablePropertiesTest, LensPropertyLoadsTheLensTextureOrSwitchesTheLensOff)
{
    textures_.writePng("glass.png", test::TestImage(4, 4));
    Blitable object("lensed");
    object.setParam("lens", "glass.png");
    EXPECT_TRUE(object.isLensActivated());
    EXPECT_EQ(object.getLensName(), "glass.png");
    for (const char* off : {"none", ""}) {
        SCOPED_TRACE(off);
        // The lens is switched on again in each round, so that both "none" and the empty text have
        // something to switch off.
        object.setParam("lens", "glass.png");
        object.setParam("lens", off);
        EXPECT_FALSE(object.isLensActivated());
        EXPECT_EQ(object.getLensName(), "");
    }
}

TEST_F(BlitablePropertiesTest, AttributeTextFollowsTheRootsInItsOrder)
{
    Blitable object("sign");
    object.vel_ = 2;
    object.setBlendType(Blitable::BLEND_PARALLEL);
    // The qualified call gets the base class's part alone. The full text must be that part
    // followed by Blitable's own attributes in a fixed order.
    const std::string root = object.Serializable::getXmlAttributes();
    EXPECT_EQ(object.getXmlAttributes(), root + " speed=\"2\" blend=\"parallel\" animMaxCount=\"0\" animCount=\"0\""
                                                " maxOpac=\"1\" minOpac=\"0\" curOpac=\"1\" lens=\"\"");
    EXPECT_THAT(root, ::testing::HasSubstr(" name=\"sign\""));

    object.vel_ = 0.1;
    object.setBlendType(Blitable::BLEND_SEQ);
    object.animMaxCount_ = -1;
    object.animCount_ = 2.5f;
    // The opacity is written on the 0 to 1 scale, not as the stored alpha of 0 to 255, which
    // matches what curOpac reads.
    object.setOwnOpacity(0.5f);
    object.setLensName("a\"b<c>&d");
    EXPECT_EQ(object.getOwnXmlAttributes(), " speed=\"0.1\" blend=\"seq\" animMaxCount=\"-1\" animCount=\"2.5\""
                                            " maxOpac=\"1\" minOpac=\"0\" curOpac=\"0.5\""
                                            " lens=\"a&quot;b&lt;c&gt;&amp;d\"");
    // A blend value that is neither sequential nor parallel is written as "none".
    object.setBlendType(7);
    EXPECT_THAT(object.getOwnXmlAttributes(), ::testing::HasSubstr(" blend=\"none\""));
}

TEST_F(BlitablePropertiesTest, AttributesReadBackAsTheSameValues)
{
    // What the attribute text writes, setParam reads back to the same object state.
    Blitable written("a");
    written.vel_ = 3.25;
    written.setBlendType(Blitable::BLEND_SEQ);
    written.animMaxCount_ = 4;
    written.animCount_ = 1;
    written.maxOpacity_ = 0.75f;
    written.minOpacity_ = 0.125f;
    written.setOwnOpacity(0.25f);
    Blitable read("b");
    for (const char* name : {"speed", "blend", "animMaxCount", "animCount", "maxOpac", "minOpac", "curOpac"}) {
        const std::string text = written.getOwnXmlAttributes();
        // The leading space makes the search match whole attribute names only. The value runs from
        // behind the opening quote to the next quote: speed="3.25" yields 3.25.
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = text.find(key) + key.size();
        read.setParam(name, text.substr(at, text.find('"', at) - at));
    }
    // Own attributes only, because the two objects have different names. The numbers chosen are
    // exact in binary, so no rounding can make the texts differ, and the lens is empty in both.
    EXPECT_EQ(read.getOwnXmlAttributes(), written.getOwnXmlAttributes());
}

} // namespace
} // namespace vantor
