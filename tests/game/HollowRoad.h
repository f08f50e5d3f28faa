#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleHollow.h"
#include "game/MainRoad.h"
#include "scene/gameplay/Hidden.h"
#include "scene/object/Stepper.h"

// The hollow beside the garden, played through the real program: walking in, finding the
// things on its list, reading the list's state.
namespace vantor {

inline constexpr Spot WAY_TO_THE_HOLLOW{tools::HOLLOW_WAY.x, tools::HOLLOW_WAY.y};
inline constexpr Spot WAY_BACK{tools::HOLLOW_BACK.x, tools::HOLLOW_BACK.y};

// Its reading of the list is public: the walks over the whole story search the hollow too.
class HollowRoad : public MainRoad {
public:
    using Entry = tools::HollowEntry;

    static Hidden& list() { return SceneManager::getHidden(); }
    static HiddenSet& set() { return list().repo_.at("hollow"); }

    // Runs frames until the screen is the current one; false when it never is.
    bool reaches(const std::string& name)
    {
        return framesUntil([&name] { return scene() == name; });
    }

    // The lines of the list named now, in the table's order.
    static std::vector<const Entry*> listed()
    {
        std::vector<const Entry*> entries;
        for (const Entry& entry : tools::HOLLOW_ENTRIES)
            if (list().isListed(entry.name))
                entries.push_back(&entry);
        return entries;
    }
    static bool isListed(const Entry& entry) { return list().isListed(entry.name); }
    // What the list's lines show, first line first, blank lines left out.
    static std::vector<const Entry*> drawnLines()
    {
        std::vector<const Entry*> entries;
        for (std::size_t line = 0; line < list().lines_.size(); ++line)
            if (const HiddenItem* item = list().itemOnLine(line))
                entries.push_back(&entry(item->name_));
        return entries;
    }
    static const Entry& entry(const std::string& name)
    {
        for (const Entry& entry : tools::HOLLOW_ENTRIES)
            if (entry.name == name)
                return entry;
        throw std::runtime_error("no line " + name);
    }
    // The set's record of the line (the set keeps its own order).
    static const HiddenItem& item(const Entry& entry)
    {
        for (const HiddenItem& item : set().items_)
            if (item.name_ == entry.name)
                return item;
        throw std::runtime_error("no item " + std::string(entry.name));
    }
    static Spot spot(const std::string& find)
    {
        for (const tools::HollowFind& thing : tools::HOLLOW_FINDS)
            if (thing.name == find)
                return Spot{thing.at.x, thing.at.y};
        throw std::runtime_error("no thing " + find);
    }
    // Whether the set counts the thing found.
    static bool collected(const std::string& find)
    {
        for (const HiddenItem& item : set().items_)
            for (const HiddenObject& entry : item.objects_)
                if (entry.object_ != nullptr && entry.object_->getName() == find && entry.collected_)
                    return true;
        return false;
    }
    // Whether the thing's found sequence has started (the list takes it at once).
    static bool beingFound(const std::string& find)
    {
        return object(find).hasStep(ST_ELASTIC_PULSE) || !object(find).stepper_->steps_.empty();
    }

protected:
    // Clicks the thing; true when its found sequence started.
    bool findThing(const std::string& find)
    {
        click(spot(find));
        return beingFound(find);
    }
    // Clicks every thing of the line not found yet; true when each click found its thing.
    bool find(const Entry& entry)
    {
        bool all = true;
        for (const char* find : entry.finds)
            if (!collected(find))
                all = findThing(find) && all;
        return all;
    }
    // Finds listed lines, first line first, until the line is named; false when the list
    // closes first.
    bool findUntilListed(const Entry& wanted)
    {
        for (std::size_t round = 0; round < tools::HOLLOW_ENTRIES.size(); ++round) {
            if (isListed(wanted))
                return true;
            const std::vector<const Entry*> now = listed();
            if (now.empty())
                return false;
            // Leave the wanted line's things alone (the key counts for two lines).
            const Entry* next = nullptr;
            for (const Entry* candidate : now)
                if (!sharesAThing(*candidate, wanted))
                    next = next ? next : candidate;
            if (next == nullptr || !find(*next))
                return false;
        }
        return isListed(wanted);
    }
    static bool sharesAThing(const Entry& a, const Entry& b)
    {
        for (const char* x : a.finds)
            for (const char* y : b.finds)
                if (std::string(x) == y)
                    return true;
        return false;
    }

    void walkIntoTheHollow()
    {
        startNewGameInTheGarden();
        if (HasFatalFailure())
            return;
        click(WAY_TO_THE_HOLLOW);
        ASSERT_TRUE(reaches("hollow"));
    }
};

} // namespace vantor
