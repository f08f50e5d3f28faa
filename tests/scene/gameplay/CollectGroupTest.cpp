/*
 * Checks items made of several pieces: how their names split, how pieces join into one, and when
 * the result may be held by the cursor. In a join the piece passed to acceptItem survives: it
 * becomes the parent of the receiver, takes a combined name and is registered under it, until all
 * pieces are in and the part after the hash is empty. The registry, the inventory panel and the
 * cursor are shared by all tests here, so the fixture empties them around each run. Table tests
 * call TearDown and SetUp themselves to start every case with unjoined pieces.
 */
#include "scene/gameplay/CollectGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

// Only the last hash separates, so "a#b#c" gives group "a#b" and part "c". A name without a hash
// yields two empty texts rather than itself as the group, while "gem#", the name of a whole item,
// keeps its group and has no part.
TEST(CollectGroupNames, GroupAndPartNamesSplitAtTheLastHash)
{
    struct Case {
        const char* name;
        const char* group;
        const char* part;
    };
    const Case cases[] = {
        {"gem#a", "gem", "a"},   {"gem#b&a", "gem", "b&a"}, {"gem#", "gem", ""},
        {"a#b#c", "a#b", "c"},   {"plain", "", ""},        {"#x", "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectGroup::groupNameOf(c.name), c.group);
        EXPECT_EQ(CollectGroup::partNameOf(c.name), c.part);
    }
}

// Three pieces of a gem, built and registered in order, all in the inventory panel; the
// panel and the registry are emptied afterwards.
class GemPieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        SceneManager::getUI().clearChildren();
        for (const char* name : {"gem#a", "gem#b", "gem#c"}) {
            auto* piece = new CollectGroup(name);
            piece->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
            ObjectManager::registerObject(piece);
            pieces_.push_back(piece);
        }
    }
    // Joined pieces belong to the piece they joined; the others are freed here.
    void TearDown() override
    {
        // The cursor lets go before the pieces are deleted, so that it never points to a freed
        // one.
        Cursor::dropDragged();
        SceneManager::getUI().inventory_.clear();
        // The roots are gathered in full before the first delete. Deleting a root frees the pieces
        // joined to it, and asking one of those for its parent in the same loop would read freed
        // memory. After b has joined a, the roots are a and c.
        std::vector<CollectGroup*> roots;
        for (CollectGroup* piece : pieces_)
            if (piece->getParent() == nullptr)
                roots.push_back(piece);
        for (CollectGroup* root : roots)
            delete root;
        // SetUp appends to this list, so without the clearing a repeated run would keep the freed
        // pieces at indices 0 to 2.
        pieces_.clear();
        SceneManager::getUI().clearChildren();
        ObjectManager::clear();
    }
    // Lists the pieces in the panel, as items that arrived there.
    void inventorize(std::initializer_list<CollectGroup*> pieces)
    {
        for (CollectGroup* piece : pieces) {
            SceneManager::getUI().inventory_.push_back(piece);
            piece->inventorized_ = true;
        }
    }
    // Gives the keys in the registry's own order; the tests compare the whole list, so a stale or
    // an extra key fails them.
    static std::vector<std::string> registered()
    {
        std::vector<std::string> keys;
        for (const auto& [key, object] : ObjectManager::objects_)
            keys.push_back(key);
        return keys;
    }

    // Indices 0, 1 and 2 are gem#a, gem#b and gem#c. A test that deletes a piece itself must clear
    // this list, or TearDown would touch freed memory.
    std::vector<CollectGroup*> pieces_;
};

// gem#a is built while it is still the only piece and must report 3 all the same, so the number
// cannot be settled when a piece is constructed.
TEST_F(GemPieces, EveryPieceCarriesTheNumberOfPieces)
{
    for (const CollectGroup* piece : pieces_) {
        EXPECT_EQ(piece->getGroupCount(), 3) << piece->getName();
        EXPECT_EQ(piece->getGroupName(), "gem");
        EXPECT_EQ(piece->getType(), 7);
        EXPECT_FALSE(piece->isComplete());
    }
}

// Joining renames the receiving piece and leaves no key to a name nobody bears, also when
// the item becomes whole: destroying it afterwards leaves an empty registry.
TEST_F(GemPieces, JoiningRenamesAndKeepsTheRegistryTrue)
{
    CollectGroup* a = pieces_[0];
    CollectGroup* b = pieces_[1];
    CollectGroup* c = pieces_[2];
    inventorize({a, b, c});

    // The receiver b becomes the component and the argument a lives on. The receiver's part goes
    // in front, "b" before "a", hence "gem#b&a", and both old keys give way to the new one.
    ASSERT_TRUE(b->acceptItem(a));
    EXPECT_EQ(a->getName(), "gem#b&a");
    EXPECT_EQ(registered(), (std::vector<std::string>{"gem#b&a", "gem#c"}));
    EXPECT_EQ(b->getParent(), a);
    EXPECT_TRUE(a->hasComponent(b));
    EXPECT_FALSE(b->isSensitive()) << "a joined piece no longer answers the mouse";
    EXPECT_EQ(SceneManager::getUI().inventory_, (std::vector<CollectObject*>{a, c}));

    // The third of three pieces makes the item whole, so the name drops its part list and becomes
    // "gem#" instead of listing all three.
    ASSERT_TRUE(c->acceptItem(a));
    EXPECT_EQ(a->getName(), "gem#");
    EXPECT_TRUE(a->isComplete());
    EXPECT_EQ(registered(), std::vector<std::string>{"gem#"});

    // The panel still lists a, so the entry has to go before the piece is deleted.
    SceneManager::getUI().inventory_.clear();
    delete a; // and with it both joined pieces
    pieces_.clear();
    EXPECT_TRUE(registered().empty());
}

// The inventory condition concerns the argument a, unless the receiver allows joining in place.
// The enabled and sensitive flags are those of the receiver b. A refused join must leave the name
// of a as it was.
TEST_F(GemPieces, JoiningIsRefusedOrHandedOnAsThePartsSay)
{
    CollectGroup* a = pieces_[0];
    CollectGroup* b = pieces_[1];
    struct Case {
        const char* what;
        bool targetListed;
        bool inSitu;
        std::uint64_t pieceCleared;
        bool joined;
    };
    const Case cases[] = {
        {"target not in the inventory", false, false, 0, false},
        {"target not in the inventory, joined in place", false, true, 0, true},
        {"piece disabled", true, false, FLAG_ENABLED, false},
        {"piece deaf", true, false, FLAG_SENSITIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The pointers are fetched again because TearDown has just freed the pieces they referred
        // to.
        a = pieces_[0];
        b = pieces_[1];
        if (c.targetListed)
            inventorize({a});
        b->combineInSitu_ = c.inSitu;
        b->clearFlags(c.pieceCleared);
        EXPECT_EQ(b->acceptItem(a), c.joined);
        EXPECT_EQ(a->hasComponent(b), c.joined);
        EXPECT_EQ(a->getName(), c.joined ? "gem#b&a" : "gem#a");
    }
}

// The count a piece carries comes from its file: whatever it says, joining compares it
// without overflow, a count of one piece or less naming the item whole.
TEST_F(GemPieces, JoiningTakesAnyStoredCountOfPieces)
{
    struct Case {
        std::int32_t count;
        const char* name;
    };
    // One join makes an item of two pieces, so a count of 3 still leaves it incomplete and 0 makes
    // it whole. The two extremes are there because INT32_MIN - 1 or INT32_MAX + 1 would overflow.
    const Case cases[] = {
        {INT32_MIN, "gem#"},
        {0, "gem#"},
        {3, "gem#b&a"},
        {INT32_MAX, "gem#b&a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TearDown();
        SetUp();
        CollectGroup* a = pieces_[0];
        // Only a is listed: the receiving piece need not be in the inventory itself.
        inventorize({a});
        // Written after the fixture has built the group, replacing the 3 that a carries by then.
        a->groupCount_ = c.count;
        ASSERT_TRUE(pieces_[1]->acceptItem(a));
        EXPECT_EQ(a->getName(), c.name);
    }
}

// startDrag is refused with one piece and with two, and succeeds once the third is in. From then
// on isDragged is also true for the joined pieces, though only their parent was taken.
TEST_F(GemPieces, OnlyTheWholeItemGoesOnTheCursorAndCarriesItsPieces)
{
    CollectGroup* a = pieces_[0];
    CollectGroup* b = pieces_[1];
    CollectGroup* c = pieces_[2];
    inventorize({a, b, c});
    EXPECT_FALSE(Cursor::startDrag(a)) << "incomplete";
    ASSERT_TRUE(b->acceptItem(a));
    EXPECT_FALSE(Cursor::startDrag(a));
    ASSERT_TRUE(c->acceptItem(a));
    ASSERT_TRUE(Cursor::startDrag(a));
    EXPECT_TRUE(a->isDragged());
    for (const Serializable* piece : {static_cast<Serializable*>(a), static_cast<Serializable*>(b),
                                      static_cast<Serializable*>(c)})
        EXPECT_TRUE(Cursor::isDragged(piece)) << piece->getName();
    EXPECT_TRUE(Cursor::dropDragged());
    EXPECT_FALSE(Cursor::isDragged(b)) << "nothing held";
}

TEST(CursorTake, OnlyItemsGroupsAndPuzzleControllersAreTaken)
{
    struct Case {
        std::int32_t type;
        bool taken;
    };
    const Case cases[] = {{6, true}, {34, true}, {3, false}, {20, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A plain Serializable with just its type set shows that the number decides here, not the
        // class.
        Serializable object("thing");
        object.setType(c.type);
        EXPECT_EQ(Cursor::startDrag(&object), c.taken);
        EXPECT_EQ(object.isDragged(), c.taken);
        // Empties the cursor for the next case and lets go of an object that is destroyed at the
        // end of this round.
        Cursor::dropDragged();
    }
    EXPECT_FALSE(Cursor::startDrag(nullptr));
    // An empty cursor matches a null pointer, so a caller that may pass null cannot read true as
    // proof that something is held.
    EXPECT_TRUE(Cursor::isDragged(nullptr)) << "nothing held and none asked";
}

} // namespace
} // namespace vantor
