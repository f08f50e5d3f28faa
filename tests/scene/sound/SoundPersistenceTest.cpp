#include <memory>
#include <sstream>
#include <string>

#include "scene/core/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/core/TypeRegistration.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/sound/Player.h"
#include "scene/sound/SoundManager.h"
#include "support/DynamicType.h"

namespace vantor {
namespace {

template <class T>
void valueRoundTrip(const T& object, T& back)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << object;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> back;
}

Sound sound(std::int32_t type, const char* name, std::int32_t volume, std::vector<std::int32_t> iterations)
{
    Sound s;
    s.type_ = type;
    s.name_ = name;
    s.path_ = "/sounds/";
    s.volume_ = volume;
    for (const std::int32_t count : iterations) {
        SoundSchedule schedule;
        schedule.channel_ = 5;
        schedule.iterations_ = count;
        schedule.level_ = 64;
        s.channels_.push_back(schedule);
    }
    return s;
}

TEST(SoundPersistenceTest, SoundsComeBackByNameWithTheirPlayCounts)
{
    const std::map<std::string, Sound> maps[] = {
        {},
        {{"click", Sound()}},
        {{"rain", sound(2, "rain.ogg", 40, {0})}, {"theme", sound(3, "theme.ogg", 128, {3, 1})},
         {"odd", sound(0, "odd.wav", 0, {})}},
    };
    for (const auto& sounds : maps) {
        SCOPED_TRACE(sounds.size());
        SoundManager stored;
        stored.sounds_ = sounds;
        SoundManager back;
        back.sounds_ = {{"stale", Sound()}};
        valueRoundTrip(stored, back);
        ASSERT_EQ(back.sounds_.size(), sounds.size());
        for (const auto& [name, s] : sounds) {
            ASSERT_EQ(back.sounds_.count(name), 1u);
            const Sound& got = back.sounds_.at(name);
            EXPECT_EQ(got.type_, s.type_);
            EXPECT_EQ(got.name_, s.name_);
            EXPECT_EQ(got.path_, s.path_);
            EXPECT_EQ(got.volume_, s.volume_);
            ASSERT_EQ(got.channels_.size(), s.channels_.size());
            for (std::size_t i = 0; i < s.channels_.size(); ++i) {
                EXPECT_EQ(got.channels_[i].iterations_, s.channels_[i].iterations_);
                // The channel number of another run and the level are not stored.
                EXPECT_EQ(got.channels_[i].channel_, 0);
                EXPECT_EQ(got.channels_[i].level_, 128);
            }
        }
    }
}

TEST(SoundPersistenceTest, NewRecordsStartAsEffectsAtFullVolume)
{
    const Sound s;
    EXPECT_EQ(s.type_, 1);
    EXPECT_EQ(s.volume_, 128);
    EXPECT_TRUE(s.channels_.empty());
    const SoundSchedule schedule;
    EXPECT_EQ(schedule.iterations_, 1);
    EXPECT_EQ(schedule.channel_, 0);
    EXPECT_EQ(schedule.level_, 128);
}

TEST(SoundPersistenceTest, PlayerComesBackThroughTheRootPointer)
{
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "default");
        auto* player = new Player();
        std::unique_ptr<Serializable> original(player);
        std::unique_ptr<Blitable> mask;
        if (filled) {
            player->setName("intro_video");
            mask = std::make_unique<Blitable>("mask");
            player->mask_ = mask.get();
            player->videoName_ = "/video/intro.ogv";
            player->playing_ = true;
            player->rewind_ = true;
            player->msTime_ = 5000.0f;
            player->playCount_ = 3;
            player->playedCount_ = 2;
            player->setRestoreFrame();
        }
        std::stringstream buffer;
        {
            boost::archive::binary_oarchive out(buffer);
            registerTypes(out);
            Serializable* const saved = original.get();
            out << saved;
        }
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        Serializable* raw = nullptr;
        in >> raw;
        std::unique_ptr<Serializable> back(raw);
        auto* loaded = dynamic_cast<Player*>(back.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(test::dynamicType(back), typeid(Player));
        // The mask belongs to its scene; here the test owns the copy the archive made.
        std::unique_ptr<Serializable> loadedMask(loaded->mask_);
        EXPECT_EQ(loaded->getName(), player->getName());
        EXPECT_EQ(loaded->mask_ != nullptr, filled);
        if (filled) {
            EXPECT_EQ(test::dynamicType(loaded->mask_), typeid(Blitable));
            EXPECT_EQ(loaded->mask_->getName(), "mask");
        }
        EXPECT_EQ(loaded->videoName_, player->videoName_);
        EXPECT_EQ(loaded->isPlaying(), player->isPlaying());
        EXPECT_EQ(loaded->rewind_, player->rewind_);
        EXPECT_EQ(loaded->msTime_, player->msTime_);
        EXPECT_EQ(loaded->playCount_, player->playCount_);
        EXPECT_EQ(loaded->playedCount_, player->playedCount_);
        EXPECT_EQ(loaded->restoreFrame_, player->restoreFrame_);
    }
}

} // namespace
} // namespace vantor
