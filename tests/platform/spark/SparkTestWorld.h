#pragma once

#include <gtest/gtest.h>

#include "platform/spark/SPK.h"

namespace SPK::test {

// A system of one group made of the parts given, destroyed with its owned parts when the
// test ends. The engine's step settings are put back to plain stepping.
class SparkWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        System::setClampStep(false);
        System::useRealStep();
        randomSeed(1);
    }
    void TearDown() override
    {
        for (Registerable* object : owned_)
            Factory::destroy(object);
    }

    // The system takes ownership of the group; the test of the system.
    System* system(Group* group, const Vector3D& at = Vector3D())
    {
        System* s = System::create();
        s->setTransformPosition(at);
        s->addGroup(group);
        s->updateTransform();
        owned_.push_back(s);
        return s;
    }

    // An immortal model carrying the colour and the size, and a group of it with one
    // emitter.
    static Group* groupWith(Emitter* emitter, std::size_t capacity = 100, Model* model = nullptr)
    {
        if (model == nullptr) {
            model = Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_SIZE);
            model->setImmortal(true);
        }
        Group* group = Group::create(model, capacity);
        group->addEmitter(emitter);
        return group;
    }

    // A static emitter sending `count` particles at once from the point.
    static Emitter* burst(int count, const Vector3D& at = Vector3D())
    {
        Emitter* e = StaticEmitter::create();
        e->setZone(Point::create(at));
        e->setFlow(-1.0f);
        e->setTank(count);
        return e;
    }

    // One particle launched at one unit a second along x from the origin, by a real step of
    // nothing; its system steps by the settings in force after this.
    Group* launchedAlongX()
    {
        Emitter* e = StraightEmitter::create(Vector3D(1.0f, 0.0f, 0.0f));
        e->setForce(1.0f, 1.0f);
        e->setFlow(-1.0f);
        e->setTank(1);
        Group* group = groupWith(e);
        steppedSystem_ = system(group);
        System::useRealStep();
        steppedSystem_->update(0.0f);
        return group;
    }

    std::vector<Registerable*> owned_;
    System* steppedSystem_ = nullptr; // of launchedAlongX
};

inline void expectNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace SPK::test
