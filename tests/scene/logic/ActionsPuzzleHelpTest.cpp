// "$skip" and "$solve": the control words that switch the panel's indicator and button, the
// targets asked to skip or solve themselves, and the one event that tells the rules.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/logic/Action.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::ProbeScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A puzzle piece that answers skip and solve as told and notes what it was asked.
class PuzzleProbe : public Serializable {
public:
    PuzzleProbe(const std::string& name, bool answer) : Serializable(name), answer_(answer)
    {
        setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    }
    bool skip() override { return calls_.push_back("skip"), answer_; }
    bool solve() override { return calls_.push_back("solve"), answer_; }
    bool show() override { return calls_.push_back("show"), Serializable::show(); }
    bool hide() override { return calls_.push_back("hide"), Serializable::hide(); }
    bool reset() override { return calls_.push_back("reset"), true; }
    // A puzzle is a hint candidate at its level while it is in play.
    bool isHintable(int level) const override
    {
        return level == PUZZLE_HINT_LEVEL && isVisible() && isSensitive() && isEnabled();
    }
    bool answer_;
    std::vector<std::string> calls_;
};

// The words and numbers that tell the two commands apart.
struct Command {
    const char* word;
    const char* asked;
    const char* indicator;
    const char* button;
    const char* answered;
    const char* unanswered;
};

const Command COMMANDS[] = {
    {"$skip", "skip", "_skip_indicator", "_skip_button", "__game:70", "__game:72"},
    {"$solve", "solve", "_solve_indicator", "_solve_button", "__game:69", "__game:71"},
};

class PuzzleHelp : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        if (IsSkipped())
            return;
        room_ = addScreen("room", Scene::OT_SCENE);
    }

    // Every case of a table starts from an empty level with the room shown.
    void freshRoom()
    {
        clearLevel();
        ObjectManager::clear();
        room_ = addScreen("room", Scene::OT_SCENE);
    }
    PuzzleProbe* addPiece(const std::string& name, bool answer, bool enabled = true)
    {
        auto* piece = new PuzzleProbe(name, answer);
        room_->addObject(piece, true);
        piece->setOwner("room");
        ObjectManager::registerObject(piece);
        if (!enabled)
            piece->disable();
        return piece;
    }
    PuzzleProbe* addFixed(const std::string& name)
    {
        auto* fixed = new PuzzleProbe(name, false);
        SceneManager::getUI().fixed_.push_back(fixed);
        return fixed;
    }
    static bool run(const Command& command, const std::string& value, const std::string& module = "room")
    {
        Action action(std::string(command.word) + (value.empty() ? "" : " " + value), "");
        return action.execute("", module);
    }

    ProbeScene* room_ = nullptr;
};

TEST_F(PuzzleHelp, ControlWordsSwitchTheIndicatorAndButtonWithoutAnEvent)
{
    struct Case {
        const char* value;
        std::vector<std::string> indicator;
        std::vector<std::string> button;
    };
    const Case cases[] = {
        {"on", {"show"}, {"show"}},
        {"off", {"hide"}, {"hide"}},
        {"reset", {"reset"}, {}},
    };
    for (const Command& command : COMMANDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.word) + " " + c.value);
            freshRoom();
            PuzzleProbe* piece = addPiece("wheel", true);
            PuzzleProbe* indicator = addFixed(command.indicator);
            PuzzleProbe* button = addFixed(command.button);
            PuzzleProbe* other = addFixed(command.word == std::string("$skip") ? "_solve_button" : "_skip_button");
            EXPECT_TRUE(run(command, c.value));
            EXPECT_EQ(indicator->calls_, c.indicator);
            EXPECT_EQ(button->calls_, c.button);
            EXPECT_THAT(other->calls_, IsEmpty());
            EXPECT_THAT(piece->calls_, IsEmpty()) << "no puzzle is asked";
            EXPECT_THAT(postedEvents(), IsEmpty());
        }
    }
}

// "offer" shows the button where the screen in front of the player still holds a puzzle in
// play and hides it everywhere else; the indicator charges on untouched, no puzzle is asked
// and nothing is posted.
TEST_F(PuzzleHelp, OfferShowsTheButtonOnlyWhileTheShownScreenHoldsAPuzzleInPlay)
{
    struct Case {
        const char* what;
        bool piece;      // the room holds a puzzle piece
        bool enabled;    // and it is in play
        bool roomShown;  // the room is the screen in front, not another over it
        std::vector<std::string> button;
    };
    const Case cases[] = {
        {"a puzzle in play on the shown screen", true, true, true, {"show"}},
        {"its puzzle solved and put out of play", true, false, true, {"hide"}},
        {"a screen without a puzzle", false, false, true, {"hide"}},
        {"the puzzle's screen under another one", true, true, false, {"hide"}},
    };
    for (const Command& command : COMMANDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.word) + ": " + c.what);
            freshRoom();
            PuzzleProbe* piece = c.piece ? addPiece("wheel", true, c.enabled) : nullptr;
            if (!c.roomShown) {
                auto* over = new test::ProbeScene("moor", Scene::OT_SCENE);
                SceneManager::scenes_.insert(SceneManager::scenes_.begin(), over);
            }
            PuzzleProbe* indicator = addFixed(command.indicator);
            PuzzleProbe* button = addFixed(command.button);
            // The module is the room's whichever screen is shown: the player sees the button.
            EXPECT_TRUE(run(command, "offer"));
            EXPECT_EQ(button->calls_, c.button);
            EXPECT_THAT(indicator->calls_, IsEmpty());
            if (piece != nullptr)
                EXPECT_THAT(piece->calls_, IsEmpty()) << "no puzzle is asked";
            EXPECT_THAT(postedEvents(), IsEmpty());
        }
    }
}

TEST_F(PuzzleHelp, AMissingButtonIsSkipped)
{
    PuzzleProbe* indicator = addFixed("_skip_indicator");
    EXPECT_TRUE(run(COMMANDS[0], "on"));
    EXPECT_THAT(indicator->calls_, ElementsAre("show"));
    EXPECT_THAT(postedEvents(), IsEmpty());
}

TEST_F(PuzzleHelp, EveryEnabledTargetIsAskedAndOneEventTellsWhetherAnyAnswered)
{
    struct Case {
        const char* what;
        const char* value;
        std::vector<bool> answers;  // the pieces "p0", "p1", ... in scene order
        std::vector<bool> enabled;
        std::vector<bool> asked;
        bool answered;
    };
    const Case cases[] = {
        {"the scene: the first answers, the second is asked too", "", {true, false}, {true, true}, {true, true}, true},
        {"the scene: nobody answers", "", {false, false}, {true, true}, {true, true}, false},
        {"the scene: a disabled piece is not asked", "", {true, false}, {false, true}, {false, true}, false},
        {"a named target", "p1", {false, true}, {true, true}, {false, true}, true},
        {"a named target that is disabled", "p1", {true, true}, {true, false}, {false, false}, false},
        {"a prefix", "p*", {false, true}, {true, true}, {true, true}, true},
        {"a name that finds nothing", "nothing", {true}, {true}, {false}, false},
    };
    for (const Command& command : COMMANDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.word) + ": " + c.what);
            freshRoom();
            std::vector<PuzzleProbe*> pieces;
            for (std::size_t i = 0; i < c.answers.size(); ++i)
                pieces.push_back(addPiece("p" + std::to_string(i), c.answers[i], c.enabled[i]));
            EXPECT_TRUE(run(command, c.value));
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (c.asked[i])
                    EXPECT_THAT(pieces[i]->calls_, ElementsAre(command.asked)) << "p" << i;
                else
                    EXPECT_THAT(pieces[i]->calls_, IsEmpty()) << "p" << i;
            }
            EXPECT_THAT(postedEvents(), ElementsAre(c.answered ? command.answered : command.unanswered));
        }
    }
}

TEST_F(PuzzleHelp, AModuleThatNamesNoSceneAsksNobody)
{
    for (const Command& command : COMMANDS) {
        SCOPED_TRACE(command.word);
        ObjectManager::clear();
        PuzzleProbe* piece = addPiece("wheel", true);
        EXPECT_TRUE(run(command, "", "cellar"));
        EXPECT_THAT(piece->calls_, IsEmpty());
        EXPECT_THAT(postedEvents(), ElementsAre(command.unanswered));
    }
}

} // namespace
} // namespace vantor
