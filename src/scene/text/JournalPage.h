#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Clickable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// One placed word of a journal text; the text keeps its layout as these, so drawing
// only replays them.
class JournalWord {
public:
    JournalWord() = default;
    // The word at the rectangle's place and size.
    JournalWord(const std::string& word, const SDL_Rect& rect)
        : word_(word), position_(rect.x, rect.y, rect.w, rect.h)
    {
    }
    JournalWord(const JournalWord&) = default;
    JournalWord& operator=(const JournalWord&) = default;
    virtual ~JournalWord() = default;

    // Move the placed word; return the new x or y.
    virtual double moveX(double dx) { return position_.x_ += dx; }
    virtual double moveY(double dy) { return position_.y_ += dy; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("word_", word_);
        ar& make_nvp("position_", position_);
    }

    std::string word_;  // as drawn, every "~" already replaced
    Vector4d position_; // screen pixels: x_, y_ the top-left corner (not the centre), w_, h_ the size
};

// A block of journal text that lays itself out word by word inside its own hit area
// with the journal font.
class JournalText : public virtual Clickable {
public:
    JournalText() = default;
    // Destroys its words in place.
    ~JournalText() override = default;

    // Lays the text out word by word with the "journal_ftype" font at the "journal_font"
    // size, inside the object's hit area: "^" starts an indented paragraph, "~" stands for
    // four blanks inside a word. Earlier words are replaced. False, changing no word, when
    // the journal font cannot be used.
    bool prepare() override;
    // The extent of the placed words.
    SDL_Rect getBounds() const override { return bound_; }
    // The placed words that meet the clip (the screen without one), in "journal_fcolor".
    // False when the journal font cannot be used.
    bool draw(const SDL_Rect* clip) override;

    // Measures the word at the pen, places it (findPlace), keeps it and moves the pen past
    // it and one blank; the line height and the next paragraph's indent follow the word.
    void addWord(const std::string& word, int& x, int& y, int& lineHeight, int& indent);
    // Where a word's rectangle goes: the first place, row by row, whose four corners lie in
    // the hit area; the last place tried when none does.
    SDL_Rect findPlace(SDL_Rect candidate) const;

    // The words first, in layout order, then the text itself; the new x or y.
    double moveX(double dx) override
    {
        for (JournalWord& word : words_)
            word.moveX(dx);
        return Placable::moveX(dx);
    }
    double moveY(double dy) override
    {
        for (JournalWord& word : words_)
            word.moveY(dy);
        return Placable::moveY(dy);
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
        ar& make_nvp("position_", position_);
        ar& make_nvp("text_", text_);
        ar& make_nvp("words_", words_);
        ar& make_nvp("bound_", bound_);
    }

    std::int32_t position_ = 0; // an enumeration kept for the stored form; nothing reads it
    std::string text_;          // "^" ends a paragraph, "~" stands for an indent
    std::vector<JournalWord> words_; // in layout order
    SDL_Rect bound_{0, 0, 0, 0};     // extent of the laid-out words
};

// A journal picture: drawn only where it meets the journal's viewing zone.
class JournalPic : public virtual DynamicObject {
public:
    JournalPic() = default;
    ~JournalPic() override = default;

    // With a clip, only when the picture meets it (true either way).
    bool draw(const SDL_Rect* clip) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("DynamicObject",
                                           boost::serialization::base_object<DynamicObject>(*this));
    }
};

// One page of the journal; its children are the page's content. Bit 0x20 of its flags
// marks it as seen (set on its first draw, kept in snapshots).
class JournalPage : public virtual CompositeObject {
public:
    static constexpr std::uint64_t FLAG_SEEN = 0x20;

    JournalPage() = default;
    ~JournalPage() override = default;

    // Lays out every child, then takes the extent of the content and the back as the
    // page's own rectangle. True.
    bool prepare() override;
    // The content's extent joined with back_.
    SDL_Rect getBounds() const override;
    // The first draw marks the page as seen and announces it (kind 18, "content_change");
    // then the page and its content, each given the clip.
    bool draw(const SDL_Rect* clip) override;

    // The page itself first, then its content; the page's new x or y. The page moves
    // through Blitable's setter: the composite's would carry the content along as well,
    // and the content would move twice.
    double moveX(double dx) override
    {
        Blitable::setX(getX() + dx);
        CompositeObject::moveX(dx);
        return getX();
    }
    double moveY(double dy) override
    {
        Blitable::setY(getY() + dy);
        CompositeObject::moveY(dy);
        return getY();
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
        ar& make_nvp("back_", back_);
    }

    // The page's background extent: always part of its bounds, so a short page still
    // scrolls as tall as its back.
    SDL_Rect back_{0, 0, 0, 0};
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::JournalWord, 0)
BOOST_CLASS_VERSION(vantor::JournalText, 0)
BOOST_CLASS_VERSION(vantor::JournalPic, 0)
BOOST_CLASS_VERSION(vantor::JournalPage, 0)
