#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "builder/SamplePointer.h"
#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/Cursor.h"

// The cellar's altar, played through the real program: the whole of its picture takes the
// bell, and the pointer shows it as a thing to use while the bell is carried over it.
namespace vantor {
namespace {

struct AltarSpot {
    const char* name;
    Spot at;
};

void PrintTo(const AltarSpot& spot, std::ostream* out)
{
    *out << spot.name;
}

// Bare cellar floor left of the altar, away from every thing and way.
constexpr Spot BESIDE_THE_ALTAR{610, 560};

class AltarRoad : public MainRoad, public ::testing::WithParamInterface<AltarSpot> {};

TEST_P(AltarRoad, TakesTheBellAnywhereOnItsPictureUnderTheUseLook)
{
    const Spot at = GetParam().at;
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    click(CELLAR_SIGN);
    ASSERT_EQ(scene(), "cellar");
    click(CHEST_LID);
    walk::takeIntoHand(*this, BELL, "bell");
    if (HasFatalFailure())
        return;
    auto& altar = dynamic_cast<PutObject&>(object("altar"));

    movePointer(BESIDE_THE_ALTAR);
    frames(3);
    EXPECT_EQ(Cursor::getAnimationName(), "") << "bare floor shows the plain arrow";
    movePointer(at);
    frames(3);
    EXPECT_EQ(Cursor::getAnimationName(), tools::USE_LOOK) << "the bell over the altar";

    click(at);
    EXPECT_TRUE(altar.isComplete()) << "the altar gave the bell back";
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    EXPECT_EQ(variable("cellar.altar"), "done");
    ASSERT_EQ(altar.objects_.size(), 1u);
    EXPECT_TRUE(altar.objects_.front()->isVisible()) << "the bell stands on the altar";

    movePointer(BESIDE_THE_ALTAR);
    frames(3);
    EXPECT_EQ(Cursor::getAnimationName(), "") << "the look stays after the pointer left the altar";
}

// The altar's top, its carved body and the bell carved in it.
INSTANTIATE_TEST_SUITE_P(Spots, AltarRoad,
                         ::testing::Values(AltarSpot{"Top", {780, 417}}, AltarSpot{"Body", {700, 520}},
                                           AltarSpot{"CarvedBell", {780, 492}}),
                         [](const ::testing::TestParamInfo<AltarSpot>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
