// The draw-nothing renderer as its own particle renderer: systems drawn through it draw
// nothing, and destroying or copying them never deletes or copies it.
#include "scene/renderer/Mock/MockRenderer.h"

#include <gtest/gtest.h>

#include "platform/spark/SPK.h"
#include "scene/renderer/StubRenderer.h"

namespace vantor {
namespace {

TEST(MockRendererEffects, IsItsOwnParticleRendererAndOutlivesTheSystemsUsingIt)
{
    MockRenderer& mock = MockRenderer::instance();
    RendererEffectsBase* effects = mock.createEffectsRenderer();
    ASSERT_EQ(effects, static_cast<RendererEffectsBase*>(&mock));
    EXPECT_EQ(effects->getClassName(), "MockRenderer");
    EXPECT_EQ(effects->getScaleX(), 1.0f);
    EXPECT_TRUE(mock.getEffectsRenderers().empty()) << "not in its own list";
    EXPECT_EQ(StubRenderer::instance().createEffectsRenderer(), nullptr);

    SPK::Model* model = SPK::Model::create();
    model->setImmortal(true);
    SPK::Group* group = SPK::Group::create(model, 10);
    SPK::Emitter* emitter = SPK::StaticEmitter::create();
    emitter->setFlow(-1.0f);
    emitter->setTank(3);
    group->addEmitter(emitter);
    group->setRenderer(effects);
    SPK::System* system = SPK::System::create();
    system->addGroup(group);
    system->update(0.1f);
    system->render(); // draws nothing, touches no device

    SPK::System* copy = SPK::Factory::copy(system);
    EXPECT_EQ(copy->getGroups()[0]->getRenderer(), effects) << "held, not copied";
    SPK::Factory::destroy(copy);
    SPK::Factory::destroy(system); // the sanitizer reports the renderer deleted or the rest lost

    // Its particle texture stays empty whatever it is given: no texture, no exit.
    effects->setTexture(Texture());
    EXPECT_EQ(effects->getTexture().path_, "");
    effects->releaseResources();
    effects->restoreResources();
    EXPECT_EQ(effects->getTexture().getHandle(), 0u);
    EXPECT_EQ(effects->clone(), nullptr);
}

} // namespace
} // namespace vantor
