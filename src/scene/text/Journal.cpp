/*
 * Holds pages of which some are active, shows one active page through a zone, and posts events as
 * the page or scroll changes. The shown page is found in two steps: currPage_ picks an entry of
 * activePages_, and that entry is an index into pages_. Turning a page goes through
 * announcePageTurn, activating or restoring pages through refresh; both start the shown page at
 * scroll zero. Scroll requests from onEvent and scrollStep meet in setScrollVer and setScrollHor,
 * which clamp the value, post the limits crossed and move the page through applyScroll. Loading
 * fills the fields first, then checkStored tests them against the pages read.
 */
#include "scene/text/Journal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "scene/base/ValueRange.h"
#include "scene/logic/Console.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"

namespace vantor {

Journal::Journal() = default;

Journal::Journal(const std::string& name)
{
    // These members are inherited, so they are assigned in the body; a member initializer list can
    // only name the class's own members and bases.
    name_ = name;
    type_ = OT_JOURNAL;
    setFlags(FLAG_ENABLED | FLAG_SENSITIVE);
}

bool Journal::clearChildren()
{
    buttonForth_.clear();
    buttonBack_.clear();
    buttonUp_.clear();
    buttonDown_.clear();
    scrollPercentVer_ = 0.0f;
    scrollPercentHor_ = 0.0f;
    // The pages are owned through plain pointers, so they are deleted before the vector that holds
    // them is cleared. Null entries are tolerated here as elsewhere.
    for (JournalPage* page : pages_) {
        if (page == nullptr)
            continue;
        delete page;
    }
    pages_.clear();
    zones_.clear();
    // Position 0 with no active pages still means that no page is shown, because hasCurrentPage
    // tests activePages_ first.
    currPage_ = 0;
    activePages_.clear();
    return Scene::clearChildren();
}

namespace {

// A scroll position: a fraction of how far the page overhangs the zone.
constexpr ValueRange SCROLL{"of the page's overhang", 0.0, 1.0};

} // namespace

void Journal::checkStored() const
{
    // Only the index range is tested. An index may still name a null entry of pages_, which is why
    // getCurrentPage can return null after a successful load.
    for (const std::int32_t index : activePages_)
        if (index < 0 || static_cast<std::size_t>(index) >= pages_.size())
            throw std::runtime_error("journal \"" + name_ + "\": active page " + std::to_string(index)
                                     + " (activePages_) is not one of its " + std::to_string(pages_.size()) + " pages");
    // The shown position is -1 with no page, and never passes the pages: turning a page adds
    // or takes one from it.
    if (currPage_ < -1 || static_cast<std::int64_t>(currPage_) > static_cast<std::int64_t>(pages_.size()))
        throw ValueRangeError("journal \"" + name_ + "\": currPage_ is " + std::to_string(currPage_)
                              + ", outside -1 to " + std::to_string(pages_.size()) + " pages");
    // The scroll positions are fractions of the page's overhang, held to 0 to 1 when set.
    SCROLL.check(scrollPercentVer_, "journal \"" + name_ + "\": scrollPercentVer_");
    SCROLL.check(scrollPercentHor_, "journal \"" + name_ + "\": scrollPercentHor_");
}

namespace {

// Targets of scroll-bar bindings.
constexpr std::int32_t TARGET_VSCROLL = 11; // "val_vscroll"
constexpr std::int32_t TARGET_HSCROLL = 12; // "val_hscroll"

const char* flag(bool on)
{
    return on ? "true" : "false";
}

// Takes 64 bits so that page positions and page counts both fit without narrowing.
std::string number(std::int64_t value)
{
    return std::to_string(value);
}

// Scroll positions as the default stream writes them: "0", "0.5", "0.333333".
std::string scrollText(float value)
{
    // A stream drops trailing zeros, so 0.5 becomes "0.5", where std::to_string would give
    // "0.500000" and change the text listeners receive.
    std::ostringstream text;
    text << value;
    return text.str();
}

// Sets a scroll field, announcing the limits it reaches or leaves.
void changeScroll(float& field, float percent, const auto& post, ObjectEvent atEnd, ObjectEvent atStart)
{
    // A position that is not a number (a scroll bar's value "nan") is the start.
    percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    // The exact comparisons with 0 and 1 work because clamp returns the limit itself for anything
    // at or beyond it. Only crossings are posted: going from 0 to 0.5 posts atStart "false", from
    // 0 to 1 also atEnd "true", and from 0 to 0 nothing.
    if (percent == 1.0f && field != 1.0f)
        post(atEnd, "true");
    if (field == 1.0f && percent != 1.0f)
        post(atEnd, "false");
    if (percent == 0.0f && field != 0.0f)
        post(atStart, "true");
    if (field == 0.0f && percent != 0.0f)
        post(atStart, "false");
    // Stored last, since the tests above need the old position beside the new one.
    field = percent;
}

} // namespace

void Journal::post(ObjectEvent type, const std::string& value, const std::string& source) const
{
    ObjectManager::postEvent(
        Event(source.empty() ? name_ : source, type, 0, "", "", value));
}

// Both ends are tested because currPage_ may be -1, may be 0 with nothing active, or may lie past
// the end just after deactivatePage has shortened the list.
bool Journal::hasCurrentPage() const
{
    return !activePages_.empty() && currPage_ >= 0 && static_cast<std::size_t>(currPage_) < activePages_.size();
}

JournalPage* Journal::getCurrentPage() const
{
    if (!hasCurrentPage())
        return nullptr;
    // With activePages_ {4, 2} and currPage_ 1, the shown page is pages_[2]. The result can be
    // null even when hasCurrentPage is true, so callers test the pointer as well.
    const std::int32_t index = activePages_[static_cast<std::size_t>(currPage_)];
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size())
        return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

bool Journal::fitsZone() const
{
    // Uses the page and the first zone without testing them, so callers must check both first. A
    // page 600 high in a zone of 200 gives 3 and does not fit; 200 in 200 gives 1 and does. A zone
    // of height 0 yields infinity or NaN, and both compare as not fitting.
    const JournalPage* page = getCurrentPage();
    const float ratio = static_cast<float>(page->getBounds().h) / static_cast<float>(zones_[0].h);
    return ratio <= 1.0f;
}

void Journal::announcePageTurn()
{
    // Resetting the scroll also places the new page in the zone, as the setters end in
    // applyScroll.
    setScrollVer(0.0f);
    setScrollHor(0.0f);
    if (zones_.empty() || getCurrentPage() == nullptr)
        return;
    // Posted outright because the setters report only crossings: if the previous page was already
    // at the top, they said nothing about it.
    post(ObjectEvent::ScrollAtTop, "true");
    post(ObjectEvent::ScrollAtBottom, flag(fitsZone()));
}

bool Journal::forth()
{
    const auto count = static_cast<std::int32_t>(activePages_.size());
    // On the last page, or with no active pages, nothing moves and nothing is posted, yet the
    // result is still true.
    if (currPage_ + 1 >= count)
        return true;
    ++currPage_;
    // Listeners get a one-based number. With two active pages, going forth from the first posts
    // "2", then LastPage "true", then FirstPage "false", since position 1 can only have been
    // reached from 0.
    post(ObjectEvent::PageNumber, number(currPage_ + 1));
    if (currPage_ == count - 1)
        post(ObjectEvent::LastPage, "true");
    if (currPage_ == 1)
        post(ObjectEvent::FirstPage, "false");
    announcePageTurn();
    return true;
}

bool Journal::back()
{
    const auto count = static_cast<std::int32_t>(activePages_.size());
    if (currPage_ - 1 < 0)
        return true;
    --currPage_;
    post(ObjectEvent::PageNumber, number(currPage_ + 1));
    // Landing on count - 2 means the last page was just left. With two pages that is also position
    // 0, so both LastPage "false" and FirstPage "true" are posted.
    if (currPage_ == count - 2)
        post(ObjectEvent::LastPage, "false");
    if (currPage_ == 0)
        post(ObjectEvent::FirstPage, "true");
    announcePageTurn();
    return true;
}

bool Journal::activatePage(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size())
        return false;
    JournalPage* page = pages_[static_cast<std::size_t>(index)];
    // A page that is already active is refused, which keeps the indices free of duplicates here
    // and leaves the shown page as it was.
    if (page == nullptr || std::find(activePages_.begin(), activePages_.end(), index) != activePages_.end())
        return false;
    // Laid out before refresh, because fitsZone and applyScroll there work from the page's size.
    page->prepare();
    activePages_.push_back(index);
    // The new page goes to the end and is shown: {0, 3} plus page 5 gives {0, 3, 5} with position
    // 2.
    currPage_ = static_cast<std::int32_t>(activePages_.size()) - 1;
    return refresh();
}

bool Journal::deactivatePage(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size() || pages_[static_cast<std::size_t>(index)] == nullptr)
        return false;
    const auto active = std::find(activePages_.begin(), activePages_.end(), index);
    if (active != activePages_.end()) {
        // The shown position stays where it was.
        activePages_.erase(active);
        return true;
    }
    return applyScroll();
}

bool Journal::addPage(const std::string& name)
{
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] == nullptr || pages_[i]->getName() != name)
            continue;
        // The result is not used, so the events below are posted for a page that was already
        // active too.
        activatePage(static_cast<std::int32_t>(i));
        post(ObjectEvent::PageAdded, "");
        post(ObjectEvent::LDownDefault, "", name); // from the page itself: it was added
        return true;
    }
    return false;
}

bool Journal::removePage(const std::string& name)
{
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] == nullptr || pages_[i]->getName() != name)
            continue;
        deactivatePage(static_cast<std::int32_t>(i));
        // The shown position may now lie past the end, and a journal without a shown page
        // cannot be opened: the last page is shown instead, and the new state announced.
        if (!activePages_.empty() && static_cast<std::size_t>(currPage_) >= activePages_.size()) {
            // With {4, 2} shown at position 1, removing page 2 leaves {4} and a position past the
            // end; it becomes 0 and page 4 is shown. refresh must follow, as selectLastPage posts
            // nothing.
            selectLastPage();
            refresh();
        }
        post(ObjectEvent::PageRemoved, "");
        post(ObjectEvent::BeforeOpen, "", name); // from the page itself: it was removed
        return true;
    }
    return false;
}

bool Journal::setScrollVer(float percent)
{
    // changeScroll is a free function and cannot reach the private post, so it is handed this
    // lambda instead.
    changeScroll(scrollPercentVer_, percent, [this](ObjectEvent type, const char* value) { post(type, value); },
                 ObjectEvent::ScrollAtBottom, ObjectEvent::ScrollAtTop);
    return applyScroll();
}

bool Journal::setScrollHor(float percent)
{
    changeScroll(scrollPercentHor_, percent, [this](ObjectEvent type, const char* value) { post(type, value); },
                 ObjectEvent::ScrollAtRight, ObjectEvent::ScrollAtLeft);
    return applyScroll();
}

bool Journal::scrollUp()
{
    return scrollStep(-1.0f);
}

bool Journal::scrollDown()
{
    return scrollStep(1.0f);
}

bool Journal::scrollStep(float direction)
{
    JournalPage* page = getCurrentPage();
    if (zones_.empty() || page == nullptr)
        return true;
    const auto zone = static_cast<float>(zones_[0].h);
    const auto height = static_cast<float>(page->getBounds().h);
    // A page that fits has nothing to scroll, and stopping here also keeps the divisor below above
    // zero.
    if (!(zone < height))
        return true;
    // Turns a tenth of the zone into a fraction of the overhang. For a zone of 200 and a page of
    // 600 the step is 200 * 0.1 / 400 = 0.05, which moves the page 20 units.
    setScrollVer(scrollPercentVer_ + direction * zone * 0.1f / (height - zone));
    scrollPercentVer_ = std::clamp(scrollPercentVer_, 0.0f, 1.0f);
    return applyScroll();
}

bool Journal::applyScroll()
{
    JournalPage* page = getCurrentPage();
    if (page == nullptr || zones_.empty())
        return true;
    const SDL_Rect& zone = zones_[0];
    const double w = page->getWidth();
    const double h = page->getHeight();
    // Half the page's height is added because y refers to the page's middle. With the zone at 100,
    // 200 high, and a page of 600 at scroll 0.5, y is 100 - 200 + 300 = 200, so the page's top
    // sits 200 above the zone's. A page smaller than the zone has no overhang and stays at its
    // top.
    page->setY(zone.y - scrollPercentVer_ * std::max(0.0, h - zone.h) + h / 2.0);
    page->setX(zone.x - scrollPercentHor_ * std::max(0.0, w - zone.w) + w / 2.0);
    post(ObjectEvent::HorizontalScrolled, scrollText(scrollPercentHor_));
    post(ObjectEvent::VerticalScrolled, scrollText(scrollPercentVer_));
    return true;
}

bool Journal::refresh()
{
    if (!hasCurrentPage()) {
        // Without a page, each limit counts as reached and the number and count are zero.
        for (const ObjectEvent type : {ObjectEvent::FirstPage, ObjectEvent::LastPage, ObjectEvent::ScrollAtLeft,
                                       ObjectEvent::ScrollAtTop, ObjectEvent::ScrollAtRight, ObjectEvent::ScrollAtBottom})
            post(type, "true");
        post(ObjectEvent::PageNumber, "0");
        post(ObjectEvent::PageCount, "0");
        return true;
    }
    setScrollHor(0.0f);
    setScrollVer(0.0f);
    // Repeated outright, since the two setters stay silent about limits when the positions were
    // already 0.
    post(ObjectEvent::ScrollAtLeft, "true");
    post(ObjectEvent::ScrollAtTop, "true");
    post(ObjectEvent::LastPage, flag(currPage_ == static_cast<std::int32_t>(activePages_.size()) - 1));
    post(ObjectEvent::FirstPage, flag(currPage_ == 0));
    if (zones_.empty() || getCurrentPage() == nullptr)
        return true;
    post(ObjectEvent::ScrollAtTop, "true");
    post(ObjectEvent::ScrollAtBottom, flag(fitsZone()));
    applyScroll();
    post(ObjectEvent::PageCount, number(static_cast<std::int64_t>(activePages_.size())));
    post(ObjectEvent::PageNumber, number(currPage_ + 1));
    return true;
}

void Journal::selectLastPage()
{
    currPage_ = static_cast<std::int32_t>(activePages_.size()) - 1;
}

void Journal::onEvent(Event event)
{
    float value = 0.0f;
    // Text that does not start with a number counts as 0. The text "nan" does parse, and
    // changeScroll turns it into 0.
    if (std::sscanf(event.value_.c_str(), "%f", &value) != 1)
        value = 0.0f;
    for (const ObjEvCb& binding : cbVector_) {
        // Source, type and modifier must all match. The loop goes on after a match, so one event
        // can drive both scroll directions through two bindings.
        if (binding.object_ != event.source_ || binding.type_ != event.type_ || binding.typeMod_ != event.typeMod_)
            continue;
        if (binding.target_ == TARGET_VSCROLL)
            setScrollVer(value);
        else if (binding.target_ == TARGET_HSCROLL)
            setScrollHor(value);
    }
}

bool Journal::draw(const SDL_Rect* clip)
{
    // Tested before the scene is drawn, so without a shown page not even the buttons and frame
    // appear.
    if (!hasCurrentPage())
        return false;
    Scene::draw(clip);
    JournalPage* shown = getCurrentPage();
    if (zones_.empty() || activePages_.empty() || shown == nullptr)
        return true;

    RendererBase& renderer = getRenderer();
    const SDL_Rect& zone = zones_[0];
    // Quads still batched from the scene are flushed before the mask begins, so that they do not
    // become part of it.
    renderer.flushQuads();
    renderer.unbindTexture();
    renderer.beginMask();
    const auto left = static_cast<float>(zone.x);
    const auto top = static_cast<float>(zone.y);
    const auto right = static_cast<float>(zone.x + zone.w);
    const auto bottom = static_cast<float>(zone.y + zone.h);
    // This quad is the mask's shape, not something to be seen. It is flushed before applyMask so
    // that the shape is complete when the mask takes effect.
    renderer.drawQuad(Vertex(left, top, 0, 0, 255, 0, 0, 1), Vertex(right, top, 0, 0, 255, 0, 0, 1),
                      Vertex(right, bottom, 0, 0, 255, 0, 0, 1), Vertex(left, bottom, 0, 0, 255, 0, 0, 1), Texture());
    renderer.flushQuads();
    renderer.applyMask();

    const auto allSeen = [this] {
        for (const std::int32_t index : activePages_) {
            const JournalPage* page = index >= 0 && static_cast<std::size_t>(index) < pages_.size()
                                          ? pages_[static_cast<std::size_t>(index)]
                                          : nullptr;
            if (page != nullptr && !page->hasFlags(JournalPage::FLAG_SEEN))
                return false;
        }
        return true;
    };
    // Taken before the page is drawn, because JournalPage::draw sets FLAG_SEEN. Comparing before
    // and after posts Done in the one frame where the last unseen active page appears, and not on
    // later frames.
    const bool unseenBefore = !allSeen();
    // Only the shown page holds its textures.
    if (shown->isSleeping())
        shown->wakeUp();
    for (JournalPage* page : pages_)
        if (page != nullptr && page != shown && !page->isSleeping())
            page->sleep();
    shown->draw(&zone);
    if (unseenBefore && allSeen())
        post(ObjectEvent::Done, "");
    // The page's quads must be flushed while the mask still holds, or they would be drawn
    // unclipped.
    renderer.flushQuads();
    renderer.endMask();
    return true;
}

bool Journal::invoke()
{
    // Set before the scene is invoked, so that it opens with this view already in place.
    setViewRect(getSavedView());
    return Scene::invoke();
}

void Journal::sleep()
{
    Scene::sleep();
    for (JournalPage* page : pages_)
        if (page != nullptr)
            page->sleep();
}

void Journal::wakeUp()
{
    Scene::wakeUp();
}

// ------------------------------------------------------------- across a level load

std::vector<std::string> Journal::getPageNames() const
{
    const JournalPage* current = getCurrentPage();
    if (current == nullptr)
        return {};
    // The shown page's name comes first and again at its own place in the list: active A, B, C
    // with B shown gives B, A, B, C. restorePages relies on this and starts at the second name.
    std::vector<std::string> names{current->getName()};
    for (const std::int32_t index : activePages_)
        if (index >= 0 && static_cast<std::size_t>(index) < pages_.size() && pages_[static_cast<std::size_t>(index)] != nullptr)
            names.push_back(pages_[static_cast<std::size_t>(index)]->getName());
    return names;
}

bool Journal::restorePages(const std::vector<std::string>& names)
{
    if (names.empty())
        return false;
    // The first name is the page that was shown before the load; after it the last restored
    // page is shown, as a page just added would be.
    std::vector<std::int32_t> active;
    for (auto name = std::next(names.begin()); name != names.end(); ++name) {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            JournalPage* page = pages_[i];
            if (page == nullptr || page->getName() != *name)
                continue;
            page->prepare();
            // Pages the player had already seen must not count as news ("done").
            page->setFlags(JournalPage::FLAG_SEEN);
            active.push_back(static_cast<std::int32_t>(i));
            consolePrint("Adding page " + *name);
        }
    }
    // Replaces the active list as a whole. Names that matched no page are simply left out; if none
    // matched, the position becomes -1 and refresh announces the empty state.
    activePages_ = std::move(active);
    currPage_ = static_cast<std::int32_t>(activePages_.size()) - 1;
    return refresh();
}

template <class Archive>
void Journal::serializeFields(Archive& ar, Journal& self)
{
    using boost::serialization::make_nvp;
    // One field list serves saving and loading. Values are read back in the order they were
    // written, so moving or adding a field here changes the snapshot format in both directions.
    ar& make_nvp("Scene", boost::serialization::base_object<Scene>(self));
    ar& make_nvp("buttonForth_", self.buttonForth_);
    ar& make_nvp("buttonBack_", self.buttonBack_);
    ar& make_nvp("buttonUp_", self.buttonUp_);
    ar& make_nvp("buttonDown_", self.buttonDown_);
    // Horizontal before vertical in snapshots.
    ar& make_nvp("scrollPercentHor_", self.scrollPercentHor_);
    ar& make_nvp("scrollPercentVer_", self.scrollPercentVer_);
    serializeOwners(ar, "pages_", self.pages_);
    ar& make_nvp("zones_", self.zones_);
    ar& make_nvp("currPage_", self.currPage_);
    ar& make_nvp("activePages_", self.activePages_);
}

template <class Archive>
void Journal::save(Archive& ar, const unsigned int /*version*/) const
{
    // The shared field list takes a non-const journal because loading writes to it; saving only
    // reads through the reference.
    serializeFields(ar, const_cast<Journal&>(*this));
}

template <class Archive>
void Journal::load(Archive& ar, const unsigned int /*version*/)
{
    // The journal keeps the name it was built with: buttons, scroll bars and rules listen
    // to its events under that name, whatever name the snapshot carries.
    const std::string builtAs = name_;
    // Reading the Scene part overwrites name_, hence the copy taken above. A journal still called
    // "undefined" has no name of its own to keep and takes the one from the snapshot.
    serializeFields(ar, *this);
    if (builtAs != "undefined")
        name_ = builtAs;
    // Runs once all fields are in, since the indices can only be judged against the pages just
    // read.
    checkStored();
    for (JournalPage* page : pages_)
        if (page != nullptr)
            page->sleep();
}

} // namespace vantor

// The templates' bodies are in this source file, so they are instantiated here for code elsewhere
// to link against.
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::Journal)
