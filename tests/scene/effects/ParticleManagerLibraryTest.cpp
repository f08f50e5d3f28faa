// The particle manager's library of effect definitions: looking up, replacing and taking
// definitions by name.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "scene/effects/ParticleManager.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// Checks how the particle manager's library answers for known, unknown and empty names. Each test
// has a manager of its own, filled by SetUp with "glow" (size 1) and "rain" (size 2). named()
// gives a definition one layer, so a found one differs from an empty one in more than its name. An
// unknown name ends the program in getEffect, but gives false from updateEffect and an empty
// definition from takeEffect.
EParticleDef named(const std::string& name, float size)
{
    EParticleDef def;
    def.name_ = name;
    def.baseSize_ = size;
    def.layers_.resize(1);
    return def;
}

class ParticleManagerLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_.lib_["glow"] = named("glow", 1.0f);
        manager_.lib_["rain"] = named("rain", 2.0f);
    }

    ParticleManager manager_;
};

TEST_F(ParticleManagerLibraryTest, GetEffectCopiesTheDefinitionAndGivesAnEmptyOneForNoName)
{
    EParticleDef got = manager_.getEffect("rain");
    EXPECT_EQ(got.name_, "rain");
    EXPECT_FLOAT_EQ(got.baseSize_, 2.0f);
    got.baseSize_ = 9.0f;
    EXPECT_FLOAT_EQ(manager_.lib_["rain"].baseSize_, 2.0f) << "a copy";
    const EParticleDef none = manager_.getEffect("");
    EXPECT_TRUE(none.name_.empty());
    EXPECT_TRUE(none.layers_.empty());
}

TEST_F(ParticleManagerLibraryTest, GetEffectOfAMissingNameEndsTheProgram)
{
    test::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    // EXPECT_EXIT matches stderr alone, so the child sends stdout to a file that is read
    // afterwards. Code 1 means the redirection failed and 0 that getEffect returned; neither
    // passes for 42.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            manager_.getEffect("snow");
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: requested effect snow not found among 2 effects\n");
}

TEST_F(ParticleManagerLibraryTest, UpdateEffectReplacesOnlyADefinitionOfAKnownName)
{
    const struct {
        EParticleDef def;
        bool replaced;
    } cases[] = {
        {named("glow", 5.0f), true},
        {named("snow", 5.0f), false},
        {named("", 5.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def.name_);
        // Writes both definitions again, so the size replaced by one case is back at 1.0 for the
        // next.
        SetUp();
        EXPECT_EQ(manager_.updateEffect(c.def), c.replaced);
        EXPECT_EQ(manager_.lib_.size(), 2u);
        EXPECT_FLOAT_EQ(manager_.lib_["glow"].baseSize_, c.replaced ? 5.0f : 1.0f);
    }
}

TEST_F(ParticleManagerLibraryTest, TakeEffectRemovesAKnownDefinitionAndLeavesTheRest)
{
    const EParticleDef taken = manager_.takeEffect("glow");
    EXPECT_EQ(taken.name_, "glow");
    EXPECT_EQ(manager_.lib_.count("glow"), 0u);
    EXPECT_EQ(manager_.lib_.count("rain"), 1u);
    for (const char* name : {"glow", "snow", ""}) {
        const EParticleDef none = manager_.takeEffect(name);
        EXPECT_TRUE(none.name_.empty()) << name;
        // The second "glow" is already taken. An unchanged size shows that asking for a missing
        // name does not add an entry.
        EXPECT_EQ(manager_.lib_.size(), 1u) << name;
    }
    manager_.clear();
    EXPECT_EQ(manager_.lib_.size(), 1u) << "clearing the attached systems keeps the library";
}

} // namespace
} // namespace vantor
