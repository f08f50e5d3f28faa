#include "builder/SampleDialogs.h"

#include <stdexcept>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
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

// A face in an oval frame: the keeper's two moods differ by the mouth.
Image portrait(Rgba face, bool smiling)
{
    Image image(120, 150, CLEAR);
    paint::fillEllipse(image, 60, 75, 58, 73, rgb(0x5A3A1A));
    paint::fillEllipse(image, 60, 75, 52, 67, face);
    paint::fillDisc(image, 42, 60, 6, rgb(0x20140A));
    paint::fillDisc(image, 78, 60, 6, rgb(0x20140A));
    if (smiling)
        paint::fillEllipse(image, 60, 105, 20, 8, rgb(0x8A2A1A));
    else
        paint::fillRect(image, 42, 104, 36, 4, rgb(0x8A2A1A));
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

Image journalBackground()
{
    Image image(700, 560, CLEAR);
    paint::fillRoundedRect(image, 0, 0, 700, 560, 24, rgb(0x4A2A14));
    paint::fillRoundedRect(image, 30, 30, 640, 500, 12, rgb(0xE8D9B0));
    return image;
}

// The frame pieces are stored with the box; their sizes step the tiling.
Blitable* piece(const std::string& name, const std::string& picture)
{
    auto* object = new StaticObject(name);
    if (!object->loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    return object;
}

DialogElement* corner(const std::string& name)
{
    auto* element = new DialogElement();
    element->setName(name);
    if (!element->loadTexture("dlg_corner.png"))
        throw std::runtime_error("picture \"dlg_corner.png\" is not in the textures pack");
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
    dialog->lineTop_ = piece(name + "_top", "dlg_edge_h.png");
    dialog->lineBottom_ = piece(name + "_bottom", "dlg_edge_h.png");
    dialog->lineLeft_ = piece(name + "_left", "dlg_edge_v.png");
    dialog->lineRight_ = piece(name + "_right", "dlg_edge_v.png");
    dialog->cornerLT_ = corner(name + "_lt");
    dialog->cornerLB_ = corner(name + "_lb");
    dialog->cornerRT_ = corner(name + "_rt");
    dialog->cornerRB_ = corner(name + "_rb");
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
    pictures.emplace_back("dlg_tile.png", filled(24, 24, rgb(0xE8D9B0)));
    pictures.emplace_back("dlg_edge_h.png", filled(24, 6, rgb(0x5A3A1A)));
    pictures.emplace_back("dlg_edge_v.png", filled(6, 24, rgb(0x5A3A1A)));
    pictures.emplace_back("dlg_corner.png", filled(12, 12, rgb(0x2A1B10)));
    pictures.emplace_back("keeper_calm.png", portrait(rgb(0xE0B890), false));
    pictures.emplace_back("keeper_glad.png", portrait(rgb(0xE0B890), true));
    pictures.emplace_back("owl_face.png", portrait(rgb(0xA08060), false));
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
    dialogs.addPerson(person("owl", 880, 600, {{"owl", "owl_face.png"}}));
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
}

} // namespace vantor::tools
