#include "builder/SampleStory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SampleHollow.h"
#include "builder/SampleLevels.h"
#include "builder/SampleLever.h"
#include "builder/SamplePanel.h"
#include "builder/SamplePopups.h"
#include "builder/SampleVault.h"
#include "builder/SampleSounds.h"
#include "scene/core/EngineClasses.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/CollectSlot.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/logic/TaskManager.h"
#include "scene/physical/PhysicalCloth.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/StringManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba GOLD = rgb(0xE0B040);
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;
constexpr ObjectEvent MOVED_TO_INVENTORY = ObjectEvent::MovedToInventory;

// The pop-up every level shows the story's turns in, across the top of the screen.
constexpr const char* POPUP = "story_popup";
constexpr double POPUP_X = 512.0;
constexpr double POPUP_Y = 110.0;
constexpr int POPUP_W = 600;
constexpr int POPUP_H = 112;
constexpr double PLAYER_MESSAGE_Y = 330.0;
// The words of the stones' waking, on a band of their own below the stones and their ring
// (which closes while they stand), where they hide neither.
constexpr const char* WAKING_WORDS = "stones_words";
constexpr double WAKING_WORDS_Y = 392.0;
constexpr int WAKING_WORDS_H = 64;

// A rune: the item a place hands over once its puzzles are done, the variable its arrival
// in the inventory sets ("story.<area>" = "found") and the task it completes.
// Each rune is a stone of its own colour and shape (round, an upright oval, four-cornered,
// six-cornered) with its place's letter cut in gold, the letter its standing stone bears.
struct Rune {
    const char* name;
    const char* area;
    const char* task;
    const char* picture;
    const char* letter;
    std::uint32_t stone; // 0xRRGGBB
    int corners;         // 0 for a round stone, 1 for an oval
};
constexpr Rune RUNES[] = {
    {"vault_rune", "vault", "story_vault", "rune_vault.png", "V", 0x8C8A90, 0},
    {"cellar_rune", "cellar", "story_cellar", "rune_cellar.png", "C", 0x4A6A9A, 1},
    {"boards_rune", "boards", "story_boards", "rune_boards.png", "B", 0x4A8A5A, 4},
    {"mill_rune", "mill", "story_mill", "rune_mill.png", "M", 0xA0584A, 6},
};

// The task list, in the order the panel numbers it.
struct StoryTask {
    const char* name;
    const char* text;
};
constexpr StoryTask TASKS[] = {
    {"story_note", "Read the keeper's note"},
    {"story_vault", "Open the vault under the moor"},
    {"story_cellar", "Lay the bell on the cellar altar"},
    {"story_boards", "Set the four boards right"},
    {"story_mill", "Set the mill going"},
    {"story_stones", "Wake the standing stones"},
};

// The pop-ups' texts by string key. The lettering has no comma.
constexpr std::pair<const char*, const char*> STRINGS[] = {
    {"story_note_read", "The keeper is gone and the stones sleep. Four runes wake them: seek them in the vault - "
                        "the cellar - the boards room - the mill."},
    {"story_rune_vault", "The vault gives up its rune."},
    {"story_rune_cellar", "The bell rings on the altar: the cellar's rune is yours."},
    {"story_rune_boards", "The boards are right: their rune is yours."},
    {"story_rune_mill", "The mill turns again: its rune is yours."},
    {"story_hollow_keeps", "The key and the ring are the hollow's: they stay in the garden when you go on."},
    {"story_stones_sleep", "The stones sleep. They want four runes."},
    {"story_stones_wake", "The runes glow and the stones wake!"},
    {"story_ring_wrong", "That rune belongs in another slot: match its letter."},
};

// The close view of the cottage's note (screen form: left, top, width, height), 4 by 3
// like the screen; the glasses lie in it, under the note, their tag above its bottom edge.
constexpr double NOTE_VIEW_X = 560.0;
constexpr double NOTE_VIEW_Y = 190.0;
constexpr double NOTE_VIEW_W = 460.0;
constexpr double NOTE_VIEW_H = 345.0;
constexpr double GLASSES_X = 790.0;
constexpr double GLASSES_Y = 490.0;

// The standing stones, right of the task list, under the moon.
constexpr double STONES_X = 480.0;
constexpr double STONES_Y = 170.0;
constexpr int STONES_W = 304;
constexpr int STONES_H = 150;
// The light of the waking stones, centred on them.
constexpr int STONES_LIGHT_W = 560;
constexpr int STONES_LIGHT_H = 340;

// The ring the stones open when clicked: a slot for every rune, fanned out below them
// (the pop-up and the task list take the top of the screen). The ring's radius and the
// half width of a slot's place on it set the angle between neighbours (about 40 degrees).
constexpr double RING_RADIUS = 150.0;
constexpr double RING_FOCUS = 55.0;
constexpr double RING_ITEM_RADIUS = 40.0;
constexpr double RING_GROW = 1.1;
constexpr const char* RING = "stones_ring";

// The ending's times: the stones' light fades in (ms), they stand awake on the moor with
// their words (ms, from the last rune laid, the words' fade out included), the credits roll
// up (pixels a second, a line and a half) and their last line stays (ms) before the menu.
constexpr int WAKING_FADE_MS = 1500;
constexpr int WAKING_MS = 5000;
constexpr int WORDS_FADE_MS = 300;
constexpr int CREDITS_RISE = 72;
constexpr int LAST_LINE_MS = 3000;

// The banner by the stones: 3 by 4 tiles of 32 pixels hanging from its top edge.
constexpr double BANNER_LEFT = 640.0;
constexpr double BANNER_TOP = 100.0;
constexpr int BANNER_COLUMNS = 3;
constexpr int BANNER_ROWS = 4;
constexpr double BANNER_TILE = 32.0;

// --- pictures ---

void drawGlasses(Image& image, double cy)
{
    for (double cx : {20.0, 64.0}) {
        paint::fillDisc(image, cx, cy, 17, rgb(0x2A2018));
        paint::fillDisc(image, cx, cy, 13, rgb(0xCFE8F0, 160));
    }
    paint::line(image, 36, cy - 4, 48, cy - 4, 3, rgb(0x2A2018));
}

Image glasses()
{
    Image image(84, 36, CLEAR);
    drawGlasses(image, 18);
    return image;
}

// The same glasses seen up close, with a tag under them that says they put the note down:
// the way out of the close view.
constexpr int GLASSES_TAG_DROP = 14; // pixels the picture's centre lies below the glasses'
Image glassesToPutDown()
{
    Image image(84, 36 + 2 * GLASSES_TAG_DROP, CLEAR);
    drawGlasses(image, 18);
    paint::fillRoundedRect(image, 16, 40, 52, 14, 3, rgb(0xE8D9B0));
    paint::strokeRoundedRect(image, 16, 40, 52, 14, 3, 1, rgb(0x5A3A1A));
    PixelFont::drawCentred(image, 42, 47, "BACK", 1, rgb(0x2A1B10));
    return image;
}

// The band the pop-up's words stand on: dark and half clear, edged in gold.
Image popupBand(int h)
{
    Image image(POPUP_W, h, CLEAR);
    paint::fillRoundedRect(image, 0, 0, POPUP_W, h, 16, rgb(0x0A0810, 190));
    paint::strokeRoundedRect(image, 0, 0, POPUP_W, h, 16, 2, rgb(0xC9A040, 200));
    return image;
}

// A stone for every rune, each with the rune's letter cut in it; awake, the stones are lit
// from within and each letter glows in gold.
Image stones(bool awake)
{
    Image image(STONES_W, STONES_H, CLEAR);
    const double tops[] = {40, 10, 24, 34};
    static_assert(std::size(tops) == std::size(RUNES));
    for (int i = 0; i < static_cast<int>(std::size(RUNES)); ++i) {
        const int x = 16 + i * 72;
        const int top = static_cast<int>(tops[i]);
        paint::fillRoundedRect(image, x, top, 56, 150 - top, 14, rgb(0x6E6C72));
        paint::fillRoundedRect(image, x + 4, top + 4, 48, 142 - top, 12, awake ? rgb(0xA8A4B0) : rgb(0x8C8A90));
        if (awake) {
            paint::radialGlow(image, x + 28, 90, 26, rgb(0xFFE080, 200));
            PixelFont::drawCentred(image, x + 28, 90, RUNES[i].letter, 3, GOLD);
        } else {
            PixelFont::drawCentred(image, x + 28, 90, RUNES[i].letter, 3, rgb(0x3E3A44));
        }
    }
    return image;
}

// The light the waking stones give: a wide glow about the ring and a shaft rising from it.
Image stonesLight()
{
    Image image(STONES_LIGHT_W, STONES_LIGHT_H, CLEAR);
    const double cx = STONES_LIGHT_W / 2.0;
    const double cy = STONES_LIGHT_H / 2.0;
    paint::radialGlow(image, cx, cy, STONES_LIGHT_H / 2.0, rgb(0xFFE8A0, 230));
    for (int y = 0; y < static_cast<int>(cy); ++y) {
        const double fade = static_cast<double>(y) / cy;
        paint::fillRect(image, static_cast<int>(cx) - 60, y, 120, 1,
                        rgb(0xFFF0C0, static_cast<std::uint8_t>(90 * fade)));
    }
    return image;
}

// A rune stone: its shape filled in a dark edge colour, then a little smaller in its own.
Image rune(const Rune& r)
{
    Image image(56, 56, CLEAR);
    const Rgba stone = rgb(r.stone);
    const Rgba edge = paint::mix(stone, rgb(0x000000), 0.5);
    const auto shape = [&image, &r](double radius, Rgba colour) {
        if (r.corners == 0) {
            paint::fillDisc(image, 28, 28, radius, colour);
        } else if (r.corners == 1) {
            paint::fillEllipse(image, 28, 28, radius * 0.78, radius, colour);
        } else {
            const double turn = r.corners == 4 ? 0.785398 : 0.0;
            for (int k = 0; k < r.corners; ++k) {
                const double a0 = turn + 6.283185 * k / r.corners;
                const double a1 = turn + 6.283185 * (k + 1) / r.corners;
                paint::fillTriangle(image, 28, 28, 28 + radius * std::cos(a0), 28 + radius * std::sin(a0),
                                    28 + radius * std::cos(a1), 28 + radius * std::sin(a1), colour);
            }
        }
    };
    shape(27, edge);
    shape(22, stone);
    paint::fillEllipse(image, 21, 19, 7, 4, rgb(0xFFFFFF, 50));
    PixelFont::drawCentred(image, 29, 29, r.letter, 4, rgb(0x000000, 120));
    PixelFont::drawCentred(image, 28, 28, r.letter, 4, GOLD);
    return image;
}

// The round frame of a slot of the stones' ring, and the stone lid over a rune not yet
// placed.
Image ringFrame()
{
    const int side = static_cast<int>(2 * RING_ITEM_RADIUS);
    Image image(side, side, CLEAR);
    paint::fillDisc(image, side / 2.0, side / 2.0, side / 2.0 - 1, GOLD);
    paint::fillDisc(image, side / 2.0, side / 2.0, side / 2.0 - 5, rgb(0x1A1820, 200));
    return image;
}

Image ringCover()
{
    const int side = static_cast<int>(2 * RING_ITEM_RADIUS);
    Image image(side, side, CLEAR);
    paint::fillDisc(image, side / 2.0, side / 2.0, side / 2.0 - 5, rgb(0x5A5860));
    paint::fillDisc(image, side / 2.0 - 6, side / 2.0 - 6, 8, rgb(0x6E6C72));
    return image;
}

Image bannerCloth()
{
    Image image(static_cast<int>(BANNER_TILE), static_cast<int>(BANNER_TILE), rgb(0x8E1E24));
    paint::fillRect(image, 0, 13, 32, 6, GOLD);
    return image;
}

Image creditsBackground()
{
    Image image(1024, 768, rgb(0x000000));
    paint::verticalGradient(image, 0, 0, 1024, 768, rgb(0x0E0C18), rgb(0x2A2038));
    paint::speckle(image, 0, 0, 1024, 500, 400, 11, rgb(0xFFFFFF, 150));
    return image;
}

// The credits: what made the adventure, in lines of lettering that roll up from below the
// screen, large enough to read as they pass. A title line is gold and larger.
struct CreditsLine {
    const char* text;
    bool title;
};
constexpr CreditsLine CREDITS[] = {
    {"QUILLMOOR", true},  {"", false},          {"THE STONES ARE AWAKE", false},
    {"", false},          {"THE ENGINE", true}, {"VANTOR", false},
    {"", false},          {"BUILT WITH", true}, {"SDL", false},
    {"SDL_IMAGE", false}, {"SDL_MIXER", false}, {"PHYSICSFS", false},
    {"BOOST", false},     {"BOX2D", false},     {"OGG / VORBIS / THEORA", false},
    {"OPENAL", false},    {"ZLIB", false},      {"LIBXML2", false},
    {"", false},          {"", false},          {"THANK YOU FOR PLAYING", true},
};
constexpr int CREDITS_LINE = 48; // pixels from one line to the next
constexpr int CREDITS_W = 760;
constexpr int CREDITS_H = CREDITS_LINE * static_cast<int>(std::size(CREDITS));
constexpr double SCREEN_H = 768.0;

Image creditsRoll()
{
    Image image(CREDITS_W, CREDITS_H, CLEAR);
    for (std::size_t i = 0; i < std::size(CREDITS); ++i) {
        const CreditsLine& line = CREDITS[i];
        const int y = CREDITS_LINE / 2 + CREDITS_LINE * static_cast<int>(i);
        PixelFont::drawCentred(image, CREDITS_W / 2 + 2, y + 2, line.text, line.title ? 5 : 4, rgb(0x000000, 140));
        PixelFont::drawCentred(image, CREDITS_W / 2, y, line.text, line.title ? 5 : 4,
                               line.title ? GOLD : rgb(0xF4E9C8));
    }
    return image;
}

// --- sounds ---

constexpr int RATE = 22050;
constexpr double PI = 3.141592653589793;

short toSample(double value)
{
    return static_cast<short>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0));
}

// The garden's birds: a few rising chirps in three seconds of quiet that loop.
std::vector<short> birdsong()
{
    std::vector<short> out(RATE * 3, 0);
    const double starts[] = {0.2, 0.35, 1.4, 2.1, 2.25};
    for (double start : starts) {
        const int first = static_cast<int>(start * RATE);
        const int n = RATE / 12;
        for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double f = 2800.0 + 9000.0 * t;
            out[static_cast<std::size_t>(first + i)] = toSample(0.3 * std::sin(2 * PI * f * t) * std::sin(PI * i / n));
        }
    }
    return out;
}

// Water dripping in the dark: a falling plop now and then, two seconds that loop.
std::vector<short> drip()
{
    std::vector<short> out(RATE * 2, 0);
    for (double start : {0.1, 1.15}) {
        const int first = static_cast<int>(start * RATE);
        const int n = RATE / 8;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double f = 1200.0 - 4000.0 * t;
            out[static_cast<std::size_t>(first + i)] = toSample(0.4 * std::sin(2 * PI * f * t) * std::exp(-t * 30.0));
        }
    }
    return out;
}

// Machinery: a low hum whose beat makes whole periods in its two seconds, so it loops.
std::vector<short> hum()
{
    std::vector<short> out(RATE * 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double beat = 0.75 + 0.25 * std::sin(2 * PI * 2.0 * t);
        out[i] = toSample(beat * (0.22 * std::sin(2 * PI * 55.0 * t) + 0.1 * std::sin(2 * PI * 110.0 * t)));
    }
    return out;
}

// The ending's tune: a rising line of bell-like notes, six seconds.
std::vector<short> ending()
{
    const double notes[] = {392.00, 440.00, 493.88, 587.33, 659.25, 783.99}; // G A B D E G
    const int beat = RATE;
    std::vector<short> out(static_cast<std::size_t>(beat) * std::size(notes));
    for (std::size_t n = 0; n < std::size(notes); ++n)
        for (int i = 0; i < beat; ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double v = 0.3 * std::sin(2 * PI * notes[n] * t) + 0.08 * std::sin(2 * PI * notes[n] * 3 * t);
            out[n * static_cast<std::size_t>(beat) + static_cast<std::size_t>(i)] =
                toSample(v * std::exp(-t * 2.0) * std::min(1.0, t * 300.0));
        }
    return out;
}

// The stones waking: a low chord that swells and dies away under a rising shimmer, four
// seconds.
std::vector<short> stonesWaking()
{
    const double chord[] = {65.41, 98.00, 130.81, 196.00}; // C G C G, low
    std::vector<short> out(static_cast<std::size_t>(RATE) * 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swell = std::sin(PI * t / 4.0);
        double v = 0.0;
        for (double f : chord)
            v += 0.1 * std::sin(2 * PI * f * t);
        const double shimmer = 0.06 * std::sin(2 * PI * (880.0 + 220.0 * t) * t) * std::sin(PI * t * 3.0);
        out[i] = toSample(swell * (v + shimmer));
    }
    return out;
}

// --- rules ---

// Appends the actions to the level's rule for the event, or makes that rule: a level
// keeps one rule per source and event, and other parts of the level may have made it.
void alsoOn(const std::string& source, ObjectEvent type, std::initializer_list<std::string_view> actions)
{
    LevelBuilder::alsoOn(source, type, actions);
}

std::string popupLine(const std::string& text)
{
    return std::string("$message on{message=") + POPUP + ";text=" + text + "}";
}

// A way between screens or levels: a sign with its label, and what a click on it does.
void addWay(LevelBuilder& level, Scene& owner, const std::string& name, const std::string& picture, double x, double y,
            std::initializer_list<std::string_view> actions)
{
    level.clickable(owner, name, picture, x, y);
    level.rule(name, ObjectEvent::LDownOpened, actions);
}

// --- what every level of the road holds ---

// The runes, out of sight, for a player who carries them in: a level's loading puts them
// straight into the panel, whose arrival notes the rune and completes its task.
void addRunes(LevelBuilder& level, Scene& owner)
{
    for (const Rune& rune : RUNES) {
        auto* item = new CollectObject(rune.name);
        owner.addObject(item, true);
        item->useCustomArea_ = false;
        if (!item->loadTexture(rune.picture))
            throw std::runtime_error(std::string("picture \"") + rune.picture + "\" is not in the textures pack");
        item->setPosition(-100, -100, 0.0);
        item->setFlags(LIVE);
        item->setParam("autoHint", "false");
        item->uid_ = "uid";
        givePanelPicture(*item, rune.picture);
        ObjectManager::registerObject(item, rune.name);
        level.rule(rune.name, MOVED_TO_INVENTORY,
                   {std::string("$vset story.") + rune.area + "=found", std::string("$done ") + rune.task});
    }
}

// The level's pop-up, hidden until a rule shows it, and the panel's places for the tasks.
// A pop-up of the story's look centred at height y, h high: lines one and a half times the
// letters' size apart, on a dark band of their own (the picture).
PopupMessage& addStoryBand(const std::string& name, double y, int h, const std::string& band)
{
    PopupMessage& popup = addTextPopup(name, POPUP_X, y, POPUP_W, h);
    popup.block_.interval_ = 1;
    if (!popup.loadTexture(band))
        throw std::runtime_error("the pop-up's picture is not in the textures pack");
    popup.setPosition(POPUP_X, y, 0.0);
    return popup;
}

void addPopupAndTaskLines(LevelBuilder& level)
{
    // A new turn of the story replaces the one shown.
    addStoryBand(POPUP, POPUP_Y, POPUP_H, "popup_band.png");
    // Below the story's pop-up and the MENU button, above the panel.
    addPlayerMessageOverPanel(level, PLAYER_MESSAGE_Y);

    addTaskLines(static_cast<int>(std::size(TASKS)));
}

// An ambience that starts, faded in, when the level is loaded.
void addAmbience(LevelBuilder& level, const std::string& name, const std::string& sample)
{
    level.sound(name, sample, 2);
    level.firstLoad({"$soundplayf " + name});
}

void addRoadCommon(LevelBuilder& level, Scene& owner)
{
    // The runes travel in the panel, so every level of the road has its slots.
    if (SceneManager::getUI().positions_.empty())
        addInventoryPanel(level);
    addRunes(level, owner);
    addPopupAndTaskLines(level);
}

// --- the cottage's note, seen up close ---

// The glasses under the note zoom the view onto it; the same glasses, seen up close, put
// it down again. Reading it tells the story and completes the first task.
void addNoteReading(LevelBuilder& level, Scene& cottage)
{
    level.clickable(cottage, "glasses", "glasses.png", GLASSES_X, GLASSES_Y);
    AnimationObject& down =
        level.clickable(cottage, "glasses_down", "glasses_down.png", GLASSES_X, GLASSES_Y + GLASSES_TAG_DROP);
    down.clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    level.variable("cottage.note", "unread");

    // A rule stops with its source hidden, so each pair of glasses hides itself last.
    Rule read("glasses", ObjectEvent::LDownOpened, 0, "");
    // At once: an animated camera move holds its rule past the end of its step in this
    // engine, which would leave the glasses' rules stuck.
    Action zoom("$camera_zoom 0", "glasses");
    zoom.rect_ = VT_Rect(NOTE_VIEW_X, NOTE_VIEW_Y, NOTE_VIEW_W, NOTE_VIEW_H);
    read.addAction(zoom);
    for (const std::string& line : {std::string("$invoke glasses_down"), std::string("$vset cottage.note=read"),
                                   std::string("$vset story.note=read"), std::string("$done story_note"), popupLine("story_note_read"),
                                   std::string("$revoke glasses"), std::string("$reset")})
        read.addAction(Action(line, "glasses"));
    ObjectManager::addRule(std::move(read));
    level.rule("glasses_down", ObjectEvent::LDownOpened,
               {"$camera_unzoom 0", "$invoke glasses", "$revoke glasses_down", "$reset"});
}

// --- the standing stones and the ending ---

void addBanner(LevelBuilder& level, Scene& moor)
{
    level.decoration(moor, "banner_pole", "banner_pole.png", BANNER_LEFT - 6, BANNER_TOP + 70);
    auto* cloth = new PhysicalCloth();
    cloth->setName("banner");
    cloth->setType(PhysicalCloth::TYPE);
    cloth->setFlags(LIVE);
    cloth->physScale_ = 100.0;
    const double w = BANNER_COLUMNS * BANNER_TILE;
    const double h = BANNER_ROWS * BANNER_TILE;
    cloth->setPlacement(Vector5d(BANNER_LEFT + w / 2, BANNER_TOP + h / 2, w, h, 0));
    cloth->setParam("cols", std::to_string(BANNER_COLUMNS));
    cloth->setParam("rows", std::to_string(BANNER_ROWS));
    cloth->setParam("density", "1");
    cloth->setParam("gy", "10");
    // The top edge is sewn to the pole; the rest takes the moor's gusts, every 1.2 seconds
    // for half a second, blowing to the right.
    auto marker = [cloth](std::int32_t type, const Vector5d& area) {
        auto* mark = new Placable();
        mark->setType(type);
        mark->setPlacement(area);
        cloth->addObject(mark, false);
    };
    marker(PhysicalCloth::FIXED_MARKER_TYPE, Vector5d(BANNER_LEFT + w / 2, BANNER_TOP, w + 20, 8, 0));
    marker(PhysicalCloth::WIND_MARKER_TYPE, Vector5d(BANNER_LEFT + w / 2, BANNER_TOP + h / 2 + 8, w + 20, h, 0));
    for (int c = 0; c < BANNER_COLUMNS; ++c)
        for (int r = 0; r < BANNER_ROWS; ++r) {
            auto* tile = new PhysicalClothTile();
            tile->setName(std::to_string(c) + std::to_string(r));
            tile->setType(PhysicalClothTile::TYPE);
            if (!tile->loadTexture("banner.png"))
                throw std::runtime_error("the banner's picture is not in the textures pack");
            tile->setPlacement(Vector5d(BANNER_LEFT + BANNER_TILE * (c + 0.5), BANNER_TOP + BANNER_TILE * (r + 0.5),
                                        BANNER_TILE, BANNER_TILE, 0));
            tile->setFlags(FLAG_VISIBLE);
            tile->physScale_ = 100.0;
            cloth->addObject(tile, false);
        }
    cloth->windDelay_ = 1200;
    cloth->windDuration_ = 500;
    cloth->windForceMin_ = 0.5f;
    cloth->windForceMax_ = 1.5f;
    cloth->windVector_.Set(1.0f, 0.0f);
    cloth->buildGrid();
    level.add(moor, cloth);
}

// The ring of the stones: a close-up with a slot for every rune, each showing the rune under
// a stone lid until the rune is laid in it. It lies closed on the scene stack until the
// stones are clicked.
void addStonesRing()
{
    UI& ui = SceneManager::getUI();
    // The look every ring of the level shares: the panel holds it.
    for (auto [image, picture] :
         {std::pair{&ui.collectItem_, "ring_frame.png"}, {&ui.collectItemCover_, "ring_cover.png"}}) {
        delete *image;
        *image = new Blitable(picture);
        if (!(*image)->loadTexture(picture))
            throw std::runtime_error(std::string("picture \"") + picture + "\" is not in the textures pack");
    }
    ui.collectSlotRadius_ = static_cast<float>(RING_RADIUS);
    ui.collectFocusRadius_ = static_cast<float>(RING_FOCUS);
    ui.collectItemRadius_ = static_cast<float>(RING_ITEM_RADIUS);
    ui.collectActionRadiusMultiplier_ = static_cast<float>(RING_GROW);

    auto* ring = new Collect();
    ring->setName(RING);
    ring->setType(scene_types::OT_COLLECT);
    ring->setPlacement(Vector5d(STONES_X, STONES_Y, 0.0, 0.0, 0.0));
    ring->setCenter(Vector2d(STONES_X, STONES_Y));
    // The slots fan out downwards from the stones.
    ring->useCustomDirection_ = true;
    ring->customDirection_ = Vector2d(STONES_X, STONES_Y + RING_RADIUS);
    ring->setFlags(FLAG_ENABLED);
    for (const Rune& rune : RUNES) {
        // Named after its rune: that rune, used on it, is laid in it. The slots are not
        // registered, so the name still finds the rune itself.
        auto* slot = new CollectSlot(rune.name);
        if (!slot->loadTexture(rune.picture))
            throw std::runtime_error(std::string("picture \"") + rune.picture + "\" is not in the textures pack");
        slot->setPlacement(Vector5d(STONES_X, STONES_Y, 2 * RING_ITEM_RADIUS, 2 * RING_ITEM_RADIUS, 0.0));
        slot->collect_ = ring;
        slot->clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
        ring->addObject(slot, false);
        ring->collection_.push_back(false);
    }
    // Closed: hidden, taking no clicks, the slots parked at the centre.
    ring->dismiss();
    ring->uid_ = "uid";
    SceneManager::scenes_.push_back(ring);
    ObjectManager::registerObject(ring, RING);
}

// The objects of the level whose rules load another level. The level that comes back is
// built afresh from its file, and a rune laid in the ring is used up, so once the ring may
// take runes these ways must be out of use: a rune left in the ring would be lost.
std::vector<std::string> levelLoadingWays()
{
    const auto load = Action::commandFromName("$game_load");
    std::vector<std::string> ways;
    for (const Rule& rule : ObjectManager::ruleset_) {
        if (ObjectManager::findObject(rule.source_) == nullptr
            || std::find(ways.begin(), ways.end(), rule.source_) != ways.end())
            continue;
        for (const Action& action : rule.actions_)
            if (action.type_ == load) {
                ways.push_back(rule.source_);
                break;
            }
    }
    return ways;
}

// The way into the ring lies over the stones and is out of use until they are clicked
// with all four runes carried: before that a click finds the stones themselves, which say
// what they want, and a rune carried over them opens nothing. That click puts the ways to
// other levels out of use for good (the vault below and the menu's save keep the ring),
// makes the way usable and goes through it. Laying the last rune in the ring wakes the
// stones, and the credits roll up before the main menu.
void addStonesAndCredits(LevelBuilder& level, Scene& moor)
{
    // The light the stones give when they wake lies behind them, their waking look over them.
    level.decoration(moor, "stones_light", "stones_light.png", STONES_X, STONES_Y, false);
    level.clickable(moor, "stones", "stones.png", STONES_X, STONES_Y);
    level.decoration(moor, "stones_awake", "stones_awake.png", STONES_X, STONES_Y, false);
    addStonesRing();
    auto* way = new WalkObject();
    way->setName("stones_way");
    way->setType(scene_types::OT_WALKOBJECT);
    way->target_ = RING;
    way->walkType_ = WalkObject::ZOOM;
    way->setPlacement(Vector5d(STONES_X, STONES_Y, STONES_W, STONES_H, 0.0));
    // Visible all the same: the scene draws the ring through its way.
    way->setFlags(LIVE);
    way->clearFlags(FLAG_SENSITIVE);
    way->uid_ = "uid";
    moor.walkObjects_.push_back(way);
    ObjectManager::registerObject(way, "stones_way");
    level.rule(
        "stones", ObjectEvent::LDownOpened,
        {"$vtestand story.vault=found|story.cellar=found|story.boards=found|story.mill=found"
         "{true=stones_open;false=stones_sleep}",
         "$reset"});
    LevelBuilder::customRule("stones_sleep", {popupLine("story_stones_sleep")});
    std::vector<std::string> open;
    for (const std::string& name : levelLoadingWays())
        open.push_back("$revoke " + name);
    if (open.empty())
        throw std::runtime_error("the moor has no way to another level");
    open.insert(open.end(), {"$invoke stones_way", "$click stones_way"});
    LevelBuilder::customRule("stones_open", open);

    Scene& credits = level.scene("credits", "credits_bg.png");
    level.decoration(credits, "credits_roll", "credits_roll.png", 512, creditsRollStartY());
    level.variable("story.ending", "waiting");
    level.sound("ending", "ending.wav", 3);
    level.sound("chime", "chime.wav", 1);
    level.sound("stones_wake", "stones_wake.wav", 1);
    // The last rune laid closes the ring: the stones light up on the moor with their sound
    // while their words stand under them. Then the credits roll up over a screen of their
    // own, with neither the panel nor its buttons over them, and the menu follows once their
    // last line has stood a while in the middle of the screen. (A move's speed is half the
    // pixels it covers a second.)
    const std::string roll = "$move credits_roll{x=512;y=" + std::to_string(static_cast<int>(creditsRollRestY()))
                             + ";speed=" + std::to_string(CREDITS_RISE / 2) + "}";
    // The waking is the story's climax: the moor and its stones alone, with their words
    // under them. What stood over the moor goes first: the panel (which the last rune,
    // taken from it, raised), its skip button, the menu button, the way down to the vault
    // and the way into the closing ring; the pool no longer calls up its vision.
    PopupMessage& words = addStoryBand(WAKING_WORDS, WAKING_WORDS_Y, WAKING_WORDS_H, "stones_words_band.png");
    // One line, larger than the story's turns and in the middle of its band.
    words.setParam("fontHeight", "24");
    words.setParam("textAlignH", "center");
    words.setParam("runTime", "0");
    words.setParam("stopTime", std::to_string(WORDS_FADE_MS));
    const std::string wordsOn = std::string("$message on{message=") + WAKING_WORDS + ";text=story_stones_wake}";
    const std::string wordsOff = std::string("$message off{message=") + WAKING_WORDS + "}";
    // The story is told: the player's game is closed (the profile no longer says it was
    // started), so that the main menu's CONTINUE stays off until a new game is started,
    // rather than going back to the last save made on the way.
    level.rule(RING, ObjectEvent::Done,
               {"$ui off", "$skip off", "$revoke moor_menu", "$revoke vault_hatch",
                std::string("$disconnect moor:") + RING, "$close pool", "$done story_stones", wordsOn,
                "$vset story.ending=reached", "$vset player.firstStart=true", "$option __system.profile=save",
                "$soundplay stones_wake=1",
                "$replacef stones_light{time=" + std::to_string(WAKING_FADE_MS) + "}",
                "$replacef stones)stones_awake{time=" + std::to_string(WAKING_FADE_MS) + "}",
                "$wait " + std::to_string(WAKING_MS - WORDS_FADE_MS), wordsOff,
                "$wait " + std::to_string(WORDS_FADE_MS), "$soundstopf wind", "$goto credits", "$soundplayf ending",
                "$vset story.ending=rolling", roll, "$vset story.ending=credits",
                "$wait " + std::to_string(LAST_LINE_MS), "$game_main"});
    // A rune laid in another rune's slot stays in the hand (the ring tells the rules of it),
    // and the stones say why.
    for (const Rune& held : RUNES) {
        Rule wrong(held.name, ObjectEvent::PickInv, 0, RING);
        wrong.addAction(Action(popupLine("story_ring_wrong"), held.name));
        wrong.addAction(Action("$reset", held.name));
        ObjectManager::addRule(std::move(wrong));
    }
    // A click on the credits goes to the menu at once.
    level.rule("credits", ObjectEvent::ClickOnNothing, {"$game_main"});
}

// The action that hands a place's rune over, with its pop-up, when the place's puzzles are
// done. A place entered again finds its puzzles as they were left, solved ones reporting
// themselves done once more, while the rune it gave is carried: it is not given again.
std::string runeHandOver(const char* area)
{
    const std::string given = std::string(area) + "_rune_given";
    LevelBuilder::customRule(given,
                             {std::string("$require ") + area + "_rune", popupLine(std::string("story_rune_") + area)});
    return std::string("$vtest story.") + area + "=found{false=" + given + "}";
}

} // namespace

double creditsRollStartY()
{
    return SCREEN_H + CREDITS_H / 2.0 + 10.0;
}

double creditsRollRestY()
{
    // The last line's middle lies half a line above the roll's bottom edge.
    return SCREEN_H / 2.0 - (CREDITS_H / 2.0 - CREDITS_LINE / 2.0);
}

std::vector<std::pair<std::string, Image>> drawStoryPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("glasses.png", glasses());
    pictures.emplace_back("glasses_down.png", glassesToPutDown());
    pictures.emplace_back("stones.png", stones(false));
    pictures.emplace_back("stones_awake.png", stones(true));
    pictures.emplace_back("stones_light.png", stonesLight());
    pictures.emplace_back("popup_band.png", popupBand(POPUP_H));
    pictures.emplace_back("stones_words_band.png", popupBand(WAKING_WORDS_H));
    pictures.emplace_back("ring_frame.png", ringFrame());
    pictures.emplace_back("ring_cover.png", ringCover());
    for (const Rune& r : RUNES)
        pictures.emplace_back(r.picture, rune(r));
    pictures.emplace_back("banner.png", bannerCloth());
    pictures.emplace_back("banner_pole.png", Image(6, 160, rgb(0x3A2A1A)));
    pictures.emplace_back("credits_bg.png", creditsBackground());
    pictures.emplace_back("credits_roll.png", creditsRoll());
    return pictures;
}

std::vector<std::pair<std::string, std::string>> synthesizeStorySounds()
{
    return {
        {"birdsong.wav", encodeWav(birdsong(), RATE)},
        {"drip.wav", encodeWav(drip(), RATE)},
        {"hum.wav", encodeWav(hum(), RATE)},
        {"ending.wav", encodeWav(ending(), RATE)},
        {"stones_wake.wav", encodeWav(stonesWaking(), RATE)},
    };
}

void addStoryCore()
{
    TaskManager& tasks = TaskManager::instance();
    tasks.tasks_.clear();
    for (const StoryTask& task : TASKS)
        tasks.create(task.name, task.text);
    for (const auto& [key, text] : STRINGS)
        StringManager::instance().strings_[key] = text;
}

void addHomeStory(LevelBuilder& level, Scene& cottage, Scene& garden)
{
    addNoteReading(level, cottage);
    addRoadCommon(level, garden);
    addAmbience(level, "birds", "birdsong.wav");
    // What the hollow gives into the panel belongs to the garden: no other level holds it, so
    // it stays behind when the player goes on, and the story says so as it is found.
    std::vector<std::string> keeps;
    for (const HollowEntry& entry : HOLLOW_ENTRIES)
        if (entry.inventory)
            for (const char* find : entry.finds)
                if (std::find(keeps.begin(), keeps.end(), find) == keeps.end())
                    keeps.push_back(find);
    for (const std::string& find : keeps)
        level.rule(find, MOVED_TO_INVENTORY, {popupLine("story_hollow_keeps")});
}

void addMoorStory(LevelBuilder& level, Scene& moor)
{
    addRoadCommon(level, moor);
    addWay(level, moor, "moor_garden", "way_garden.png", 330, 515, {"$game_load garden"});
    addBanner(level, moor);
    addStonesAndCredits(level, moor);
    // The vault: its way up is always there. The rune comes when both the key pad is open
    // and the terminal's word grid solved, whichever is done last.
    Scene* vault = SceneManager::getScene("vault");
    if (vault == nullptr)
        throw std::runtime_error("the moor level has no vault");
    addWay(level, *vault, "vault_up", "way_up.png", VAULT_UP.x, VAULT_UP.y, {"$goto moor", "$reset"});
    LevelBuilder::customRule("vault_solved", {runeHandOver("vault")});
    const std::string bothDone = "$vtestand vault.pad=open|vault.terminal=solved{true=vault_solved}";
    alsoOn("vault_pad", ObjectEvent::PanelUnlocked, {bothDone});
    alsoOn("vault_terminal", ObjectEvent::Done, {bothDone});
    // The moor loaded again brings the vault back as it was left: the lock's wheels on their
    // symbols, the key pad open, the terminal's word found.
    whenEnteredAgain(level, "vault_lock_again", "vault.lock=open", {"$solve vault_lock"});
    whenEnteredAgain(level, "vault_pad_again", "vault.pad=open", {"$unlock vault_pad"});
    whenEnteredAgain(level, "vault_terminal_again", "vault.terminal=solved", {"$solve vault_terminal"});
}

void addWorkshopStory(LevelBuilder& level, Scene& workshop)
{
    addRoadCommon(level, workshop);
    addCarriedItems(workshop);
    // On the post of the signs at the left, over the way to the boards room.
    addWay(level, workshop, "workshop_moor", "way_moor.png", 131, 560, {"$game_load moor"});
    addAmbience(level, "machines", "hum.wav");
}

void addCellarStory(LevelBuilder& level, Scene& cellar)
{
    addRoadCommon(level, cellar);
    addCarriedItems(cellar);
    // On the steps up, at the right.
    addWay(level, cellar, "cellar_moor", "way_moor.png", 930, 450, {"$game_load moor"});
    addAmbience(level, "drips", "drip.wav");
    alsoOn("altar", ObjectEvent::Done, {runeHandOver("cellar")});
}

void addBoardsStory(LevelBuilder& level, Scene& boards)
{
    addRoadCommon(level, boards);
    addCarriedItems(boards);
    // At the bottom left, under the way to the mill and above the panel's task list.
    addWay(level, boards, "boards_workshop", "way_workshop.png", 140, 616, {"$game_load workshop"});
    addAmbience(level, "machines", "hum.wav");
    // Whichever board is set right last hands over the rune.
    LevelBuilder::customRule("boards_solved", {runeHandOver("boards")});
    for (const char* puzzle : {"board_mosaic", "board_maze", "board_bells", "board_shift"})
        alsoOn(
            puzzle, ObjectEvent::Done,
            {"$vtestand boards.mosaic=done|boards.maze=done|boards.bells=done|boards.shift=done{true=boards_solved}"});
    // Entered again, the room shows each board set right that was, over its shuffle.
    for (const char* puzzle : {"mosaic", "maze", "bells", "shift"})
        whenEnteredAgain(level, std::string("boards_") + puzzle + "_again", std::string("boards.") + puzzle + "=done",
                         {std::string("$solve board_") + puzzle});
}

void addMillStory(LevelBuilder& level, Scene& mill)
{
    addRoadCommon(level, mill);
    addCarriedItems(mill);
    addAmbience(level, "machines", "hum.wav");
    // The mill's five puzzles, on both floors of the level, hand over its rune when the
    // last of them is done. The lever has no solved state of its own: it may go on lighting
    // and dimming the lamp, but the sack, once hoisted, stays up, so the hoist counts.
    level.variable("mill.sack", "down");
    auto* lever = dynamic_cast<PuzzleController*>(ObjectManager::findObject("mill_lever"));
    if (lever == nullptr)
        throw std::runtime_error("the mill level has no lever");
    const std::string allDone =
        "$vtestand mill.circles=done|mill.sack=hoisted|mill.lock=done|loft.collector=done|loft.groups=done"
        "{true=mill_solved}";
    bool hoist = false;
    for (auto& [name, rule] : lever->rules_) {
        if (name != "hoist")
            continue;
        // Before the rule's closing "$reset", which re-arms it.
        auto at = rule.actions_.end();
        if (!rule.actions_.empty() && rule.actions_.back().type_ == Action::commandFromName("$reset"))
            --at;
        at = rule.actions_.insert(at, Action("$vset mill.sack=hoisted", "mill_lever"));
        rule.actions_.insert(at + 1, Action(allDone, "mill_lever"));
        hoist = true;
    }
    if (!hoist)
        throw std::runtime_error("the mill's lever has no hoisting rule");
    LevelBuilder::customRule("mill_solved", {runeHandOver("mill")});
    for (const char* puzzle : {"mill_circles", "mill_lock", "loft_collector", "loft_groups"})
        alsoOn(puzzle, ObjectEvent::Done, {allDone});
    // Entered again, both floors show what was done there: the puzzles solved, the sack
    // hoisted (placed at the top at once) and the lamp lit by the last pull.
    whenEnteredAgain(level, "mill_circles_again", "mill.circles=done", {"$solve mill_circles"});
    whenEnteredAgain(level, "mill_lock_again", "mill.lock=done", {"$solve mill_lock"});
    whenEnteredAgain(level, "loft_collector_again", "loft.collector=done", {"$solve loft_collector"});
    whenEnteredAgain(level, "loft_groups_again", "loft.groups=done", {"$solve loft_groups"});
    whenEnteredAgain(level, "mill_sack_again", "mill.sack=hoisted",
                     {"$move mill_sack{x=" + std::to_string(LEVER_SACK_HOISTED.x)
                      + ";y=" + std::to_string(LEVER_SACK_HOISTED.y) + ";speed=0}"});
    whenEnteredAgain(level, "mill_lamp_again", "mill.lever=lamp_on", {"$invoke mill_light"});
}

void whenEnteredAgain(LevelBuilder& level, const std::string& name, const std::string& test,
                      const std::vector<std::string>& actions)
{
    LevelBuilder::customRule(name, actions);
    level.firstLoad({"$vtestand " + test + "{true=" + name + "}"});
}

// --- the task list on every load ---

namespace {

// What tells that a task is done: a story variable and the value it then has.
struct TaskDone {
    const char* task;
    const char* test; // for "$vtestand"
};
constexpr TaskDone TASKS_DONE[] = {
    {"story_note", "story.note=read"},        {"story_vault", "story.vault=found"},
    {"story_cellar", "story.cellar=found"},   {"story_boards", "story.boards=found"},
    {"story_mill", "story.mill=found"},       {"story_stones", "story.ending=reached"},
    {"story_stones", "story.ending=rolling"}, {"story_stones", "story.ending=credits"},
};

// What the variables of one level tell the next: the story's turn that no rune carries (the
// keeper's note read), and what the player did in each place a level holds (its puzzles,
// its door and chest, its hollow searched, the owl's talk that lit the garden), which a place
// entered again puts back.
constexpr const char* CARRIED[] = {"story.note", "vault", "cellar", "boards", "mill", "loft", "garden.hollow",
                                   "garden.talk"};

} // namespace

void giveStoryTasksOnLoad(LevelBuilder& level)
{
    if (ObjectManager::findObject(POPUP) == nullptr)
        return;
    // Put aside right before the level goes: the next level's load takes it back.
    const auto load = Action::commandFromName("$game_load");
    for (Rule& rule : ObjectManager::ruleset_)
        for (auto at = rule.actions_.begin(); at != rule.actions_.end(); ++at)
            if (at->type_ == load)
                for (const char* carried : CARRIED)
                    at = rule.actions_.insert(at, Action(std::string("$vpush ") + carried, rule.source_)) + 1;
    // A save's load finds nothing put aside (the stack is not saved, and the last level's
    // load took it): its own variables stand. A variable the level left never had is put
    // aside as nothing and takes back nothing: the file's own value stands.
    for (const char* carried : CARRIED)
        level.everyLoad(Action(std::string("$vpop ") + carried, "__system"));
    for (const StoryTask& task : TASKS)
        level.everyLoad(Action(std::string("$todo ") + task.name, "__system"));
    for (const TaskDone& done : TASKS_DONE)
        level.everyLoad(
            Action(std::string("$vtestand ") + done.test + "{true=" + done.task + "_done}", "__system"));
    for (const StoryTask& task : TASKS)
        LevelBuilder::customRule(std::string(task.name) + "_done", {std::string("$done ") + task.name});
}

} // namespace vantor::tools
