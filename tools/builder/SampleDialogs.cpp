#include "builder/SampleDialogs.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SampleStory.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/DialogManager.h"
#include "scene/text/Journal.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};

Image filled(int w, int h, Rgba colour)
{
    Image image(w, h, CLEAR);
    paint::fillRect(image, 0, 0, w, h, colour);
    return image;
}

// A portrait in an oval frame over a plate with the speaker's name.
constexpr int PORTRAIT_W = 120;
constexpr int PORTRAIT_H = 176;
Image framedPortrait(std::string_view name)
{
    Image image(PORTRAIT_W, PORTRAIT_H, CLEAR);
    paint::fillEllipse(image, 60, 75, 58, 73, rgb(0x5A3A1A));
    const int w = PixelFont::textWidth(name, 2) + 20;
    paint::fillRoundedRect(image, 60 - w / 2, 146, w, 28, 6, rgb(0x5A3A1A));
    paint::fillRoundedRect(image, 60 - w / 2 + 2, 148, w - 4, 24, 5, rgb(0xE8D9B0));
    PixelFont::drawCentred(image, 60, 160, name, 2, rgb(0x2A1B10));
    return image;
}

// The keeper: a face whose two moods differ by the mouth.
Image keeperPortrait(bool smiling)
{
    Image image = framedPortrait("KEEPER");
    paint::fillEllipse(image, 60, 75, 52, 67, rgb(0x3A4A6A)); // the night behind
    paint::fillEllipse(image, 60, 30, 34, 18, rgb(0x8A8A90)); // grey hair
    paint::fillEllipse(image, 60, 72, 30, 38, rgb(0xE0B890));
    paint::fillDisc(image, 48, 64, 4, rgb(0x20140A));
    paint::fillDisc(image, 72, 64, 4, rgb(0x20140A));
    paint::fillEllipse(image, 60, 124, 40, 20, rgb(0x4A5A3A)); // the coat
    if (smiling)
        paint::fillEllipse(image, 60, 92, 12, 5, rgb(0x8A2A1A));
    else
        paint::fillRect(image, 50, 91, 20, 3, rgb(0x8A2A1A));
    return image;
}

// The owl, as the talk shows it: a round brown face with big eyes and ear tufts.
Image owlPortrait()
{
    Image image = framedPortrait("OWL");
    paint::fillEllipse(image, 60, 75, 52, 67, rgb(0x2A3A5A));
    paint::fillTriangle(image, 26, 36, 40, 44, 30, 14, rgb(0x6A4A2A));
    paint::fillTriangle(image, 94, 36, 80, 44, 90, 14, rgb(0x6A4A2A));
    paint::fillEllipse(image, 60, 80, 40, 50, rgb(0x7A5A3A));
    paint::fillEllipse(image, 60, 104, 24, 22, rgb(0xB89A70));
    for (const double side : {-1.0, 1.0}) {
        paint::fillDisc(image, 60 + side * 17, 66, 14, rgb(0xF4E9C8));
        paint::fillDisc(image, 60 + side * 17, 66, 7, rgb(0xE8A020));
        paint::fillDisc(image, 60 + side * 17, 66, 4, rgb(0x101010));
    }
    paint::fillTriangle(image, 54, 78, 66, 78, 60, 92, rgb(0xD9A030));
    return image;
}

Image owl()
{
    Image image(80, 90, CLEAR);
    paint::fillEllipse(image, 40, 50, 34, 38, rgb(0x7A5A3A));
    paint::fillDisc(image, 27, 38, 10, rgb(0xF4E9C8));
    paint::fillDisc(image, 53, 38, 10, rgb(0xF4E9C8));
    paint::fillDisc(image, 27, 38, 4, rgb(0x101010));
    paint::fillDisc(image, 53, 38, 4, rgb(0x101010));
    paint::fillTriangle(image, 36, 48, 44, 48, 40, 58, rgb(0xD9A030));
    return image;
}

// The frame of a talk's box. Its pieces are laid round the text's rectangle: the edges just
// outside it, the corners centred on its corners. Each piece is parchment towards the text
// and a dark border only along its outer side, so the text keeps FRAME_ROOM pixels of
// parchment between it and the border.
constexpr int FRAME_BAND = 20; // the width of the band of each edge outside the text
constexpr int FRAME_ROOM = 14; // parchment between the text and the border
constexpr Rgba PARCHMENT = rgb(0xE8D9B0);
constexpr Rgba BORDER = rgb(0x5A3A1A);

enum class Side { Left, Right, Top, Bottom };

Image frameEdge(Side side)
{
    const bool upright = side == Side::Left || side == Side::Right;
    Image image(upright ? FRAME_BAND : 24, upright ? 24 : FRAME_BAND, PARCHMENT);
    const int border = FRAME_BAND - FRAME_ROOM;
    switch (side) {
    case Side::Left: paint::fillRect(image, 0, 0, border, 24, BORDER); break;
    case Side::Right: paint::fillRect(image, FRAME_BAND - border, 0, border, 24, BORDER); break;
    case Side::Top: paint::fillRect(image, 0, 0, 24, border, BORDER); break;
    case Side::Bottom: paint::fillRect(image, 0, FRAME_BAND - border, 24, border, BORDER); break;
    }
    return image;
}

// A corner, centred on a corner of the text: the quarter outside the text both ways is the
// frame's rounded corner, the two quarters beside it continue the edges, and the quarter
// over the text is plain parchment like the box's inside (the text is drawn after it; a
// clear quarter would leave a seam where the renderer filters the picture's edge).
Image frameCorner(bool left, bool top)
{
    const int size = 2 * FRAME_BAND;
    const int border = FRAME_BAND - FRAME_ROOM;
    const double round = 10.0;
    Image image(size, size, PARCHMENT);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixels from the frame's outer edges, across and down.
            const int outX = left ? x : size - 1 - x;
            const int outY = top ? y : size - 1 - y;
            if (outX >= FRAME_BAND && outY >= FRAME_BAND)
                continue;
            if (outX < round && outY < round && std::hypot(round - outX - 0.5, round - outY - 0.5) > round)
                image.at(x, y) = CLEAR;
            else if (outX < border || outY < border)
                image.at(x, y) = BORDER;
        }
    paint::fillDisc(image, left ? 9 : size - 9, top ? 9 : size - 9, 3, rgb(0xC9A66B));
    return image;
}

Image journalBackground()
{
    Image image(700, 560, CLEAR);
    paint::fillRoundedRect(image, 0, 0, 700, 560, 24, rgb(0x4A2A14));
    paint::fillRoundedRect(image, 30, 30, 640, 500, 12, rgb(0xE8D9B0));
    return image;
}

struct EdgePicture {
    const char* picture;
    Side side;
};
constexpr EdgePicture FRAME_EDGES[] = {{"dlg_edge_left.png", Side::Left},
                                       {"dlg_edge_right.png", Side::Right},
                                       {"dlg_edge_top.png", Side::Top},
                                       {"dlg_edge_bottom.png", Side::Bottom}};
struct CornerPicture {
    const char* picture;
    bool left;
    bool top;
};
constexpr CornerPicture FRAME_CORNERS[] = {{"dlg_corner_lt.png", true, true},
                                           {"dlg_corner_rt.png", false, true},
                                           {"dlg_corner_lb.png", true, false},
                                           {"dlg_corner_rb.png", false, false}};

// The frame pieces are stored with the box; their sizes step the tiling.
Blitable* piece(const std::string& name, const std::string& picture)
{
    auto* object = new StaticObject(name);
    if (!object->loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    return object;
}

DialogElement* corner(const std::string& name, const std::string& picture)
{
    auto* element = new DialogElement();
    element->setName(name);
    if (!element->loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    return element;
}

// A box of type 12 with its text room, hidden until the manager shows it.
Dialog* box(const std::string& name, SDL_Rect text)
{
    auto* dialog = new Dialog();
    dialog->setName(name);
    dialog->setType(12);
    dialog->textMinMax_ = text;
    dialog->fontType_ = "arial";
    dialog->fontHeight_ = 16.0;
    dialog->fontR_ = 58;
    dialog->fontG_ = 36;
    dialog->fontB_ = 20;
    dialog->frameTexture_ = piece(name + "_inside", "dlg_tile.png");
    dialog->lineTop_ = piece(name + "_top", "dlg_edge_top.png");
    dialog->lineBottom_ = piece(name + "_bottom", "dlg_edge_bottom.png");
    dialog->lineLeft_ = piece(name + "_left", "dlg_edge_left.png");
    dialog->lineRight_ = piece(name + "_right", "dlg_edge_right.png");
    dialog->cornerLT_ = corner(name + "_lt", "dlg_corner_lt.png");
    dialog->cornerLB_ = corner(name + "_lb", "dlg_corner_lb.png");
    dialog->cornerRT_ = corner(name + "_rt", "dlg_corner_rt.png");
    dialog->cornerRB_ = corner(name + "_rb", "dlg_corner_rb.png");
    dialog->revoke();
    return dialog;
}

// A person whose emotion pictures (type 14) stand at (x, y).
DialogPerson* person(const std::string& name, double x, double y,
                     const std::vector<std::pair<std::string, std::string>>& emotions)
{
    auto* speaker = new DialogPerson();
    speaker->setName(name);
    for (const auto& [emotion, picture] : emotions) {
        auto* face = new StaticObject(emotion);
        if (!face->loadTexture(picture))
            throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
        face->setPosition(x, y, 0.0);
        face->setType(14);
        speaker->addObject(face, false);
    }
    // Stored asleep: read from a level, a picture has no device texture until it is woken,
    // and a talk wakes its persons when it shows them.
    speaker->sleep();
    return speaker;
}

// The journal's viewing zone, inside its parchment.
constexpr SDL_Rect ZONE{212, 154, 600, 400};

JournalText* journalText(const std::string& name, const std::string& text, SDL_Rect area)
{
    auto* words = new JournalText();
    words->setName(name);
    words->text_ = text;
    words->setRect(area);
    words->useCustomArea_ = false;
    // Words are placed only where the area answers the pointer.
    words->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return words;
}

JournalPage* page(const std::string& name, int height)
{
    auto* sheet = new JournalPage();
    sheet->setName(name);
    sheet->back_ = SDL_Rect{ZONE.x, ZONE.y, ZONE.w, static_cast<Uint16>(height)};
    sheet->setFlags(FLAG_VISIBLE);
    return sheet;
}

void fillJournal()
{
    Journal& journal = SceneManager::getJournal();
    if (!journal.loadTexture("journal_bg.png"))
        throw std::runtime_error("picture \"journal_bg.png\" is not in the textures pack");
    journal.setPosition(512, 384, 0.0);
    journal.zones_ = {ZONE};

    JournalPage* short_ = page(OWL_PAGE, 300);
    short_->addObject(journalText("owl_words", "The owl keeps watch over the garden.^It knows the keeper.",
                                  SDL_Rect{ZONE.x + 20, ZONE.y + 20, 560, 200}),
                      false);
    JournalPage* tall = page(MOTHS_PAGE, 900);
    tall->addObject(journalText("moth_words", "Moths gather where the light is.^~Light the garden and wait.",
                                SDL_Rect{ZONE.x + 20, ZONE.y + 20, 560, 200}),
                    false);
    auto* picture = new JournalPic();
    picture->setName("moth_sketch");
    if (!picture->loadTexture("moth.png"))
        throw std::runtime_error("picture \"moth.png\" is not in the textures pack");
    // Far down the page: seen only once the page is scrolled.
    picture->setPosition(ZONE.x + 300, ZONE.y + 800, 0.0);
    tall->addObject(picture, false);
    journal.pages_ = {short_, tall};
}

} // namespace

std::vector<std::pair<std::string, Image>> drawSampleDialogPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("dlg_tile.png", filled(24, 24, PARCHMENT));
    for (const auto& [picture, side] : FRAME_EDGES)
        pictures.emplace_back(picture, frameEdge(side));
    for (const auto& [picture, left, top] : FRAME_CORNERS)
        pictures.emplace_back(picture, frameCorner(left, top));
    pictures.emplace_back("keeper_calm.png", keeperPortrait(false));
    pictures.emplace_back("keeper_glad.png", keeperPortrait(true));
    pictures.emplace_back("owl_face.png", owlPortrait());
    pictures.emplace_back("owl.png", owl());
    pictures.emplace_back("journal_bg.png", journalBackground());
    return pictures;
}

void addOwlTalk(LevelBuilder& level, Scene& garden)
{
    level.clickable(garden, "owl", "owl.png", 400, 250);
    level.decoration(garden, "garden_glow", "lamp_glow.png", 400, 300, false);
    level.variable("garden.talk", "none");
    level.rule("owl", ObjectEvent::LDownOpened, {std::string("$dialog_start ") + OWL_TALK, "$reset"});

    DialogManager& dialogs = DialogManager::instance();
    dialogs.addDialog(box("dlg_cabin", SDL_Rect{262, 610, 500, 90}));
    dialogs.addDialog(box("dlg_perch", SDL_Rect{470, 150, 300, 70}));
    dialogs.addPerson(person("keeper", 150, 600, {{"calm", "keeper_calm.png"}, {"glad", "keeper_glad.png"}}));
    // The owl speaks from beside its box by the perch, the keeper from beside the lower box.
    dialogs.addPerson(person("owl", 860, 190, {{"owl", "owl_face.png"}}));
    // Persons, text, commands when the row is shown, commands when it ends.
    dialogs.phrases_[OWL_TALK] = {
        {"keeper:calm", "Who is out there in the dark?", "$vset garden.talk=asked",
         std::string("$journal a=") + OWL_PAGE},
        {"dlg_perch=owl", "Hoo! Only the old owl.", "$vset garden.talk=answered"},
        {"dlg_cabin=keeper:glad,owl", "Then light the garden for the moths.", "$vset garden.talk=agreed",
         std::string("$invoke garden_glow;$journal a=") + MOTHS_PAGE + ";$vset garden.talk=over"},
    };
    dialogs.index_ = -1;
    fillJournal();
    // The garden loaded again (the way back from the moor) stays lit once the talk is over.
    whenEnteredAgain(level, "garden_glow_again", "garden.talk=over", {"$invoke garden_glow"});
}

} // namespace vantor::tools
