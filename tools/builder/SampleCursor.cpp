#include "builder/SampleCursor.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SamplePointer.h"
#include "builder/SampleSounds.h"
#include "scene/core/EngineClasses.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/StringManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba PARCHMENT = rgb(0xF1E3BF);
constexpr Rgba PARCHMENT_EDGE = rgb(0x7A5C32);
constexpr int CAPTION_H = 28;

Image hitMark()
{
    Image image(32, 32, CLEAR);
    paint::radialGlow(image, 16, 16, 16, rgb(0xFFD27A, 200));
    paint::fillDisc(image, 16, 16, 4, rgb(0xFFF4D0));
    return image;
}

// The caption box: rounded ends and a middle strip that repeats between them.
Image captionEnd(bool left)
{
    Image image(12, CAPTION_H, CLEAR);
    const int x = left ? 0 : -12;
    paint::fillRoundedRect(image, x, 0, 24, CAPTION_H, 8, PARCHMENT_EDGE);
    paint::fillRoundedRect(image, x + 2, 2, 20, CAPTION_H - 4, 6, PARCHMENT);
    return image;
}

Image captionMiddle()
{
    Image image(8, CAPTION_H, PARCHMENT_EDGE);
    paint::fillRect(image, 0, 2, 8, CAPTION_H - 4, PARCHMENT);
    return image;
}

Image skipButton()
{
    Image image(120, 44, CLEAR);
    paint::fillRoundedRect(image, 0, 0, 120, 44, 10, rgb(0x2B4A3A));
    paint::fillRoundedRect(image, 3, 3, 114, 38, 8, rgb(0x4E8A66));
    PixelFont::drawCentred(image, 60, 22, "SKIP", 3, rgb(0xF4E9C8));
    return image;
}

Image crate()
{
    Image image(110, 80, CLEAR);
    paint::fillRect(image, 0, 0, 110, 80, rgb(0x4A3420));
    paint::fillRect(image, 4, 4, 102, 72, rgb(0x6B4C2E));
    paint::line(image, 6, 6, 104, 74, 5, rgb(0x4A3420));
    paint::line(image, 104, 6, 6, 74, 5, rgb(0x4A3420));
    return image;
}

// A picture of the cursor's own, stored asleep as the pointer is.
StaticObject* cursorPiece(const std::string& name, const std::string& picture)
{
    auto* piece = new StaticObject(name);
    if (!piece->loadTexture(picture)) {
        delete piece;
        throw std::runtime_error("the picture \"" + picture + "\" is not in the textures pack");
    }
    piece->sleep();
    return piece;
}

// A thing on the panel, known to the rules by its name.
template <class Object>
Object& panelObject(Object* object, const std::string& name)
{
    object->uid_ = "uid";
    if (!ObjectManager::registerObject(object, name))
        throw std::runtime_error("two objects are named \"" + name + "\"");
    SceneManager::getUI().fixed_.push_back(object);
    return *object;
}

// The engine's puzzles: what the skip button skips.
bool isPuzzle(Serializable* object)
{
    return dynamic_cast<LockCode*>(object) != nullptr || dynamic_cast<LockPanel*>(object) != nullptr
           || dynamic_cast<PuzzleBAC*>(object) != nullptr || dynamic_cast<PuzzleCircles*>(object) != nullptr
           || dynamic_cast<PuzzleCollector*>(object) != nullptr || dynamic_cast<PuzzleGroups*>(object) != nullptr
           || dynamic_cast<PuzzleLock*>(object) != nullptr || dynamic_cast<PuzzleMozaic*>(object) != nullptr
           || dynamic_cast<PuzzlePhysicMaze*>(object) != nullptr || dynamic_cast<PuzzleSequence*>(object) != nullptr
           || dynamic_cast<PuzzleShift*>(object) != nullptr;
}

std::vector<std::string> joined(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A puzzle solved, by play, by the skip or as a place entered again shows it, goes out of
// play: it takes no more input, and the skip button, asked again, finds it no longer in
// play. Every screen shown asks again too, each time it is shown, so the button follows the
// player from screen to screen, within a level as between levels, while its charge is full.
void puzzlesLeavePlayWhenSolved()
{
    LevelBuilder::customRule(SKIP_OFFERED, {"$skip offer"});
    const std::string askAgain = std::string("$vtest ") + SKIP_READY + "=yes{true=" + SKIP_OFFERED + "}";
    for (Serializable* screen : SceneManager::scenes_) {
        auto* scene = dynamic_cast<Scene*>(screen);
        if (scene == nullptr)
            continue;
        // Re-armed: a screen of the level is shown again by a way within the level (the
        // vault's way up to the moor, the mill's ladders), with no load between.
        LevelBuilder::alsoOn(scene->getName(), ObjectEvent::Revoke, {askAgain, "$reset"});
        for (Serializable* object : scene->getObjects()) {
            if (!isPuzzle(object))
                continue;
            // A puzzle is a hint candidate at its level only while its hint shows.
            if (auto* drawn = dynamic_cast<Blitable*>(object))
                drawn->setShowHint(true);
            const std::string& name = object->getName();
            // The key pad is out of play once open, which it tells by itself; it stays
            // enabled to show that it is open.
            if (dynamic_cast<LockPanel*>(object) != nullptr)
                LevelBuilder::alsoOn(name, ObjectEvent::PanelUnlocked, {askAgain});
            else
                LevelBuilder::alsoOn(name, ObjectEvent::Done, {"$close " + name, askAgain});
        }
    }
}

} // namespace

std::vector<std::pair<std::string, Image>> drawCursorPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("hit.png", hitMark());
    pictures.emplace_back("caption_left.png", captionEnd(true));
    pictures.emplace_back("caption_mid.png", captionMiddle());
    pictures.emplace_back("caption_right.png", captionEnd(false));
    pictures.emplace_back("vault_skip.png", skipButton());
    pictures.emplace_back("vault_crate.png", crate());
    return pictures;
}

void addCursorLook()
{
    Cursor::leftCaption_ = cursorPiece("caption_left", "caption_left.png");
    Cursor::midCaption_ = cursorPiece("caption_mid", "caption_mid.png");
    Cursor::rightCaption_ = cursorPiece("caption_right", "caption_right.png");
    // The text sits on the box's middle line: its foot half a line below the centre.
    Cursor::textOffset_ = Vector2d(0.0, 6.0);
    StringManager::instance().strings_["_skip_button"] = SKIP_CAPTION;
}

void addPuzzleSkip(LevelBuilder& level, const SkipAnswers& also)
{
    // The panel's skip indicator charges from the moment the level is loaded; once it is
    // full the skip button is offered on every screen that still has a puzzle in play, and
    // nowhere else. The indicator shows no text: it stays on the screen to charge, and a
    // caption of its own would name a button that is not there.
    auto& indicator = panelObject(new Indicator("_skip_indicator"), "_skip_indicator");
    indicator.setParam("time", std::to_string(SKIP_CHARGE_MS));
    indicator.setParam("timeOn", "true");
    indicator.setRect(SDL_Rect{SKIP_BUTTON.x - 50, SKIP_BUTTON.y - 40, 100, 16});
    indicator.str_.clear();
    indicator.show();
    // Lit under the pointer and pushed in when pressed; enabled, so that the pointer's
    // caption names it while it is shown.
    panelButton("_skip_button", "vault_skip", SKIP_BUTTON.x, SKIP_BUTTON.y).enable();

    level.variable(SKIP_READY, "no");
    level.rule("_skip_indicator", ObjectEvent::IndicatorFull,
               {std::string("$vset ") + SKIP_READY + "=yes", "$skip offer", "$reset"});
    // The button skips every puzzle of the screen it is pressed on at once, each shown as
    // solved: "$solve" puts the pieces where the solution has them (and reports them done),
    // where "$skip" would only report them done. While the answer is awaited the charge is
    // not ready, so that the puzzles leaving play do not offer the button again.
    level.rule("_skip_button", ObjectEvent::LDownOpened,
               {std::string("$vset ") + SKIP_PRESSED + "=yes", std::string("$vset ") + SKIP_READY + "=no", "$solve",
                "$reset"});
    // Only a press that skipped something spends the charge: the button goes with it, and
    // the charge comes straight back to fill again. A press that found nothing to skip
    // keeps the charge full, and the button is offered as the screen now asks.
    LevelBuilder::customRule(SKIP_USED, joined({"$skip off", "$invoke _skip_indicator", "$skip reset"}, also.used));
    LevelBuilder::customRule(SKIP_KEPT,
                             joined({std::string("$vset ") + SKIP_READY + "=yes", "$skip offer"}, also.refused));
    for (const auto& [answer, rule] :
         {std::pair{ObjectEvent::GameSolved, SKIP_USED}, std::pair{ObjectEvent::NothingSolved, SKIP_KEPT}})
        level.rule("__game", answer,
                   {std::string("$vtest ") + SKIP_PRESSED + "=yes{true=" + rule + "}",
                    std::string("$vset ") + SKIP_PRESSED + "=no", "$reset"});
    puzzlesLeavePlayWhenSolved();
}

void addVaultSkip(LevelBuilder& level)
{
    auto* vault = dynamic_cast<Scene*>(ObjectManager::findObject("vault"));
    if (vault == nullptr)
        throw std::runtime_error("the vault must be built before its skip button");
    vault->drawHits_ = true;
    // A click that leaves its mark is heard too.
    addDefaultSounds(level, "cursor");
    // An old crate that nothing can be done with: clicking it is a misclick.
    level.clickable(*vault, "vault_crate", "vault_crate.png", VAULT_CRATE.x, VAULT_CRATE.y).disable();

    level.variable("vault.skip", "unused");
    addPuzzleSkip(level, {{"$vset vault.skip=used"}, {"$vset vault.skip=refused"}});
}

} // namespace vantor::tools
