#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "scene/core/Snapshot.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "support/SampleGamePacks.h"

// The ways of the sample game as its levels hold them.
namespace vantor {
namespace {

// What leads from one screen of a level to another (a way that loads a level replaces the
// level's rules with the next one's, and needs nothing of the kind).
bool leadsWithinTheLevel(const Rule& rule)
{
    return std::any_of(rule.actions_.begin(), rule.actions_.end(), [](const Action& action) {
        for (const char* command : {"$goto", "$hiddenactivate", "$hiddendeactivate"})
            if (action.type_ == Action::commandFromName(command))
                return true;
        return false;
    });
}

class SampleWaysTest : public test::SampleGamePacks {};

// A rule runs once unless it re-arms itself: a way clicked within a level must end with a
// bare "$reset", or it leads nowhere the second time it is taken in one visit.
TEST_F(SampleWaysTest, EveryClickThatLeadsWithinALevelReArmsItsRule)
{
    std::set<std::string> ways;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        const std::filesystem::path file = entry.path();
        if (file.extension() != ".dat" || file.filename() == "core.dat")
            continue;
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(loadLevel(file.string(), false, false));
        for (const Rule& rule : ObjectManager::ruleset_) {
            if (rule.type_ != ObjectEvent::LDownOpened || !leadsWithinTheLevel(rule))
                continue;
            ways.insert(rule.source_);
            const Action& last = rule.actions_.back();
            EXPECT_TRUE(last.isSelfReset()) << rule.source_ << " leads on only once";
        }
        clearLevel();
    }
    // The road's ways between screens were all among them.
    for (const char* way :
         {"door", "gate", "garden_hollow", "hollow_garden", "vault_hatch", "vault_up", "mill_ladder", "loft_ladder"})
        EXPECT_EQ(ways.count(way), 1u) << way;
}

} // namespace
} // namespace vantor
