// The stored numbers of the screens and of the scene manager's level settings, each at the
// extremes of its type: the read refuses the file naming the number, or the game plays it
// bounded.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::BoundValue;
using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

// Either side of the sides a level's screen may have, in pixels, and of the dim layer's opacities.
const std::vector<BoundValue> SCREEN_SIDE = {{"the lower bound", 1, Expect::Played},
                                             {"below the lower bound", 0, Expect::Refused},
                                             {"the bound", 16384, Expect::Played},
                                             {"past the bound", 16385, Expect::Refused}};
const std::vector<BoundValue> OPACITY = {{"the lower bound", 0.0, Expect::Played},
                                         {"below the lower bound", -0.001, Expect::Refused},
                                         {"the bound", 1.0, Expect::Played},
                                         {"past the bound", 1.001, Expect::Refused}};

// A close-up about to fly in from a point of the room: the room's next step shows it.
Serializable* closeUpFlyingIn(Scene& room)
{
    configuration_["fly_scene_decrease"] = "0.5";
    configuration_["fly_scene_time"] = "200";
    auto* closeUp = new Scene("closeup");
    closeUp->setType(Scene::OT_ZOOM);
    closeUp->emergingType_ = Scene::EMERGING_FLY;
    closeUp->emergingPoint_ = Vector2d(300.0, 200.0);
    closeUp->autoHintTimer_ = 500;
    SceneManager::scenes_.push_back(closeUp);
    ObjectManager::objects_["closeup"] = closeUp;
    Step show(ST_SHOW_SCENE, {280.0f, 180.0f, 40.0f, 40.0f}, 0);
    show.setStr("closeup");
    room.addStep(show);
    return closeUp;
}

// The level's settings with the dim layer drawn over the screens.
Serializable* dimmedLevel(Scene& /*room*/)
{
    SceneManager::dimCoef_ = 0.5f;
    SceneManager::dimCoefMin_ = 0.0f;
    SceneManager::dimCoefMax_ = SceneManager::DEFAULT_DIM_MAX;
    SceneManager::dimDrawLevel_ = SceneManager::DIM_AFTER_SCENES;
    SceneManager::debugLevel_ = 0;
    return nullptr;
}

template <class T>
test::StoredNumber managerNumber(const std::string& name, T& field, const std::vector<test::BoundValue>& besides = {})
{
    return test::storedNumber(
        name, [&field](Serializable*) -> auto& { return field; }, besides);
}

const std::vector<StoredClass>& classes()
{
    static const std::vector<StoredClass> table = {
        {"Scene",
         closeUpFlyingIn,
         {
             VANTOR_NUMBER(Scene, autoHintTimer_),
             VANTOR_NUMBER(Scene, emergingType_),
             VANTOR_NUMBER(Scene, emergingPoint_.x_, {"the bound", 1.0e6, Expect::Played},
                           {"past the bound", 1000001.0, Expect::Refused}),
             VANTOR_NUMBER(Scene, emergingPoint_.y_, {"the lower bound", -1.0e6, Expect::Played},
                           {"past the lower bound", -1000001.0, Expect::Refused}),
         },
         {}},
        {"SceneManager",
         dimmedLevel,
         {
             managerNumber("SceneManager::debugLevel_", SceneManager::debugLevel_),
             managerNumber("SceneManager::width_", SceneManager::width_, SCREEN_SIDE),
             managerNumber("SceneManager::height_", SceneManager::height_, SCREEN_SIDE),
             managerNumber("SceneManager::dimCoef_", SceneManager::dimCoef_, OPACITY),
             managerNumber("SceneManager::dimCoefMin_", SceneManager::dimCoefMin_, OPACITY),
             managerNumber("SceneManager::dimCoefMax_", SceneManager::dimCoefMax_, OPACITY),
             managerNumber("SceneManager::dimDrawLevel_", SceneManager::dimDrawLevel_),
         },
         {}},
    };
    return table;
}

class SceneStoredNumbers : public StoredNumberTest {};

TEST_P(SceneStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Each, SceneStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())),
                         test::NamedCases());

} // namespace
} // namespace vantor
