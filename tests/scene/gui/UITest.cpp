#include "scene/gui/UI.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// A panel whose fixed objects are: a button "_hint_button", a frame overlay "zoomFrame"
// holding "_zoom_close_a" and "_hint_indicator", a null entry, and a second overlay
// "_zoom_close_frame" holding "_zoom_close_b".
class UIFixed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_.fixed_.push_back(named(new Serializable(), "_hint_button"));
        ui_.fixed_.push_back(overlay("zoomFrame", {"_zoom_close_a", "_hint_indicator"}));
        ui_.fixed_.push_back(nullptr);
        ui_.fixed_.push_back(overlay("_zoom_close_frame", {"_zoom_close_b"}));
    }

    static Serializable* named(Serializable* object, const std::string& name)
    {
        object->setName(name);
        return object;
    }

    static Serializable* overlay(const std::string& name, const std::vector<std::string>& children)
    {
        auto* frame = new CompositeObject(name);
        frame->setType(17);
        for (const std::string& child : children)
            frame->addObject(named(new Serializable(), child), false);
        return frame;
    }

    static std::vector<std::string> names(const std::vector<Serializable*>& objects)
    {
        std::vector<std::string> result;
        for (const Serializable* object : objects)
            result.push_back(object->getName());
        return result;
    }

    UI ui_;
};

TEST_F(UIFixed, FindFixedLooksIntoFrameOverlays)
{
    const std::pair<const char*, const char*> cases[] = {
        {"_hint_button", "_hint_button"},       {"zoomFrame", "zoomFrame"},
        {"_hint_indicator", "_hint_indicator"}, {"_zoom_close_b", "_zoom_close_b"},
        {"_hint", nullptr},                     {"", nullptr},
    };
    for (const auto& [name, found] : cases) {
        SCOPED_TRACE(name);
        const Serializable* object = ui_.findFixed(name);
        EXPECT_EQ(object == nullptr ? "" : object->getName(), found == nullptr ? "" : found);
    }
}

TEST_F(UIFixed, FindFixedContainingGivesEachOverlayWithItsMatchingChildren)
{
    EXPECT_EQ(names(ui_.findFixedContaining("_zoom_close")),
              (std::vector<std::string>{"_zoom_close_a", "_zoom_close_frame", "_zoom_close_b"}));
    EXPECT_EQ(names(ui_.findFixedContaining("_hint_")),
              (std::vector<std::string>{"_hint_button", "_hint_indicator"}));
    EXPECT_TRUE(ui_.findFixedContaining("nothing").empty());
}

TEST_F(UIFixed, OwnOpacityReachesTheFixedObjectsAndTheItems)
{
    auto* item = new CollectObject();
    ui_.inventory_.push_back(item);
    ui_.inventory_.push_back(nullptr);
    auto* fixedItem = new CollectObject();
    ui_.fixed_.push_back(fixedItem);

    ui_.setOwnOpacity(0.25f);
    EXPECT_FLOAT_EQ(ui_.getOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(item->getOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(fixedItem->getOpacity(), 0.25f);

    // A NaN reaches none of them.
    ui_.setOwnOpacity(std::nanf(""));
    EXPECT_FLOAT_EQ(item->getOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(fixedItem->getOpacity(), 0.25f);
}

TEST_F(UIFixed, TheMainPartSwitchesOnAndOff)
{
    EXPECT_TRUE(ui_.isMainShown());
    ui_.hideMain();
    EXPECT_FALSE(ui_.isMainShown());
    EXPECT_FALSE(ui_.showMain_);
    ui_.showMain();
    EXPECT_TRUE(ui_.isMainShown());
}

} // namespace
} // namespace vantor
