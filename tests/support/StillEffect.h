#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "scene/object/IEffects.h"

namespace vantor::test {

// A running effect that never ends and shows nothing: its generator keeps it until it is dropped.
class StillEffect : public IEffects {
public:
    bool isAlive() override { return true; }
    bool isEmpty() override { return false; }
    bool doDraw() override { return true; }
    bool update(int) override { return true; }
    void stop() override {}
    void start() override {}
    void setPosition(double, double) override {}
    void setName(const std::string&) override {}
    std::unique_ptr<IEffects> clone() const override { return std::make_unique<StillEffect>(*this); }
    std::size_t getParticleCount() override { return 0; }
    bool getParticleAlpha(std::size_t, float&) override { return false; }
    bool setParticleAlpha(std::size_t, float) override { return false; }
};

} // namespace vantor::test
