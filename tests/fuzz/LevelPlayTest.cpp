#include "LevelPlay.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleDialogs.h"
#include "scene/core/Snapshot.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/EffectGenerator.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/DialogManager.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// The playing target's set-up changes the whole process (its exit, user folder, renderer and
// SDL's event queue): each test has a process of its own.
class LevelPlayInAFreshProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* game = std::getenv("VANTOR_SAMPLE_GAME");
        ASSERT_NE(game, nullptr) << "VANTOR_SAMPLE_GAME names no game folder";
        game_ = game;
        setenv("VANTOR_FUZZ_GAME", game, 1);
        fuzz::preparePlay();
    }

    // The sample's level as read, changed, and written by the engine: the bytes of its file.
    std::string changedLevel(const std::string& level, const std::function<void()>& change)
    {
        const std::string path = folder_.file("changed.sav");
        EXPECT_TRUE(loadLevel(game_ + "/" + level, false, false)) << level;
        change();
        EXPECT_TRUE(compileLevel(path));
        clearLevel();
        ObjectManager::ruleset_.clear();
        return test::readWholeFile(path);
    }

    // A level built in code on an empty engine, written by the engine: the bytes of its file.
    std::string builtLevel(const std::function<void()>& build)
    {
        const std::string path = folder_.file("built.sav");
        clearLevel();
        ObjectManager::ruleset_.clear();
        build();
        EXPECT_TRUE(compileLevel(path));
        clearLevel();
        return test::readWholeFile(path);
    }

    static fuzz::PlayAccount play(const std::string& bytes)
    {
        return fuzz::playInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    std::string game_;
    test::TempDir folder_;
};

std::string picture(Blitable* object)
{
    return object != nullptr ? object->getTexture().path_ : std::string();
}

// A save taken while the owl talks: the frames of its play draw the garden, the panel and the
// talk's box, as the game's frames do.
TEST_F(LevelPlayInAFreshProcess, FramesDrawTheRoomThePanelAndTheShownBox)
{
    std::string room;
    std::string panel;
    std::string box;
    const std::string save = changedLevel("garden.dat", [&] {
        for (Serializable* entry : SceneManager::getScenes())
            if (entry != nullptr && entry->getName() == "garden")
                room = picture(dynamic_cast<Blitable*>(entry));
        // The panel's picture is its parts'.
        for (Serializable* part : SceneManager::getUI().objects_)
            if (part != nullptr && part->isVisible() && panel.empty())
                panel = picture(dynamic_cast<Blitable*>(part));
        DialogManager& dialogs = DialogManager::instance();
        dialogs.startPhrases(tools::OWL_TALK);
        if (const Dialog* shown = dialogs.findDialog(dialogs.activeDialog_))
            box = picture(shown->frameTexture_);
    });
    ASSERT_FALSE(room.empty());
    ASSERT_FALSE(panel.empty());
    ASSERT_FALSE(box.empty());

    fuzz::notePicturesDrawn();
    const fuzz::PlayAccount account = play(save);
    const std::set<std::string> drawn = fuzz::picturesDrawn();
    EXPECT_FALSE(account.cut);
    for (const std::string& expected : {room, panel, box})
        EXPECT_TRUE(drawn.count(expected)) << expected << " was not drawn";
}

// The action first of what the level does once read: its level-loaded rule ends in "$reset".
void onLevelLoaded(const std::string& line)
{
    constexpr const char* LOADER = "__system";
    for (Rule& rule : ObjectManager::ruleset_)
        if (rule.source_ == LOADER && rule.type_ == ObjectEvent::LevelLoaded && rule.dst_.empty()) {
            rule.actions_.insert(rule.actions_.begin(), Action(line, LOADER));
            return;
        }
    ADD_FAILURE() << "the level has no level-loaded rule";
}

// The owl's first row, out of its own words, longer than the whole work could lay out.
void lengthenTheOwlsFirstRow()
{
    const auto characters = static_cast<std::size_t>(fuzz::MOST_PLAY_WORK * fuzz::LAID_OUT_CHARACTERS_IN_A_UNIT);
    std::string& text = DialogManager::instance().phrases_[tools::OWL_TALK].at(0).at(1);
    const std::string words = text + " ";
    while (text.size() <= characters)
        text += words;
}

// A phrase table that no talk starts, of short rows, that makes reading the file cost more
// than half the work.
void addBallast()
{
    const auto bytes = static_cast<std::size_t>(fuzz::MOST_PLAY_WORK * fuzz::BYTES_READ_IN_A_UNIT * 0.6);
    std::vector<PhraseRow>& rows = DialogManager::instance().phrases_["ballast"];
    const std::string text(100, 'b');
    for (std::size_t added = 0; added < bytes; added += text.size())
        rows.push_back({"keeper:calm", text});
}

// A room and nothing else to press on but two posts, each keeping as many sparkles as one
// generator may, spawned without delay: together as many effects as the game runs.
void buildSparklesAtTheBudget()
{
    auto* room = new Scene("room");
    room->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    SceneManager::scenes_.push_back(room);
    for (const char* name : {"east post", "west post"}) {
        auto* post = new AnimationObject(name);
        post->setFlags(FLAG_VISIBLE);
        post->addEffect("sparkle", Vector3d(512.0, 384.0, 0.0), 0.0f, 0.0f, -1, EffectGenerator::MOST_KEPT, false);
        room->addObject(post, false);
    }
    static_assert(2 * EffectGenerator::MOST_KEPT == EffectBudget::MOST_RUNNING);
}

// What costs the most in a play: effects at the game's budget through the frames of a fade, a
// row laid out at once or in a start frame that the work cannot pay for, a read that the work
// cannot pay for twice. Each play is cut before its end, and what it spends is never past its
// bound by more than the costliest frame's drawing and running: each frame is paid for before
// it, and each row a talk may lay out, and each read.
TEST_F(LevelPlayInAFreshProcess, AHeavyPlayEndsWithinAFrameOfItsBound)
{
    struct HeavyPlay {
        const char* name;
        std::function<std::string()> file;
    };
    const HeavyPlay plays[] = {
        {"a room of sparkles at the effects budget", [&] { return builtLevel(buildSparklesAtTheBudget); }},
        {"the owl's first row too long", [&] { return changedLevel("garden.dat", lengthenTheOwlsFirstRow); }},
        {"the owl's first row too long, shown at the level's start",
         [&] {
             return changedLevel("garden.dat", [] {
                 lengthenTheOwlsFirstRow();
                 onLevelLoaded(std::string("$dialog_start ") + tools::OWL_TALK);
             });
         }},
        {"a read of more than half the work", [&] { return changedLevel("garden.dat", addBallast); }},
    };
    for (const HeavyPlay& heavy : plays) {
        SCOPED_TRACE(heavy.name);
        const fuzz::PlayAccount account = play(heavy.file());
        EXPECT_TRUE(account.cut);
        EXPECT_LE(account.work, fuzz::MOST_PLAY_WORK + account.costliestFrame);
    }
}

// The sample's own levels play to their end: the bound leaves room for the heaviest of them.
TEST_F(LevelPlayInAFreshProcess, TheSampleLevelsPlayToTheirEnd)
{
    for (const char* level : {"intro.dat", "main.dat", "start.dat", "garden.dat", "moor.dat", "workshop.dat",
                              "cellar.dat", "boards.dat", "mill.dat"}) {
        SCOPED_TRACE(level);
        const fuzz::PlayAccount account = play(test::readWholeFile(game_ + "/" + level));
        EXPECT_FALSE(account.cut) << account.work;
        EXPECT_GT(account.frames, 0u);
    }
}

} // namespace
} // namespace vantor
