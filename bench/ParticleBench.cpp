// How fast particle groups are stepped and drawn through the Direct3D particle renderer on
// the software device, beside a plain loop doing the same motion and corner arithmetic.
//
// The scene: 10,000 live particles, 8 x 8-pixel coloured quads (no texture) spread over a
// 1024 x 768 window, in two groups of 5,000: one alpha-blended, one additive. Particles are
// immortal and wrap around the screen, so the count stays at 10,000.
// - ParticlesUpdateAndDraw/rotated:0|1: one step of 20 ms of both groups and their draw (the
//   frame's clear and present not timed); with rotated:1, half the particles are turned.
// - ParticlesUpdate: the step alone.
// - PlainLoop/rotated:0|1: an array of plain records: the same step (gravity, motion) and the
//   four corners of each quad (turned for half of them with rotated:1), no drawing.
// Counter "particles_per_ms": particles stepped (and drawn) per millisecond.

#include <SDL/SDL.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/spark/SPK.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/DX9/DirectXRendererEffects.h"
#include "scene/renderer/RendererSelection.h"

namespace {

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
constexpr int PER_GROUP = 5000;
constexpr float STEP = 0.02f;

// Keeps particles on the screen: what leaves on one side comes back on the other.
class Wrap : public SPK::Modifier {
public:
    Wrap() : SPK::Modifier(nullptr, SPK::ALWAYS) {}
    std::string getClassName() const override { return "Wrap"; }
    Registerable* clone() const override { return new Wrap(*this); }

protected:
    void modify(SPK::Particle& p, float, SPK::Group&) override
    {
        SPK::Vector3D& at = p.position();
        at.x = at.x < 0.0f ? at.x + SCREEN_W : (at.x >= SCREEN_W ? at.x - SCREEN_W : at.x);
        at.y = at.y < 0.0f ? at.y + SCREEN_H : (at.y >= SCREEN_H ? at.y - SCREEN_H : at.y);
    }
};

struct ParticleScene {
    explicit ParticleScene(bool rotated)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        vantor::rendererKind_ = vantor::RENDERER_DIRECTX;
        renderer.start();
        renderer.initScreen(vantor::ScreenMode::fit(SCREEN_W, SCREEN_H, 32, false, 0, 0));
        SPK::randomSeed(7);
        system = SPK::System::create();
        for (const SPK::BlendingMode blending : {SPK::BLENDING_ALPHA, SPK::BLENDING_ADD}) {
            SPK::Model* model = SPK::Model::create(SPK::FLAG_RED | SPK::FLAG_GREEN | SPK::FLAG_BLUE | SPK::FLAG_ALPHA |
                                                   SPK::FLAG_SIZE | (rotated ? SPK::FLAG_ANGLE : 0u));
            model->setImmortal(true);
            model->setParam(SPK::PARAM_SIZE, 8.0f);
            model->setParam(SPK::PARAM_ALPHA, 0.6f);
            SPK::Emitter* emitter = SPK::RandomEmitter::create();
            emitter->setZone(SPK::AABox::create(SPK::Vector3D(SCREEN_W / 2.0f, SCREEN_H / 2.0f, 0.0f),
                                                SPK::Vector3D(SCREEN_W, SCREEN_H, 0.0f)));
            emitter->setPlanar(true);
            emitter->setFlow(-1.0f);
            emitter->setTank(PER_GROUP);
            emitter->setForce(10.0f, 60.0f);
            SPK::Group* group = SPK::Group::create(model, PER_GROUP);
            group->addEmitter(emitter);
            group->addModifier(new Wrap());
            group->setGravity(SPK::Vector3D(0.0f, 5.0f, 0.0f));
            auto* effects = vantor::DirectXRendererEffects::create(1.0f, 1.0f);
            effects->setBlending(blending);
            group->setRenderer(effects);
            system->addGroup(group);
        }
        system->update(0.0f);
        // Colours and, for the rotated scene, a turn for every other particle.
        for (SPK::Group* group : system->getGroups()) {
            std::size_t n = 0;
            for (SPK::Particle& p : group->getParticles()) {
                p.setParamCurrentValue(SPK::PARAM_RED, SPK::random(0.0f, 1.0f));
                p.setParamCurrentValue(SPK::PARAM_GREEN, SPK::random(0.0f, 1.0f));
                p.setParamCurrentValue(SPK::PARAM_BLUE, SPK::random(0.0f, 1.0f));
                p.setParamCurrentValue(SPK::PARAM_ANGLE, rotated && n++ % 2 == 0 ? 0.5f : 0.0f);
            }
        }
    }
    ~ParticleScene()
    {
        SPK::Factory::destroy(system);
        renderer.start();
        SDL_Quit();
    }
    ParticleScene(const ParticleScene&) = delete;
    ParticleScene& operator=(const ParticleScene&) = delete;

    vantor::DirectXRenderer& renderer = vantor::DirectXRenderer::instance();
    SPK::System* system = nullptr;
};

void setRate(benchmark::State& state, std::size_t particles)
{
    // Particles a second / 1000: particles a millisecond.
    state.counters["particles_per_ms"] =
        benchmark::Counter(double(particles) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}

void ParticlesUpdateAndDraw(benchmark::State& state)
{
    ParticleScene scene(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        scene.renderer.beginFrame();
        scene.renderer.clearScreen();
        state.ResumeTiming();
        scene.system->update(STEP);
        scene.system->render();
        state.PauseTiming();
        scene.renderer.endFrame();
        state.ResumeTiming();
    }
    setRate(state, scene.system->getNbParticles());
}
BENCHMARK(ParticlesUpdateAndDraw)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ParticlesUpdate(benchmark::State& state)
{
    ParticleScene scene(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.system->update(STEP));
    setRate(state, scene.system->getNbParticles());
}
BENCHMARK(ParticlesUpdate)->Unit(benchmark::kMillisecond);

struct PlainParticle {
    float x, y, vx, vy, age, size, angle;
};

void PlainLoop(benchmark::State& state)
{
    const bool rotated = state.range(0) != 0;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<PlainParticle> particles(2 * PER_GROUP);
    std::size_t n = 0;
    for (PlainParticle& p : particles)
        p = PlainParticle{unit(random) * SCREEN_W, unit(random) * SCREEN_H, unit(random) * 60.0f - 30.0f,
                          unit(random) * 60.0f - 30.0f, 0.0f, 8.0f, rotated && n++ % 2 == 0 ? 0.5f : 0.0f};
    std::vector<float> corners(particles.size() * 8);
    for (auto _ : state) {
        float* out = corners.data();
        for (PlainParticle& p : particles) {
            p.age += STEP;
            p.vy += 5.0f * STEP;
            p.x += p.vx * STEP;
            p.y += p.vy * STEP;
            p.x = p.x < 0.0f ? p.x + SCREEN_W : (p.x >= SCREEN_W ? p.x - SCREEN_W : p.x);
            p.y = p.y < 0.0f ? p.y + SCREEN_H : (p.y >= SCREEN_H ? p.y - SCREEN_H : p.y);
            const float h = p.size * 0.5f;
            float dx[4] = {-h, h, h, -h}, dy[4] = {-h, -h, h, h};
            if (p.angle != 0.0f) {
                const float c = std::cos(p.angle), s = std::sin(p.angle);
                for (int i = 0; i < 4; ++i) {
                    const float rx = dx[i] * c - dy[i] * s;
                    dy[i] = dx[i] * s + dy[i] * c;
                    dx[i] = rx;
                }
            }
            for (int i = 0; i < 4; ++i) {
                *out++ = p.x + dx[i];
                *out++ = p.y + dy[i];
            }
        }
        benchmark::DoNotOptimize(corners.data());
        benchmark::ClobberMemory();
    }
    setRate(state, particles.size());
}
BENCHMARK(PlainLoop)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
