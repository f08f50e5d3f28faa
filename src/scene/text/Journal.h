#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/scenes/Scene.h"
#include "scene/text/JournalPage.h"

namespace vantor {

// The player's notebook: a scene of its own that shows one of the pages the player has
// received at a time, inside a viewing zone, and scrolls it. Every change of its state is
// announced on the event bus under the journal's name, for buttons, scroll bars and rules
// to follow.
class Journal : public virtual Scene {
public:
    static constexpr std::int32_t OT_JOURNAL = 57;

    // Named "undefined", as the journal read from a snapshot starts.
    Journal();
    // The scene manager's journal: enabled and answering the mouse.
    explicit Journal(const std::string& name);
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    // Forgets the pages without deleting them: clearChildren deletes them.
    ~Journal() override = default;

    // --- pages and scrolling ---
    // A page is shown: some page is active and currPage_ points at one of them.
    virtual bool hasCurrentPage() const;
    // The shown page; null when there is none.
    JournalPage* getCurrentPage() const;
    // The next or previous active page, announced with the page events.
    bool forth();
    bool back();
    // The first page of that name becomes active and shown, or leaves the active pages;
    // the journal announces the change (kinds 76 and 77, and kind 1 or 2 from the page's
    // name) even when nothing changed. A name no page has does nothing.
    bool addPage(const std::string& name);
    bool removePage(const std::string& name);
    // By index into pages_.
    bool activatePage(std::int32_t index);
    bool deactivatePage(std::int32_t index);
    // One vertical step: a tenth of the zone's height.
    bool scrollUp();
    bool scrollDown();
    // Set a scroll position (clamped to 0..1), announcing when it reaches or leaves a limit.
    bool setScrollVer(float percent);
    bool setScrollHor(float percent);
    // Places the shown page in the zone by both scroll positions and announces them.
    bool applyScroll();
    // Announces the whole state again.
    bool refresh();
    // The last active page becomes the shown one (-1 with none); nothing is announced.
    void selectLastPage();

    // --- carrying the active pages over a level load ---
    // The shown page's name, then the names of the active pages in the order received;
    // empty when no page is shown.
    std::vector<std::string> getPageNames() const;
    // Makes the pages of the names after the first the active ones, in that order, each
    // laid out and marked as seen; the last of them is shown, whichever was shown before (the
    // first name is not used). False, changing nothing, for an empty list.
    bool restorePages(const std::vector<std::string>& names);

    // --- Serializable ---
    // A bound scroll bar's value moves the page: target 11 ("val_vscroll") the vertical
    // position, 12 ("val_hscroll") the horizontal one.
    void onEvent(Event event) override;
    // The journal scene with its buttons and frame, then the shown page clipped to the
    // zone; only that page keeps its textures. Kind 13 once every active page is seen.
    // False when no page is shown.
    bool draw(const SDL_Rect* clip) override;
    // Opens at the view saved at start-up, whatever the camera shows.
    bool invoke() override;
    // The scene and every page give their textures back; waking up is the scene's alone
    // (the shown page wakes when it is drawn).
    void sleep() override;
    void wakeUp() override;
    // Empties the journal: no buttons, no scroll, every page deleted, no zones, no active
    // pages; then the scene's own children are deleted.
    bool clearChildren() override;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const;
    // Refuses active page indices outside pages_, and shown and scroll positions no play
    // leaves (see checkStored); then every page sleeps until it is shown.
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::string buttonForth_; // stored names of the page and scroll buttons
    std::string buttonBack_;
    std::string buttonUp_;
    std::string buttonDown_;
    float scrollPercentVer_ = 0.0f; // 0 top .. 1 bottom
    float scrollPercentHor_ = 0.0f; // 0 left .. 1 right
    std::vector<JournalPage*> pages_; // every page, owned (clearChildren deletes them)
    std::vector<SDL_Rect> zones_;     // viewing zones; only the first is used
    std::int32_t currPage_ = 0;       // index into activePages_ of the page shown
    std::vector<std::int32_t> activePages_; // indices into pages_, in the order received

private:
    template <class Archive>
    static void serializeFields(Archive& ar, Journal& self);

    // Throws when an active page index does not name an entry of pages_, when the shown
    // position lies outside -1 to the number of pages, or a scroll position outside 0 to 1.
    void checkStored() const;
    // Posts an event of the journal (or, with a source, of that name).
    void post(ObjectEvent type, const std::string& value, const std::string& source = std::string()) const;
    // The page-change events shared by forth and back, after currPage_ moved.
    void announcePageTurn();
    // Whether the shown page is no taller than the zone; only with a zone and a page.
    bool fitsZone() const;
    // One step up (-1) or down (+1) of a page taller than the zone.
    bool scrollStep(float direction);
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Journal, 0)
