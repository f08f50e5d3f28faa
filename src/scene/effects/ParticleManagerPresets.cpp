// The ready-made particle systems the manager attaches to objects, and the renderers and
// textures they draw with.
#include <SDL/SDL.h>

#include <algorithm>
#include <iostream>
#include <numbers>
#include <vector>

#include "platform/spark/SPK.h"
#include "platform/win32/Process.h"
#include "scene/effects/ClickableZone.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/object/Clickable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererEffectsBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {
namespace {

constexpr float TURN = 2.0f * std::numbers::pi_v<float>;

// One of the fire's emitters: direction, ring centre, outer radius, flow and force range.
struct FireJet {
    SPK::Vector3D direction;
    float x;
    float y;
    float radius;
    float flow;
    float forceMin;
    float forceMax;
};

// Together the five jets launch 40 + 15 + 15 + 10 + 10 = 90 particles a second. The fire group's
// capacity of 135 is that rate times the longest life of 1.5 seconds, so change them together.
// Negative y points up the screen.
const FireJet FIRE_JETS[] = {
    {SPK::Vector3D(0.0f, -10.0f, 0.0f), 600.0f, 600.0f, 5.0f, 40.0f, 10.0f, 25.0f},
    {SPK::Vector3D(-1.0f, -0.6f, 0.0f), 604.0f, 600.0f, 3.0f, 15.0f, 5.0f, 15.0f},
    {SPK::Vector3D(0.6f, -0.8f, 0.0f), 596.0f, 600.0f, 3.0f, 15.0f, 5.0f, 15.0f},
    {SPK::Vector3D(-0.8f, -0.5f, 0.0f), 607.0f, 600.0f, 2.0f, 10.0f, 5.0f, 15.0f},
    {SPK::Vector3D(0.1f, -0.8f, 0.0f), 593.0f, 600.0f, 2.0f, 10.0f, 5.0f, 15.0f},
};

void setColourRanges(SPK::Model& model, const SPK::Vector3D& colour)
{
    const SPK::ModelParam params[] = {SPK::PARAM_RED, SPK::PARAM_GREEN, SPK::PARAM_BLUE};
    const float channels[] = {colour.x, colour.y, colour.z};
    for (int i = 0; i < 3; ++i)
        model.setParam(params[i], std::max(0.0f, channels[i] - 0.25f), std::min(1.0f, channels[i] + 0.25f));
}

SPK::Emitter* pointEmitter(const SPK::Vector3D& position, float forceMin, float forceMax, int tank, float flow)
{
    auto* emitter = SPK::RandomEmitter::create();
    emitter->setZone(SPK::Point::create(position), true);
    emitter->setForce(forceMin, forceMax);
    emitter->setTank(tank);
    emitter->setFlow(flow);
    return emitter;
}

// Launches along one direction from a random spot in a disc: the inner radius of 0 fills the ring,
// and the normal along z lays it flat in the screen plane.
SPK::Emitter* ringEmitter(const SPK::Vector3D& direction, float x, float y, float radius, float flow, float forceMin,
                          float forceMax)
{
    auto* emitter = SPK::StraightEmitter::create(direction);
    emitter->setZone(SPK::Ring::create(SPK::Vector3D(x, y, 0.0f), SPK::Vector3D(0.0f, 0.0f, 1.0f), 0.0f, radius),
                     true);
    emitter->setFlow(flow);
    emitter->setForce(forceMin, forceMax);
    return emitter;
}

SPK::Group* makeGroup(SPK::Model* model, std::size_t capacity, const char* name)
{
    auto* group = SPK::Group::create(model, capacity);
    group->setName(name);
    return group;
}

// Deleter for the shared pointers that own the systems: what the library's create functions make
// goes back through its factory, not through delete. A shared pointer built on null with a deleter
// still calls it, hence the test.
void destroySystem(SPK::System* system)
{
    if (system != nullptr)
        SPK::Factory::destroy(system);
}

} // namespace

// Adds an empty entry when the object has none, so it is meant for storing; getPreSystem and
// getPostSystem look up with find and add nothing.
std::shared_ptr<SPK::System>& ParticleManager::presetSlot(const Serializable* object, bool pre)
{
    ObjectSystems& systems = objectEffects_[object];
    return pre ? systems.pre : systems.post;
}

void ParticleManager::attachPreset(const Serializable* object, int kind, const SPK::Vector3D& position,
                                   const SPK::Vector3D& colour, bool pre, const SPK::Vector3D& gravity,
                                   Clickable* clickable)
{
    // The group comes first: if the preset is refused, neither a map entry nor an empty system is
    // left behind.
    SPK::Group* group = createPresetGroup(kind, position, colour, gravity, clickable);
    if (group == nullptr)
        return;
    std::shared_ptr<SPK::System>& slot = presetSlot(object, pre);
    // Later presets for the same object and side add their groups to the system made here, so fire
    // and smoke share one.
    if (slot == nullptr)
        slot = std::shared_ptr<SPK::System>(SPK::System::create(), destroySystem);
    slot->addGroup(group);
}

void ParticleManager::attachSplash(const Serializable* object, const SPK::Vector3D& position,
                                   const SPK::Vector3D& colour, bool pre)
{
    attachPreset(object, 0, position, colour, pre, SPK::Vector3D(0.0f, -1.0f, 0.0f), nullptr);
}

// The object is both the key of the effect and the area the sparks rise from. If kind 2 has no
// renderer yet, nothing is attached.
void ParticleManager::attachZonePreset(Clickable* object, const SPK::Vector3D& colour, bool pre,
                                       const SPK::Vector3D& gravity)
{
    attachPreset(object, 2, SPK::Vector3D(), colour, pre, gravity, object);
}

void ParticleManager::attachFireAndSmoke(const Serializable* object, bool pre)
{
    const SPK::Vector3D none;
    const SPK::Vector3D gravity(0.0f, -1.0f, 0.0f);
    attachPreset(object, 3, none, none, pre, gravity, nullptr);
    attachPreset(object, 4, none, none, pre, gravity, nullptr);
}

// Hands a new group to the caller, which must put it into a system. Kind 2 can give null; the
// other kinds give a group even when no renderer is stored for them.
SPK::Group* ParticleManager::createPresetGroup(int kind, const SPK::Vector3D& position, const SPK::Vector3D& colour,
                                               const SPK::Vector3D& gravity, Clickable* clickable)
{
    // Kinds outside 1 to 4 use renderer 0, matching the default branch below: kind 7 gives a
    // splash. A new preset has to be added in both places.
    RendererEffectsBase* renderer = getWalkRenderer(kind == 1 || kind == 2 || kind == 3 || kind == 4 ? kind : 0);
    SPK::Group* group = nullptr;
    switch (kind) {
    case 1: {
        // The masks choose which parameters are enabled, change over life, are random or follow a
        // curve, which decides how many values setParam takes. Alpha has a start and an end here,
        // a colour a minimum and a maximum; change masks and calls together.
        auto* model = SPK::Model::create(15, 8, 7, 0);
        model->setParam(SPK::PARAM_ALPHA, 1.0f, 0.0f);
        setColourRanges(*model, colour);
        model->setLifeTime(0.2f, 0.5f);
        // 100 particles a second living at most 0.5 seconds make about 50 at once, which is the
        // capacity.
        group = makeGroup(model, 50, "PET_TRAIL");
        group->addEmitter(pointEmitter(position, 25.0f, 30.0f, -1, 100.0f));
        group->setGravity(gravity);
        group->setFriction(1.0f);
        break;
    }
    case 2: {
        // Sparks need their picture and an area to rise from.
        if (renderer == nullptr || clickable == nullptr)
            return nullptr;
        auto* model = SPK::Model::create(15, 0, 7, 8);
        // The curve's positions are shares of the particle's life: a spark fades in until half its
        // life and out again by the end.
        SPK::Interpolator* alpha = model->getInterpolator(SPK::PARAM_ALPHA);
        alpha->addEntry(0.0f, 0.0f);
        alpha->addEntry(0.5f, 1.0f);
        alpha->addEntry(1.0f, 0.0f);
        setColourRanges(*model, colour);
        model->setLifeTime(0.5f, 1.0f);
        const SDL_Rect rect = clickable->getRect();
        float coef = 1.0f;
        if (clickable->getType() == scene_types::OT_WALKOBJECT)
            if (const auto* walker = dynamic_cast<const WalkObject*>(clickable))
                coef = walker->getParticleCoef();
        auto* zone = SPK::ClickableZone::create(clickable);
        zone->setPosition(position);
        auto* emitter = SPK::RandomEmitter::create();
        emitter->setZone(zone, true);
        emitter->setForce(25.0f, 30.0f);
        emitter->setTank(-1);
        // The rate follows the area, so large and small objects look equally dense: 120 by 100
        // pixels with coefficient 1 give 12000 / 1200 = 10 sparks a second. The rectangle is read
        // once, so a later change of size leaves the rate as it is.
        emitter->setFlow(static_cast<float>(rect.w) * static_cast<float>(rect.h) * coef / 1200.0f);
        group = makeGroup(model, 50, "PET_ZONE");
        group->addEmitter(emitter);
        group->setGravity(gravity);
        group->setFriction(0.5f);
        break;
    }
    case 3: {
        auto* model = SPK::Model::create(223, 75, 195, 16);
        model->setParam(SPK::PARAM_RED, 0.8f, 0.9f, 0.8f, 0.9f);
        model->setParam(SPK::PARAM_GREEN, 0.4f, 0.5f, 0.4f, 0.5f);
        model->setParam(SPK::PARAM_BLUE, 0.3f);
        model->setParam(SPK::PARAM_ALPHA, 0.4f, 0.0f);
        // Start and end angles are drawn separately from a whole turn, so particles spin by
        // different amounts and in both directions.
        model->setParam(SPK::PARAM_ANGLE, 0.0f, TURN, 0.0f, TURN);
        model->setParam(SPK::PARAM_TEXTURE_INDEX, 0.0f, 4.0f);
        SPK::Interpolator* size = model->getInterpolator(SPK::PARAM_SIZE);
        // The size is 2 to 5 at half the life and shrinks to 0 at the end, so a flame does not
        // vanish abruptly.
        size->addEntry(0.5f, 2.0f, 5.0f);
        size->addEntry(1.0f, 0.0f);
        model->setLifeTime(1.0f, 1.5f);
        group = makeGroup(model, 135, "PET_FIRE");
        for (const FireJet& jet : FIRE_JETS)
            group->addEmitter(
                ringEmitter(jet.direction, jet.x, jet.y, jet.radius, jet.flow, jet.forceMin, jet.forceMax));
        group->setGravity(SPK::Vector3D(0.0f, -50.0f, 0.0f));
        break;
    }
    case 4: {
        auto* model = SPK::Model::create(223, 83, 192, 8);
        model->setParam(SPK::PARAM_RED, 0.3f, 0.2f);
        model->setParam(SPK::PARAM_GREEN, 0.25f, 0.2f);
        model->setParam(SPK::PARAM_BLUE, 0.15f);
        model->setParam(SPK::PARAM_SIZE, 5.0f, 10.0f);
        model->setParam(SPK::PARAM_ANGLE, 0.0f, TURN, 0.0f, TURN);
        model->setParam(SPK::PARAM_TEXTURE_INDEX, 0.0f, 4.0f);
        SPK::Interpolator* alpha = model->getInterpolator(SPK::PARAM_ALPHA);
        // With the fixed life of 5 seconds, smoke peaks at an alpha of 0.2 after 1 second and
        // fades over the other 4.
        alpha->addEntry(0.0f, 0.0f);
        alpha->addEntry(0.2f, 0.2f);
        alpha->addEntry(1.0f, 0.0f);
        model->setLifeTime(5.0f, 5.0f);
        group = makeGroup(model, 135, "PET_SMOKE");
        // Centred 20 pixels above the fire's rings and reaching from x 585 to 615, which covers
        // the jets' span of 591 to 609.
        group->addEmitter(ringEmitter(SPK::Vector3D(0.0f, -2.0f, 0.0f), 600.0f, 580.0f, 15.0f, 35.0f, 10.0f, 25.0f));
        group->setGravity(SPK::Vector3D(0.0f, -5.0f, 0.0f));
        break;
    }
    default: {
        auto* model = SPK::Model::create(15, 8, 7, 0);
        model->setParam(SPK::PARAM_ALPHA, 1.0f, 0.0f);
        setColourRanges(*model, colour);
        model->setLifeTime(1.0f, 2.0f);
        // The capacity equals the tank of 500, since the whole burst is alive at the same moment;
        // a smaller group could not hold it.
        group = makeGroup(model, 500, "PET_SPLASH");
        // A flow below zero launches the whole tank at once.
        group->addEmitter(pointEmitter(position, 100.0f, 300.0f, 500, -1.0f));
        group->setGravity(gravity);
        group->setFriction(1.0f);
        break;
    }
    }
    group->setRenderer(renderer);
    return group;
}

// Null until createWalkEffects has run for the kind, so create the effects before attaching the
// presets that draw with them. The manager keeps ownership.
RendererEffectsBase* ParticleManager::getWalkRenderer(int kind) const
{
    const auto found = walkRenderers_.find(kind);
    return found != walkRenderers_.end() ? found->second.renderer.get() : nullptr;
}

// Loads the picture and builds the renderer for one kind. A failure ends the program, so a return
// means the kind is ready.
bool ParticleManager::createWalkEffects(int kind)
{
    const char* image = kind == 3 ? "fire2.bmp" : kind == 4 ? "explosion.bmp" : "flare.bmp";
    const Texture texture = loadBitmapTexture(image, true, kind == 3);
    // Shared: the preset systems hold it but the manager frees it, in clear.
    std::shared_ptr<RendererEffectsBase> renderer(getRenderer().createEffectsRenderer());
    if (renderer != nullptr) {
        renderer->setShared(true);
        renderer->setTexturingMode(SPK::TEXTURE_2D);
        switch (kind) {
        case 1:
            renderer->setScale(15.0f, 15.0f);
            break;
        case 2:
            renderer->setScale(30.0f, 30.0f);
            break;
        case 3:
        case 4:
            renderer->setScale(3.0f, 3.0f);
            break;
        case 0:
            renderer->setScale(5.0f, 5.0f);
            break;
        default:
            break;
        }
        renderer->enableRenderingHint(SPK::DEPTH_TEST, false);
        // The renderer gets a copy with a 1 by 1 atlas, while the stored texture keeps its loaded
        // layout. Both name the same GL texture.
        Texture single = texture;
        single.atlasRows_ = 1;
        single.atlasCols_ = 1;
        renderer->setTexture(single);
    }
    if (renderer == nullptr || texture.glId_ == 0) {
        std::cout << "CRITICAL ERROR: walk effects not created, renderer is " << static_cast<void*>(renderer.get())
                  << ", texture is " << texture.glId_ << std::endl;
        platform::exitProcess(42);
    }
    // A first call relies on the new entry having texture id 0 and deletes nothing. Creating a
    // kind again must free the old texture before its id is overwritten.
    WalkRenderer& stored = walkRenderers_[kind];
    if (stored.texture.glId_ != 0)
        getRenderer().deleteTexture(stored.texture);
    stored.renderer = std::move(renderer);
    stored.texture = texture;
    return true;
}

Texture ParticleManager::loadBitmapTexture(const std::string& path, bool alphaOnly, bool /*mipmaps*/)
{
    // The final 1 lets SDL close the file after reading. A file that cannot be opened also gives a
    // null image, so one test covers both failures.
    SDL_Surface* image = SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (image == nullptr) {
        std::cout << "CRITICAL ERROR: unable to load bitmap \"" << path << "\" :" << SDL_GetError() << std::endl;
        platform::exitProcess(42);
    }
    // Read every pixel through the image's own format (palette or packed), so any BMP depth
    // gives the same RGBA block; an alpha-only image is white whose coverage is the red.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image->w) * static_cast<std::size_t>(image->h) * 4);
    SDL_LockSurface(image);
    const int bytes = image->format->BytesPerPixel;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            // Rows are stepped by pitch, not width, because they can be padded: a 24-bit row of 5
            // pixels holds 15 bytes but takes 16.
            const auto* at = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * bytes;
            Uint32 value = 0;
            // Joins the bytes with the lowest first: 0x10, 0x20, 0x30 become 0x302010. In a
            // palette image the single byte is the index that SDL_GetRGB resolves.
            for (int b = 0; b < bytes; ++b)
                value |= static_cast<Uint32>(at[b]) << (8 * b);
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 bl = 0;
            SDL_GetRGB(value, image->format, &r, &g, &bl);
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image->w) +
                                         static_cast<std::size_t>(x)) *
                                        4];
            if (alphaOnly) {
                out[0] = out[1] = out[2] = 255;
                out[3] = r;
            } else {
                out[0] = r;
                out[1] = g;
                out[2] = bl;
                out[3] = 255;
            }
        }
    SDL_UnlockSurface(image);
    // Copied now because the surface's fields are gone once it is freed.
    const int width = image->w;
    const int height = image->h;
    SDL_FreeSurface(image);
    Texture texture = getRenderer().createTexture(width, height, PixelFormat::RGBA, pixels.data(), 0);
    if (texture.glId_ == 0 || !getRenderer().isTextureValid(texture)) {
        // The renderer keeps no error code of its own for a refused texture.
        std::cout << "CRITICAL ERROR: code " << 0 << std::endl;
        platform::exitProcess(42);
    }
    texture.path_ = path;
    return texture;
}

SPK::System* ParticleManager::getPreSystem(const Serializable* object) const
{
    const auto found = objectEffects_.find(object);
    return found != objectEffects_.end() ? found->second.pre.get() : nullptr;
}

SPK::System* ParticleManager::getPostSystem(const Serializable* object) const
{
    const auto found = objectEffects_.find(object);
    return found != objectEffects_.end() ? found->second.post.get() : nullptr;
}

// Switched-off emitters stop launching, but particles already in flight live out their time. An
// object without effects is passed over, as both lookups give null.
void ParticleManager::setObjectEffectsActive(const Serializable* object, bool active)
{
    for (SPK::System* system : {getPreSystem(object), getPostSystem(object)})
        if (system != nullptr)
            for (SPK::Group* group : system->getGroups())
                for (SPK::Emitter* emitter : group->getEmitters())
                    emitter->setActive(active);
}

} // namespace vantor
