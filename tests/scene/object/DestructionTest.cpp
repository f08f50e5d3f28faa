// How scene objects end: which parts of an object are destroyed in which order, and which
// objects an owner deletes with it.
//
// The engine's base classes do not announce their destruction, so the order is observed
// from outside:
// - the test classes' own destructors write to the log;
// - a composite's children write to the log when the composite deletes them;
// - a frame held by the drawable part writes to the log when that part deletes it;
// - the other parts are watched through a heap block each of them owns (the Serializable
//   part's name, the Clickable part's hit mask, the DynamicObject part's hint text). At every
//   entry written, and once more after the deletion, the blocks that AddressSanitizer now
//   reports freed are logged first, under the part that owned them.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/object/Clickable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Placable.h"
#include "scene/object/Serializable.h"
#include "scene/object/StaticObject.h"

#include "support/Sanitizers.h"

#if VANTOR_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define VANTOR_SEES_FREED_BLOCKS 1
#else
#define VANTOR_SEES_FREED_BLOCKS 0
#endif

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Long enough that the text lives in a heap block of its own.
const std::string LONG_NAME = "an object with a name too long for the string itself";

class DestructionLog {
public:
    // Logs `part` when the block is found freed.
    void watch(const char* part, const void* block) { watched_.push_back({part, block, false}); }

    void note(const std::string& entry)
    {
        sweep();
        entries_.push_back(entry);
    }

    // Once more after the deletion: parts freed since the last entry. Their order among
    // themselves is the order in which they were watched.
    void finish() { sweep(); }

    const std::vector<std::string>& entries() const { return entries_; }

private:
    struct Watched {
        const char* part;
        const void* block;
        bool seen;
    };

    void sweep()
    {
#if VANTOR_SEES_FREED_BLOCKS
        for (Watched& w : watched_) {
            if (!w.seen && __asan_address_is_poisoned(w.block)) {
                w.seen = true;
                entries_.push_back(w.part);
            }
        }
#endif
    }

    std::vector<Watched> watched_;
    std::vector<std::string> entries_;
};

// A frame of a drawable: the drawable part deletes it. It notes "Blitable" and what the
// object under destruction is at that moment.
class FrameProbe : public Blitable {
public:
    FrameProbe(DestructionLog& log, const Blitable& owner) : log_(log), owner_(owner) {}
    ~FrameProbe() override
    {
        // While a base destructor runs, the object is an instance of that base only.
        log_.note(typeid(owner_) == typeid(Blitable) ? "Blitable" : "Blitable (as a more derived class!)");
    }

private:
    DestructionLog& log_;
    const Blitable& owner_;
};

// A child of a composite: notes "CompositeObject" when it is deleted.
class ChildProbe : public Serializable {
public:
    ChildProbe(DestructionLog* log, int* deletions) : log_(log), deletions_(deletions) {}
    ~ChildProbe() override
    {
        ++*deletions_;
        if (log_ != nullptr)
            log_->note("CompositeObject");
    }

private:
    DestructionLog* log_;
    int* deletions_;
};

// --------------------------------------------------------------- one class per family

class OwnComposite : public virtual CompositeObject {
public:
    explicit OwnComposite(DestructionLog& log) : Serializable(LONG_NAME), log_(log) {}
    ~OwnComposite() override { log_.note("Own"); }

private:
    DestructionLog& log_;
};

class OwnDynamic : public virtual DynamicObject {
public:
    explicit OwnDynamic(DestructionLog& log) : Serializable(LONG_NAME), log_(log) {}
    ~OwnDynamic() override { log_.note("Own"); }

private:
    DestructionLog& log_;
};

class OwnClickable : public virtual Clickable {
public:
    explicit OwnClickable(DestructionLog& log) : Serializable(LONG_NAME), log_(log) {}
    ~OwnClickable() override { log_.note("Own"); }

private:
    DestructionLog& log_;
};

class OwnPlacable : public virtual Placable {
public:
    explicit OwnPlacable(DestructionLog& log) : Serializable(LONG_NAME), log_(log) {}
    ~OwnPlacable() override { log_.note("Own"); }

private:
    DestructionLog& log_;
};

class OwnSerializable : public virtual Serializable {
public:
    explicit OwnSerializable(DestructionLog& log) : Serializable(LONG_NAME), log_(log) {}
    ~OwnSerializable() override { log_.note("Own"); }

private:
    DestructionLog& log_;
};

class OwnStatic : public virtual StaticObject {
public:
    explicit OwnStatic(DestructionLog& log) : Serializable(LONG_NAME), log_(log) {}
    ~OwnStatic() override { log_.note("Own"); }

private:
    DestructionLog& log_;
};

// Gives the object's parts their observers, deletes it through the root and returns the log.
struct Family {
    const char* name;
    Serializable* (*make)(DestructionLog& log, int* childDeletions);
    std::vector<std::string> order;
};

void watchRoot(DestructionLog& log, Serializable& object)
{
    log.watch("Serializable", object.name_.data());
}

void watchClickable(DestructionLog& log, Clickable& object)
{
    object.maskData_.reset(static_cast<std::uint8_t*>(std::malloc(4)));
    log.watch("Clickable", object.maskData_.get());
}

void addFrameProbe(DestructionLog& log, Blitable& object)
{
    object.addFrame(new FrameProbe(log, object));
}

const Family FAMILIES[] = {
    {"CompositeObject",
     [](DestructionLog& log, int* deletions) -> Serializable* {
         auto* object = new OwnComposite(log);
         object->addObject(new ChildProbe(&log, deletions), false);
         addFrameProbe(log, *object);
         watchClickable(log, *object);
         watchRoot(log, *object);
         return object;
     },
     {"Own", "CompositeObject", "Clickable", "Blitable", "Serializable"}},
    {"DynamicObject",
     [](DestructionLog& log, int*) -> Serializable* {
         auto* object = new OwnDynamic(log);
         object->hintText_ = LONG_NAME;
         log.watch("DynamicObject", object->hintText_.data());
         addFrameProbe(log, *object);
         watchClickable(log, *object);
         watchRoot(log, *object);
         return object;
     },
     {"Own", "DynamicObject", "Blitable", "Clickable", "Serializable"}},
    {"Clickable",
     [](DestructionLog& log, int*) -> Serializable* {
         auto* object = new OwnClickable(log);
         watchClickable(log, *object);
         watchRoot(log, *object);
         return object;
     },
     {"Own", "Clickable", "Serializable"}},
    {"Placable",
     [](DestructionLog& log, int*) -> Serializable* {
         auto* object = new OwnPlacable(log);
         watchRoot(log, *object);
         return object;
     },
     {"Own", "Serializable"}},
    {"Serializable",
     [](DestructionLog& log, int*) -> Serializable* {
         auto* object = new OwnSerializable(log);
         watchRoot(log, *object);
         return object;
     },
     {"Own", "Serializable"}},
    {"StaticObject",
     [](DestructionLog& log, int*) -> Serializable* {
         auto* object = new OwnStatic(log);
         addFrameProbe(log, *object);
         watchRoot(log, *object);
         return object;
     },
     {"Own", "Blitable", "Serializable"}},
};

TEST(DestructionTest, EachFamilyDestroysItsPartsInDeclarationOrderRootLast)
{
    if (!VANTOR_SEES_FREED_BLOCKS)
        GTEST_SKIP() << "the order of the base parts is seen only under AddressSanitizer";
    for (const Family& family : FAMILIES) {
        SCOPED_TRACE(family.name);
        DestructionLog log;
        int childDeletions = 0;
        Serializable* object = family.make(log, &childDeletions);
        delete object;
        log.finish();
        EXPECT_THAT(log.entries(), ElementsAreArray(family.order));
    }
}

TEST(DestructionTest, OwnDestructorRunsFirstInEveryFamily)
{
    // Without AddressSanitizer only the hooks that run code are seen; they must keep their
    // relative order all the same.
    for (const Family& family : FAMILIES) {
        SCOPED_TRACE(family.name);
        DestructionLog log;
        int childDeletions = 0;
        delete family.make(log, &childDeletions);
        ASSERT_FALSE(log.entries().empty());
        EXPECT_EQ(log.entries().front(), "Own");
    }
}

// ------------------------------------------------------------------------------- ownership

TEST(DestructionTest, CompositeDeletesEachChildOnceSkippingNullsAndNestedCompositesTheirOwn)
{
    int deletions = 0;
    auto* inner = new CompositeObject("inner");
    inner->addObject(new ChildProbe(nullptr, &deletions), false);
    inner->addObject(new ChildProbe(nullptr, &deletions), true);
    inner->objects_.push_back(nullptr);

    Serializable* outer = new CompositeObject("outer");
    auto* composite = dynamic_cast<CompositeObject*>(outer);
    composite->objects_.push_back(nullptr);
    composite->addObject(new ChildProbe(nullptr, &deletions), false);
    composite->addObject(inner, false);
    composite->objects_.push_back(nullptr);

    delete outer;
    EXPECT_EQ(deletions, 3);
}

TEST(DestructionTest, UnlinkedChildOutlivesItsFormerComposite)
{
    int deletions = 0;
    auto unlinked = std::make_unique<ChildProbe>(nullptr, &deletions);
    auto* composite = new CompositeObject("box");
    composite->addObject(unlinked.get(), false);
    composite->addObject(new ChildProbe(nullptr, &deletions), false);
    ASSERT_TRUE(composite->removeObject(unlinked.get()));

    delete composite;
    EXPECT_EQ(deletions, 1);
    unlinked.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(DestructionTest, CompositeOwnDestructorStillSeesItsChildren)
{
    // A derived composite's destructor may walk its children: they go after it.
    struct Walker : public virtual CompositeObject {
        explicit Walker(std::vector<std::string>* seen) : Serializable("walker"), seen_(seen) {}
        ~Walker() override
        {
            for (Serializable* child : getObjects())
                if (child != nullptr)
                    seen_->push_back(child->getName());
        }
        std::vector<std::string>* seen_;
    };
    std::vector<std::string> seen;
    Serializable* walker = new Walker(&seen);
    auto* composite = dynamic_cast<CompositeObject*>(walker);
    composite->addObject(new DynamicObject("lamp"), false);
    composite->objects_.push_back(nullptr);
    composite->addObject(new StaticObject("wall"), false);
    delete walker;
    EXPECT_THAT(seen, ElementsAre("lamp", "wall"));
}

} // namespace
} // namespace vantor
