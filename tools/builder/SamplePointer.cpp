#include "builder/SamplePointer.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "scene/core/EngineClasses.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK = rgb(0xF4E9C8);
constexpr Rgba OUTLINE = rgb(0x2A1B10);
constexpr std::int32_t OT_BUTTON = 4;
constexpr const char* HINT_INDICATOR = "_hint_indicator";
constexpr const char* HINT_BUTTON_NAME = "_hint_button";
// The rule that shows the hint button again when the player comes back with a full charge.
constexpr const char* HINT_COMES_BACK = "hint_comes_back";

// ------------------------------------------------------------------ the pointer's looks

// The arrow of the plain pointer, its tip at the picture's centre, so that every look
// points where the plain pointer does.
constexpr int LOOK_SIZE = 64;
constexpr double TIP = 32.0;

Image arrow()
{
    Image image(LOOK_SIZE, LOOK_SIZE, CLEAR);
    paint::fillTriangle(image, TIP + 1, TIP + 2, TIP + 1, TIP + 27, TIP + 19, TIP + 20, rgb(0x000000, 90));
    paint::fillTriangle(image, TIP, TIP, TIP, TIP + 24, TIP + 17, TIP + 17, OUTLINE);
    paint::fillTriangle(image, TIP + 2, TIP + 5, TIP + 2, TIP + 19, TIP + 12, TIP + 15, INK);
    return image;
}

// The badge of each look sits on a coloured disc below and right of the arrow.
constexpr double BADGE_X = TIP + 21.0;
constexpr double BADGE_Y = TIP + 20.0;
constexpr double BADGE_R = 10.0;

Image withBadge(Rgba disc)
{
    Image image = arrow();
    paint::fillDisc(image, BADGE_X, BADGE_Y, BADGE_R + 1.5, OUTLINE);
    paint::fillDisc(image, BADGE_X, BADGE_Y, BADGE_R, disc);
    return image;
}

// An open hand: a palm and four fingers.
Image takeLook()
{
    Image image = withBadge(rgb(0xC8873A));
    paint::fillEllipse(image, BADGE_X, BADGE_Y + 2.5, 4.5, 4.0, INK);
    for (int i = 0; i < 4; ++i)
        paint::line(image, BADGE_X - 3.5 + 2.3 * i, BADGE_Y + 1, BADGE_X - 4.0 + 2.6 * i, BADGE_Y - 6, 1.6, INK);
    paint::line(image, BADGE_X - 4, BADGE_Y + 3, BADGE_X - 7, BADGE_Y, 1.6, INK);
    return image;
}

// An arrow pointing on.
Image goLook()
{
    Image image = withBadge(rgb(0x3F7A4E));
    paint::line(image, BADGE_X - 6, BADGE_Y, BADGE_X + 2, BADGE_Y, 3.0, INK);
    paint::fillTriangle(image, BADGE_X + 1, BADGE_Y - 5, BADGE_X + 1, BADGE_Y + 5, BADGE_X + 7, BADGE_Y, INK);
    return image;
}

// A cog wheel.
Image useLook()
{
    Image image = withBadge(rgb(0x3A5A8C));
    for (int i = 0; i < 4; ++i) {
        const double dx = i < 2 ? 7.0 * (i == 0 ? 1 : -1) : 0.0;
        const double dy = i < 2 ? 0.0 : 7.0 * (i == 2 ? 1 : -1);
        paint::line(image, BADGE_X - dx, BADGE_Y - dy, BADGE_X + dx, BADGE_Y + dy, 3.0, INK);
    }
    paint::fillDisc(image, BADGE_X, BADGE_Y, 4.5, INK);
    paint::fillDisc(image, BADGE_X, BADGE_Y, 2.0, rgb(0x3A5A8C));
    return image;
}

// A speech bubble.
Image talkLook()
{
    Image image = withBadge(rgb(0x8C3A6A));
    paint::fillEllipse(image, BADGE_X, BADGE_Y - 1, 6.5, 4.5, INK);
    paint::fillTriangle(image, BADGE_X - 3, BADGE_Y + 2, BADGE_X - 5, BADGE_Y + 7, BADGE_X + 1, BADGE_Y + 3, INK);
    return image;
}

struct LookPicture {
    const char* look;
    Image (*draw)();
};

constexpr LookPicture LOOK_PICTURES[] = {
    {TAKE_LOOK, takeLook},
    {GO_LOOK, goLook},
    {USE_LOOK, useLook},
    {TALK_LOOK, talkLook},
};

std::string lookPicture(const char* look)
{
    return std::string("pointer_") + look + ".png";
}

// ------------------------------------------------------------------ the buttons' looks

constexpr int BUTTON_W = 120;
constexpr int BUTTON_H = 44;

// The four states of a labelled button: at rest, lit under the pointer, pushed in (face
// darker, label a little lower) and greyed out.
struct ButtonColours {
    Rgba face;
    Rgba edge;
};

Image buttonLook(std::string_view label, ButtonColours colours, int state)
{
    Image image(BUTTON_W, BUTTON_H, CLEAR);
    Rgba face = colours.face;
    Rgba edge = colours.edge;
    Rgba ink = INK;
    int sink = 0;
    switch (state) {
    case Button::HOVERED:
        face = paint::mix(face, rgb(0xFFFFFF), 0.25);
        edge = rgb(0xF0C060);
        break;
    case Button::PRESSED:
        face = paint::mix(face, rgb(0x000000), 0.35);
        sink = 2;
        break;
    case Button::DISABLED:
        face = paint::mix(face, rgb(0x808080), 0.8);
        edge = rgb(0x505050);
        ink = rgb(0xB0B0B0);
        break;
    default:
        break;
    }
    if (state != Button::PRESSED)
        paint::fillRoundedRect(image, 0, 2, BUTTON_W, BUTTON_H - 2, 14, rgb(0x000000, 90)); // shadow
    paint::fillRoundedRect(image, 0, sink, BUTTON_W, BUTTON_H - 3, 14, edge);
    paint::fillRoundedRect(image, 4, 4 + sink, BUTTON_W - 8, BUTTON_H - 11, 10, face);
    if (state != Button::PRESSED)
        paint::verticalGradient(image, 8, 6, BUTTON_W - 16, (BUTTON_H - 11) / 3, rgb(0xFFFFFF, 40), rgb(0xFFFFFF, 0));
    PixelFont::drawCentred(image, BUTTON_W / 2, (BUTTON_H - 3) / 2 + sink, label,
                           PixelFont::fittingScale(label, BUTTON_W - 28, 3), ink);
    return image;
}

// The picture name of each state after the button's stem; the stem's own picture is the
// look at rest.
constexpr std::pair<std::int32_t, const char*> STATE_SUFFIXES[] = {
    {Button::NORMAL, ""},
    {Button::HOVERED, "_hover"},
    {Button::PRESSED, "_press"},
    {Button::DISABLED, "_off"},
};

struct ButtonPictures {
    const char* stem;
    const char* label;
    ButtonColours colours;
    bool drawsRest; // false where the look at rest is drawn with the rest of the scenery
};

constexpr ButtonPictures BUTTON_PICTURES[] = {
    {"button_menu", "MENU", {rgb(0x3B2A4A), rgb(0x1A1024)}, false},
    {"vault_skip", "SKIP", {rgb(0x4E8A66), rgb(0x2B4A3A)}, false},
    {"hint_button", "HINT", {rgb(0x8A6A2E), rgb(0x4A3616)}, true},
};

AnimationObject* stateLook(const std::string& owner, const std::string& picture, double x, double y)
{
    auto* look = new AnimationObject(owner + "_" + picture);
    look->useCustomArea_ = false;
    if (!look->loadTexture(picture)) {
        delete look;
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    }
    look->setPosition(x, y, 0.0);
    return look;
}

Button* makeButton(const std::string& name, const std::string& stem, double x, double y)
{
    auto* button = new Button();
    button->setName(name);
    button->setType(OT_BUTTON);
    button->useCustomArea_ = false;
    for (const auto& [state, suffix] : STATE_SUFFIXES) {
        AnimationObject* look = stateLook(name, stem + suffix + ".png", x, y);
        switch (state) {
        case Button::NORMAL:
            button->depressedImage_ = look;
            break;
        case Button::HOVERED:
            button->hoveredImage_ = look;
            break;
        case Button::PRESSED:
            button->pressedImage_ = look;
            break;
        default:
            button->disabledImage_ = look;
            break;
        }
    }
    // The button's own place is where its looks are, though it never draws itself.
    button->setPlacement(Vector5d(x, y, BUTTON_W, BUTTON_H, 0.0));
    button->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return button;
}

// ------------------------------------------------------------------ looks by kind

bool isAny(std::string_view word, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The look a click rule of the object gives away: going somewhere, talking, or nothing.
std::string lookOfRules(const std::string& name)
{
    for (const Rule& rule : ObjectManager::ruleset_) {
        if (rule.source_ != name || rule.type_ != ObjectEvent::LDownOpened)
            continue;
        for (const Action& action : rule.actions_) {
            const std::string_view command = Action::commandName(action.type_);
            if (isAny(command, {"$goto", "$game_load"}))
                return GO_LOOK;
            if (command == "$dialog_start")
                return TALK_LOOK;
        }
    }
    return {};
}

std::string lookOfKind(const Serializable& object)
{
    if (dynamic_cast<const CollectObject*>(&object) != nullptr)
        return TAKE_LOOK;
    if (dynamic_cast<const WalkObject*>(&object) != nullptr || dynamic_cast<const DoorObject*>(&object) != nullptr)
        return GO_LOOK;
    return USE_LOOK;
}

// The objects of the current hidden-object sets: the pointer must not find them for the
// player.
std::set<const Serializable*> thingsToFind()
{
    std::set<const Serializable*> finds;
    for (const auto& [name, set] : SceneManager::getHidden().repo_)
        for (const HiddenItem& item : set.items_)
            for (const HiddenObject& entry : item.objects_)
                finds.insert(entry.object_);
    return finds;
}

class LookGiver {
public:
    // The object and, when it is a composite, its parts; parts without a rule of their own
    // take the look their whole gives away.
    void give(Serializable* object, const std::string& inherited)
    {
        if (object == nullptr || finds_.count(object) != 0 || dynamic_cast<Button*>(object) != nullptr)
            return;
        std::string look = lookOfRules(object->getName());
        if (look.empty())
            look = inherited;
        if (dynamic_cast<Scene*>(object) == nullptr) {
            if (look.empty())
                look = lookOfKind(*object);
            if (auto* dynamic = dynamic_cast<DynamicObject*>(object)) {
                if (dynamic->cursorAnimation_.empty())
                    dynamic->setCursorAnimation(look);
            } else if (object->getCursorAnimation().empty()) {
                object->setCursorAnimation(look);
            }
        }
        if (auto* composite = dynamic_cast<CompositeObject*>(object))
            for (Serializable* part : composite->objects_)
                give(part, dynamic_cast<Scene*>(object) != nullptr ? std::string() : look);
        if (auto* scene = dynamic_cast<Scene*>(object))
            for (WalkObject* walk : scene->walkObjects_)
                give(walk, {});
    }

private:
    std::set<const Serializable*> finds_ = thingsToFind();
};

} // namespace

std::vector<std::pair<std::string, Image>> drawPointerPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    for (const LookPicture& look : LOOK_PICTURES)
        pictures.emplace_back(lookPicture(look.look), look.draw());
    for (const ButtonPictures& button : BUTTON_PICTURES)
        for (const auto& [state, suffix] : STATE_SUFFIXES)
            if (state != Button::NORMAL || button.drawsRest)
                pictures.emplace_back(std::string(button.stem) + suffix + ".png",
                                      buttonLook(button.label, button.colours, state));
    return pictures;
}

void addPointerLooks()
{
    for (const LookPicture& look : LOOK_PICTURES) {
        auto* picture = new StaticObject(std::string("pointer_") + look.look);
        if (!picture->loadTexture(lookPicture(look.look))) {
            delete picture;
            throw std::runtime_error("the pointer's look \"" + std::string(look.look) +
                                     "\" is not in the textures pack");
        }
        // Stored asleep, as the plain pointer is; centred on the pointer as it is.
        picture->sleep();
        Cursor::animation_[look.look] = {picture, Vector2d(0.0, 0.0)};
    }
}

Button& lookButton(LevelBuilder& level, Scene& owner, const std::string& name, const std::string& stem, double x,
                   double y)
{
    Button* button = makeButton(name, stem, x, y);
    level.add(owner, button);
    return *button;
}

Button& panelButton(const std::string& name, const std::string& stem, double x, double y)
{
    Button* button = makeButton(name, stem, x, y);
    button->uid_ = "uid";
    if (!ObjectManager::registerObject(button, name)) {
        delete button;
        throw std::runtime_error("two objects are named \"" + name + "\"");
    }
    SceneManager::getUI().fixed_.push_back(button);
    button->hide();
    return *button;
}

void addMenuButton(LevelBuilder& level, Scene& scene)
{
    const std::string name = scene.getName() + "_menu";
    lookButton(level, scene, name, "button_menu", 950, 34);
    // The click that saves leaves the button pressed. It shows its press for a frame or two,
    // then, hidden and shown again, is saved in its normal look, which a continued game shows.
    const std::string own = scene.getName() + ":" + name;
    level.rule(name, ObjectEvent::LDownOpened,
               {"$wait 40", "$replace " + own + ")", "$replace " + own, "$game_save", "$game_main", "$reset"});
}

void addHintButton(LevelBuilder& level)
{
    if (ObjectManager::findObject("hollow") == nullptr)
        throw std::runtime_error("the hidden-object screen must be built before its hint button");
    auto* indicator = new Indicator(HINT_INDICATOR);
    indicator->uid_ = "uid";
    if (!ObjectManager::registerObject(indicator, HINT_INDICATOR))
        throw std::runtime_error(std::string("two objects are named \"") + HINT_INDICATOR + "\"");
    SceneManager::getUI().fixed_.push_back(indicator);
    indicator->setParam("time", std::to_string(HINT_CHARGE_MS));
    indicator->setParam("timeOn", "true");
    indicator->setRect(SDL_Rect{HINT_BUTTON.x - 50, HINT_BUTTON.y - 40, 100, 16});
    // No text: it stays on the screen to charge, and a caption of its own would name a
    // button that is not there.
    indicator->str_.clear();
    // Only the hidden-object screen shows it; it charges only while it is shown.
    indicator->hide();
    Button& button = panelButton(HINT_BUTTON_NAME, "hint_button", HINT_BUTTON.x, HINT_BUTTON.y);
    (void)button;

    level.variable(HINT_READY, "no");
    // Full: the button appears, and stays ready while the player looks elsewhere.
    level.rule(HINT_INDICATOR, ObjectEvent::IndicatorFull, {"$hint on", "$vset hint.ready=yes", "$reset"});
    // One of the things still to find blinks; the button goes and the indicator charges
    // again, for the time the player's difficulty gives.
    level.rule(HINT_BUTTON_NAME, ObjectEvent::LDownOpened,
               {"$hiddenhint 1", "$vset hint.ready=no", "$hint off", "$invoke _hint_indicator", "$hint reset", "$reset"});
    // The screen opened: the indicator shows (the button too, when it was full); leaving
    // the screen hides both.
    level.rule("hollow", ObjectEvent::Revoke,
               {"$invoke _hint_indicator", std::string("$vtest hint.ready=yes{true=") + HINT_COMES_BACK + "}",
                "$reset"});
    level.rule("hollow", ObjectEvent::Lock, {"$hint off", "$reset"});
    Rule comesBack("", ObjectEvent::None, 0, "");
    comesBack.addAction(Action("$invoke _hint_button", ""));
    comesBack.addAction(Action("$reset", ""));
    ObjectManager::registerCustomRule(std::move(comesBack), HINT_COMES_BACK);
}

void givePointerLooks()
{
    LookGiver giver;
    for (Serializable* screen : SceneManager::scenes_)
        giver.give(screen, {});
}

} // namespace vantor::tools
