#include "builder/SampleVault.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SamplePointer.h"
#include "builder/SampleSounds.h"
#include "scene/core/EngineClasses.h"
#include "scene/logic/ObjectManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba BRASS = rgb(0xB08A3E);
constexpr Rgba BRASS_DARK = rgb(0x5E4518);
constexpr Rgba STONE = rgb(0x2B2A33);
constexpr Rgba PHOSPHOR = rgb(0x7CFF9A);
constexpr Rgba KEY_INK = rgb(0xF4E9C8);
// The niche behind the lock darkens from top to bottom of the screen like this.
constexpr Rgba NICHE_TOP = rgb(0x1C1B22);
constexpr Rgba NICHE_BOTTOM = rgb(0x3A3440);

// The wheels: each window is 60 x 60 about its centre; symbols enter from above on a step
// on and leave below, 60 pixels from the rest.
constexpr int WHEEL_Y = 230;
constexpr int WHEEL_TRAVEL = 60;
constexpr float WHEEL_SPEED = 400.0f; // px/s
constexpr const char* WHEEL_LABELS[WHEEL_SYMBOLS] = {"A", "B", "C", "D"};

constexpr VaultSpot LOCK_AT{250, 230};
constexpr VaultSpot PAD_AT{720, 260};
constexpr VaultSpot TERMINAL_AT{300, 585};
static_assert(TERMINAL_AT.x == VAULT_TERMINAL.x + VAULT_TERMINAL.w / 2
                  && TERMINAL_AT.y == VAULT_TERMINAL.y + VAULT_TERMINAL.h / 2,
              "the terminal's picture is centred on the terminal");

// The terminal's screen, as its grid lays it out in the font at size 18, whose letters are
// the builder's lettering at scale 2, one every 12 pixels: the question and the tries
// along the top, two columns of five rows, each row a counter ("00 ") then filler and
// words, and the input line below them that types the word under the pointer.
constexpr int TERMINAL_FONT_SIZE = 18;
constexpr int TERMINAL_LETTERING = 2;
constexpr int TERMINAL_ADVANCE = 12;
constexpr int GRID_LEFT = 90;
constexpr int GRID_TOP = 500;
constexpr int GRID_WIDTH = 420;
constexpr int GRID_HEIGHT = 150;
constexpr int GRID_ROWS = 5;
constexpr int GRID_COLUMNS = 2;
constexpr int COUNTER_LETTERS = 3;
constexpr VaultSpot QUESTION_AT{96, 481}; // top-left of "PASSWORD?"
constexpr VaultSpot TRIES_AT{494, 481};   // top-left of the tries left
constexpr VaultSpot INPUT_AT{90, 660};    // top-left of the word typed
// Every word the grid may ask for has as many letters, so the word typed always ends where
// the solved screen starts covering the input line (the group's last word is never asked).
constexpr std::size_t ANSWER_LETTERS = 6;
constexpr int SOLVED_MARGIN = 2; // pixels of screen left round what the solved screen covers
constexpr const char* TERMINAL_SOLVED = "vault_terminal_solved";

Image labelled(int w, int h, std::string_view label, Rgba face, Rgba edge, Rgba ink, int scale)
{
    Image image(w, h, CLEAR);
    paint::fillRoundedRect(image, 0, 0, w, h, 8, edge);
    paint::fillRoundedRect(image, 3, 3, w - 6, h - 6, 6, face);
    PixelFont::drawCentred(image, w / 2, h / 2, label, scale, ink);
    return image;
}

// A room of dressed stone under the moor: block walls darkening towards the vaulted
// ceiling, a flagged floor from y 700.
Image vaultBackground()
{
    Image image(1024, 768, STONE);
    paint::masonry(image, 0, 0, 1024, 700, 128, 48, rgb(0x3E3A46), rgb(0x2A2832), rgb(0x16151C), 113);
    paint::verticalGradient(image, 0, 0, 1024, 300, rgb(0x0A0A10, 200), rgb(0x0A0A10, 0));
    for (int cx : {256, 768})
        paint::fillEllipse(image, cx, -60, 300, 130, rgb(0x0A0A10, 170));
    paint::masonry(image, 0, 700, 1024, 68, 160, 34, rgb(0x34303A), rgb(0x24222A), rgb(0x121118), 127);
    paint::speckle(image, 0, 0, 1024, 768, 1500, 77, rgb(0x000000, 60));
    // The dark, smooth niche the lock is set in, which its wheels' windows show: the renderer
    // filters the windows' edges against the lock's clear texels, and a light wall behind
    // would show a dark seam round each window.
    const int top = LOCK_AT.y - 142;
    paint::fillRoundedRect(image, LOCK_AT.x - 160, LOCK_AT.y - 150, 320, 300, 20, rgb(0x15141A));
    paint::verticalGradient(image, LOCK_AT.x - 152, top, 304, 284, paint::mix(NICHE_TOP, NICHE_BOTTOM, top / 767.0),
                            paint::mix(NICHE_TOP, NICHE_BOTTOM, (top + 284) / 767.0));
    return image;
}

// The lock's brass face: two windows left clear for the wheels, with the step marks above
// and below them (the buttons themselves are not drawn by the lock).
Image lockFace()
{
    Image image(280, 260, CLEAR);
    paint::fillRoundedRect(image, 0, 0, 280, 260, 18, BRASS_DARK);
    paint::fillRoundedRect(image, 6, 6, 268, 248, 14, BRASS);
    for (int cx : {80, 200}) {
        paint::fillRect(image, cx - 34, 130 - 34, 68, 68, BRASS_DARK);
        for (int y = 130 - 30; y < 130 + 30; ++y)
            for (int x = cx - 30; x < cx + 30; ++x)
                image.at(x, y) = CLEAR;
        PixelFont::drawCentred(image, cx, 40, "+", 4, BRASS_DARK);
        PixelFont::drawCentred(image, cx, 220, "-", 4, BRASS_DARK);
    }
    return image;
}

// Where the key pad shows the digits typed (screen pixels): a dark display along its top.
constexpr SDL_Rect PAD_DISPLAY{VAULT_PAD_DISPLAY.x, VAULT_PAD_DISPLAY.y, VAULT_PAD_DISPLAY.w, VAULT_PAD_DISPLAY.h};
// The picture over that display once the pad is open, a part of the pad.
constexpr const char* PAD_OPEN = "vault_pad_open";

// The key pad's face: a grey plate with the display the typed digits appear on.
Image keyPadFace()
{
    Image image = labelled(260, 320, "", rgb(0x3E3E48), rgb(0x15151A), CLEAR, 1);
    const int left = PAD_DISPLAY.x - (PAD_AT.x - 130);
    const int top = PAD_DISPLAY.y - (PAD_AT.y - 160);
    paint::fillRoundedRect(image, left - 4, top - 4, PAD_DISPLAY.w + 8, PAD_DISPLAY.h + 8, 6, rgb(0x15151A));
    paint::fillRect(image, left, top, PAD_DISPLAY.w, PAD_DISPLAY.h, rgb(0x08140C));
    return image;
}

// What the pad's display shows once the pad is open, over the dark of the display.
Image padOpenDisplay()
{
    Image image(PAD_DISPLAY.w, PAD_DISPLAY.h, rgb(0x08140C));
    PixelFont::drawCentred(image, PAD_DISPLAY.w / 2, PAD_DISPLAY.h / 2, "OPEN", 4, PHOSPHOR);
    return image;
}

Image vaultTerminal()
{
    Image image(VAULT_TERMINAL.w, VAULT_TERMINAL.h, CLEAR);
    paint::fillRoundedRect(image, 0, 0, VAULT_TERMINAL.w, VAULT_TERMINAL.h, 12, rgb(0x55565E));
    paint::fillRoundedRect(image, 10, 10, VAULT_TERMINAL.w - 20, VAULT_TERMINAL.h - 20, 8, rgb(0x08140C));
    return image;
}

// The terminal once its word is found, laid over it: its own screen covers what counts
// tries (the tries left, the counters before the rows, the cursor after the word typed),
// and ACCESS GRANTED stands where it asked for the password. A moor loaded again deals the
// grid afresh and knows only its word, not the words tried; so covered, the solved
// terminal looks the same however it is come back to.
Image terminalSolvedPlate()
{
    // The picture left clear around the covers keeps the terminal's colours, so that the
    // renderer, filtering a cover's edge against its clear neighbours, draws no seam.
    const Image screen = vaultTerminal();
    Image plate = screen;
    for (Rgba& texel : plate.pixels)
        texel.a = 0;
    for (const VaultBox& box : vaultTerminalCovers())
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x)
                plate.at(x - VAULT_TERMINAL.x, y - VAULT_TERMINAL.y) =
                    screen.at(x - VAULT_TERMINAL.x, y - VAULT_TERMINAL.y);
    PixelFont::draw(plate, QUESTION_AT.x - VAULT_TERMINAL.x, QUESTION_AT.y - VAULT_TERMINAL.y, "ACCESS GRANTED",
                    TERMINAL_LETTERING, PHOSPHOR);
    return plate;
}

Blitable* vaultPicture(const std::string& name, const std::string& picture, double x, double y)
{
    auto* object = new Blitable(name);
    if (!object->loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    object->setPosition(x, y, 0.0);
    return object;
}

DynamicObject* keyPicture(const std::string& name, const std::string& picture, VaultSpot at)
{
    auto* object = new DynamicObject(name);
    if (!object->loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    object->useCustomArea_ = false;
    object->setFlags(FLAG_SENSITIVE);
    object->setPosition(at.x, at.y, 0.0);
    return object;
}

// A wheel of the four symbols behind the window at x, showing the first one and fixed to
// its target.
LockCodeGroup wheel(const std::string& name, int x, int target, VaultSpot next, VaultSpot prev)
{
    LockCodeGroup made;
    for (int i = 0; i < WHEEL_SYMBOLS; ++i)
        made.symbolList_.push_back(vaultPicture(name + "_symbol" + std::to_string(i),
                                                std::string("vault_symbol_") + WHEEL_LABELS[i] + ".png", x, WHEEL_Y));
    made.nextButton_ = vaultPicture(name + "_next", "vault_wheel_button.png", next.x, next.y);
    made.prevButton_ = vaultPicture(name + "_prev", "vault_wheel_button.png", prev.x, prev.y);
    made.mask_ = vaultPicture(name + "_mask", "vault_wheel_mask.png", x, WHEEL_Y);
    made.startPosition_ = Vector3d(x, WHEEL_Y - WHEEL_TRAVEL, 0);
    made.position_ = Vector3d(x, WHEEL_Y, 0);
    made.endPosition_ = Vector3d(x, WHEEL_Y + WHEEL_TRAVEL, 0);
    made.moveSpeed_ = WHEEL_SPEED;
    made.currentIndex_ = 0;
    made.resultIndex_ = target;
    made.isFixedCurrenttIndex_ = true;
    made.isFixedResultIndex_ = true;
    return made;
}

void addLock(LevelBuilder& level, Scene& vault)
{
    auto* lock = new LockCode();
    lock->setName("vault_lock");
    lock->setType(LockCode::OT_LOCKCODE);
    if (!lock->loadTexture("vault_lock_face.png"))
        throw std::runtime_error("picture \"vault_lock_face.png\" is not in the textures pack");
    lock->setPosition(LOCK_AT.x, LOCK_AT.y, 0.0);
    lock->setFlags(FLAG_SENSITIVE);
    lock->groupList_.push_back(
        wheel("vault_wheel1", WHEEL_ONE_NEXT.x, WHEEL_ONE_TARGET, WHEEL_ONE_NEXT, WHEEL_ONE_PREV));
    lock->groupList_.push_back(
        wheel("vault_wheel2", WHEEL_TWO_NEXT.x, WHEEL_TWO_TARGET, WHEEL_TWO_NEXT, WHEEL_TWO_PREV));
    level.add(vault, lock);
}

// The key pad waits hidden until the lock opens.
void addKeyPad(LevelBuilder& level, Scene& vault)
{
    auto* pad = new LockPanel();
    pad->setName("vault_pad");
    pad->setType(LockPanel::OT_LOCKPANEL);
    if (!pad->loadTexture("vault_pad.png"))
        throw std::runtime_error("picture \"vault_pad.png\" is not in the textures pack");
    pad->setPosition(PAD_AT.x, PAD_AT.y, 0.0);
    pad->key_ = vaultCode();
    pad->indicator_ = PAD_DISPLAY;
    pad->locked_ = true;
    pad->limit_ = 4;
    pad->autoSolveDelay_ = 400;
    pad->autoSolveTimer_ = -1;
    for (const VaultKey& key : VAULT_KEYS) {
        auto* button = new LockPanelButton();
        button->setName(key.name);
        button->setType(LockPanelButton::OT_LOCKPANELBUTTON);
        button->setFlags(FLAG_SENSITIVE);
        button->setPosition(key.at.x, key.at.y, 0.0);
        const std::string stem = std::string("vault_key_") + key.label;
        button->off_ = keyPicture(std::string("vault_key_") + key.name + "_off", stem + "_off.png", key.at);
        button->on_ = keyPicture(std::string("vault_key_") + key.name + "_on", stem + "_on.png", key.at);
        if (std::string_view(key.name) != "$enter" && std::string_view(key.name) != "$reset")
            button->digit_ = vaultPicture(std::string("vault_digit_") + key.name, stem + "_digit.png", 0, 0);
        button->delay_ = 150;
        button->setPanel(pad);
        pad->addObject(button, false);
    }
    // The display of an open pad says so, and keeps saying it: the open pad takes no key
    // (the rules close it), so no digit is typed over the word.
    Blitable* open = vaultPicture(PAD_OPEN, "vault_pad_open.png", PAD_DISPLAY.x + PAD_DISPLAY.w / 2.0,
                                  PAD_DISPLAY.y + PAD_DISPLAY.h / 2.0);
    open->hide();
    pad->addObject(open, false);
    pad->clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    level.add(vault, pad);
    // Known to the rules by its name, as every part a rule shows is.
    open->uid_ = "uid";
    if (!ObjectManager::registerObject(open, PAD_OPEN))
        throw std::runtime_error(std::string("two objects are named \"") + PAD_OPEN + "\"");
    addDefaultSounds(level, "lockpanelbutton");
}

// The terminal's word grid: two columns of five cells in "times" at its own size.
void addTerminal(LevelBuilder& level, Scene& vault)
{
    level.decoration(vault, "vault_screen", "vault_terminal.png", TERMINAL_AT.x, TERMINAL_AT.y);
    auto* grid = new PuzzleBAC();
    grid->setName("vault_terminal");
    grid->setType(PuzzleBAC::OT_PUZZLEBAC);
    grid->useCustomArea_ = false;
    grid->setFlags(FLAG_SENSITIVE);
    const Vector5d gridRect(GRID_LEFT + GRID_WIDTH / 2.0, GRID_TOP + GRID_HEIGHT / 2.0, GRID_WIDTH, GRID_HEIGHT, 0);
    grid->setPlacement(gridRect);
    grid->setParam("rows", std::to_string(GRID_ROWS));
    grid->setParam("cols", std::to_string(GRID_COLUMNS));
    grid->setParam("lives", "4");
    grid->setParam("reset", "true");
    grid->mainFontType_ = "times";
    grid->mainTextFontSize_ = TERMINAL_FONT_SIZE;
    grid->textRect_ = gridRect;
    const RGBQUAD phosphor(PHOSPHOR.r, PHOSPHOR.g, PHOSPHOR.b, 255);
    grid->wordColor_ = phosphor;
    grid->wordSelectedColor_ = RGBQUAD(255, 255, 255, 255);
    grid->counterColor_ = RGBQUAD(60, 140, 80, 255);
    grid->counterSelectedColor_ = RGBQUAD(255, 210, 90, 255);
    grid->words_ = {{"EMBERS", "CINDER", "CANDLE", "TALLOW", "TAPERS", "WICKS"}};
    for (const std::vector<std::string>& group : grid->words_)
        for (std::size_t i = 0; i + 1 < group.size(); ++i)
            if (group[i].size() != ANSWER_LETTERS)
                throw std::runtime_error("the terminal's word \"" + group[i] + "\" has not "
                                         + std::to_string(ANSWER_LETTERS) + " letters");
    grid->trashStr_ = ".,:-+!?/&";
    PuzzleBAC::wordData caption;
    caption.fontType_ = "times";
    caption.color = phosphor;
    caption.text_ = "PASSWORD?";
    caption.position_ = Vector4d(QUESTION_AT.x + 54, QUESTION_AT.y + 9, 108, TERMINAL_FONT_SIZE);
    grid->staticOutputText_.push_back(caption);
    grid->livesWord_.fontType_ = "times";
    grid->livesWord_.color = phosphor;
    grid->livesWord_.position_ = Vector4d(TRIES_AT.x + 6, TRIES_AT.y + 9, 12, TERMINAL_FONT_SIZE);
    grid->printableText_ = PrintableText("", Vector2d(INPUT_AT.x, INPUT_AT.y), 60, "times", TERMINAL_FONT_SIZE,
                                         "0x7CFF9AFF", true, "_", 300);
    grid->reset();
    level.add(vault, grid);
    // Over the grid, shown once the word is found.
    level.decoration(vault, TERMINAL_SOLVED, std::string(TERMINAL_SOLVED) + ".png", TERMINAL_AT.x, TERMINAL_AT.y,
                     false);
}

// The keeper's reminder, cut into a slab on the wall right of the pad. The slab is as large
// as its lines and a margin of plain stone all round them: lettering that runs up to the
// frame reads as cut off.
Image clueSlab()
{
    constexpr int FRAME = 3;
    constexpr int MARGIN = 12;
    constexpr int SCALE = 2;
    constexpr int LINE_GAP = 12;
    const std::vector<std::string> lines = vaultClueLines();
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, PixelFont::textWidth(line, SCALE));
    const int pitch = PixelFont::textHeight(SCALE) + LINE_GAP;
    const int count = static_cast<int>(lines.size());
    const int w = widest + 2 * (FRAME + MARGIN);
    // The lit lower edge of the last line's groove lies one pixel below its letters.
    const int h = count * pitch - LINE_GAP + 1 + 2 * (FRAME + MARGIN);
    Image image(w, h, CLEAR);
    paint::fillRoundedRect(image, 0, 0, w, h, 6, rgb(0x1A1820));
    paint::fillRoundedRect(image, FRAME, FRAME, w - 2 * FRAME, h - 2 * FRAME, 5, rgb(0x5A5462));
    for (int i = 0; i < count; ++i) {
        const int top = FRAME + MARGIN + i * pitch;
        // Cut into the stone: a dark groove with a lit lower edge.
        const int x = (w - PixelFont::textWidth(lines[i], SCALE)) / 2;
        PixelFont::draw(image, x, top + 1, lines[i], SCALE, rgb(0xB8B0C0));
        PixelFont::draw(image, x, top, lines[i], SCALE, rgb(0x141218));
    }
    return image;
}

} // namespace

std::vector<VaultBox> vaultTerminalCovers()
{
    const int letter = TERMINAL_ADVANCE - PixelFont::SPACING * TERMINAL_LETTERING;
    const int line = PixelFont::textHeight(TERMINAL_LETTERING);
    // The terminal's top, across the screen and its frame, down to just above the grid.
    std::vector<VaultBox> covers{
        {VAULT_TERMINAL.x, VAULT_TERMINAL.y, VAULT_TERMINAL.w, GRID_TOP - SOLVED_MARGIN - VAULT_TERMINAL.y}};
    // Each column's counters, from the first row to the last.
    const int columnStep = GRID_WIDTH / GRID_COLUMNS;
    const int lastRowBottom = GRID_TOP + (GRID_ROWS - 1) * (GRID_HEIGHT / GRID_ROWS) + line;
    for (int column = 0; column < GRID_COLUMNS; ++column)
        covers.push_back({GRID_LEFT + column * columnStep - SOLVED_MARGIN, GRID_TOP - SOLVED_MARGIN,
                          COUNTER_LETTERS * TERMINAL_ADVANCE, lastRowBottom - GRID_TOP + 2 * SOLVED_MARGIN});
    // The input line after the word, through the frame on the right.
    const int wordEnd = INPUT_AT.x + static_cast<int>(ANSWER_LETTERS - 1) * TERMINAL_ADVANCE + letter;
    covers.push_back({wordEnd + 1, INPUT_AT.y - SOLVED_MARGIN, VAULT_TERMINAL.x + VAULT_TERMINAL.w - wordEnd - 1,
                      line + 2 * SOLVED_MARGIN});
    return covers;
}

std::vector<std::string> vaultClueLines()
{
    std::string code;
    for (const std::string& digit : vaultCode())
        code += digit + " ";
    // Short lines: the slab stands at the screen's right edge, as narrow as its widest line.
    return {"WHEELS", std::string(WHEEL_LABELS[WHEEL_ONE_TARGET]) + " AND " + WHEEL_LABELS[WHEEL_TWO_TARGET],
            "KEY PAD", code + "OK"};
}

std::vector<std::pair<std::string, Image>> drawVaultPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("vault_bg.png", vaultBackground());
    pictures.emplace_back("vault_lock_face.png", lockFace());
    pictures.emplace_back("vault_wheel_button.png", Image(60, 50, rgb(0x000000, 1)));
    pictures.emplace_back("vault_wheel_mask.png", Image(60, 60, rgb(0xFFFFFF)));
    for (const char* label : WHEEL_LABELS)
        pictures.emplace_back(std::string("vault_symbol_") + label + ".png",
                              labelled(56, 56, label, rgb(0xE8DCC0), rgb(0x3A2E1E), rgb(0x2A1B10), 5));
    pictures.emplace_back("vault_pad.png", keyPadFace());
    pictures.emplace_back("vault_pad_open.png", padOpenDisplay());
    for (const VaultKey& key : VAULT_KEYS) {
        const std::string stem = std::string("vault_key_") + key.label;
        pictures.emplace_back(stem + "_off.png", labelled(60, 50, key.label, rgb(0x6A6A78), rgb(0x202028), KEY_INK, 3));
        pictures.emplace_back(stem + "_on.png", labelled(60, 50, key.label, rgb(0x9A8A50), rgb(0x202028), KEY_INK, 3));
        pictures.emplace_back(stem + "_digit.png",
                              labelled(28, 36, key.label, rgb(0x08140C), rgb(0x08140C), PHOSPHOR, 4));
    }
    pictures.emplace_back("vault_terminal.png", vaultTerminal());
    pictures.emplace_back(std::string(TERMINAL_SOLVED) + ".png", terminalSolvedPlate());
    pictures.emplace_back("vault_clue.png", clueSlab());
    return pictures;
}

void addVault(LevelBuilder& level, Scene& moor)
{
    level.clickable(moor, "vault_hatch", "vault_hatch.png", VAULT_HATCH.x, VAULT_HATCH.y);
    // Re-armed, like every way within a level: the hatch is there each time the moor is.
    level.rule("vault_hatch", ObjectEvent::LDownOpened, {"$goto vault", "$reset"});

    Scene& vault = level.scene("vault", "vault_bg.png");
    addLock(level, vault);
    addKeyPad(level, vault);
    addTerminal(level, vault);
    level.decoration(vault, "vault_clue", "vault_clue.png", VAULT_CLUE.x, VAULT_CLUE.y);

    level.variable("vault.lock", "shut");
    level.variable("vault.pad", "shut");
    level.variable("vault.terminal", "waiting");
    // The lock opens onto the key pad; the pad open and the terminal solved give the rune.
    // An open pad and a solved terminal are closed: they take no more keys or words, and
    // show what they showed when done (OPEN; the word lit and typed out). A vault entered
    // again opens its pad before its lock has turned home, and the lock's opening shows the
    // pad closed again.
    level.rule("vault_lock", ObjectEvent::Done,
               {"$vset vault.lock=open", "$invoke vault_pad", "$vtest vault.pad=open{true=vault_pad_done}"});
    level.rule("vault_pad", ObjectEvent::PanelUnlocked,
               {"$vset vault.pad=open", std::string("$invoke ") + PAD_OPEN, "$close vault_pad"});
    LevelBuilder::customRule("vault_pad_done", {"$close vault_pad"});
    // The solved terminal shows its solved screen, the moment it is solved and whenever the
    // rules put it back solved.
    level.rule("vault_terminal", ObjectEvent::Done,
               {"$vset vault.terminal=solved", "$close vault_terminal", std::string("$invoke ") + TERMINAL_SOLVED});
    // Like every room, the vault has its MENU button: a game can be saved down here too.
    addMenuButton(level, vault);
}

} // namespace vantor::tools
