/*
 * Keeps named sets of things to find in repo_ and runs the search in the one that currSet_ names.
 * activateSet accepts a set only after initSet or startSet has prepared it; from then on markFound
 * takes a click from name to item, crosses off lines, lets waiting items move up and, on the last
 * find, posts an event and clears currSet_. Lines and items are tied by position alone: line i
 * shows item i, so reordering items_ changes what draw prints and where effects appear. Loading
 * checks the boxes and sets before the list is used.
 */
#include "scene/gameplay/Hidden.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "scene/base/Configuration.h"
#include "scene/base/RGBQUAD.h"
#include "scene/base/ValueRange.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Event.h"
#include "scene/object/SnapshotError.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

// Where a line of the list lies and how wide it is: each frame turns these into whole pixels
// and the found-item effect starts at a line's centre.
constexpr ValueRange LINE_BOX{"pixels", -1.0e6, 1.0e6};

// Compares whole names, without cutting at "#", and skips null objects. Collected objects still
// count, because only activated_ is tested.
bool setHasObject(const HiddenSet& set, const std::string& name)
{
    for (const HiddenItem& item : set.items_)
        for (const HiddenObject& entry : item.objects_)
            if (entry.activated_ && entry.object_ != nullptr && entry.object_->getName() == name)
                return true;
    return false;
}

// Pieces of one composite item carry the item's name before a "#"; the list knows the
// item by that name.
std::string listKey(const std::string& name)
{
    // Without a "#", find gives npos and substr returns the whole name: "lamp#2" and "lamp" both
    // become "lamp".
    return name.substr(0, name.find('#'));
}

// The source of the event that reports a finished set.
const std::string FINISHED_SET_SOURCE = "__hidden_";

} // namespace

Hidden::Hidden() : Serializable("hidden") {}

Hidden::~Hidden() = default;

bool Hidden::initSet(const std::string& name, int count, bool compactNames)
{
    const auto set = repo_.find(name);
    if (set == repo_.end())
        return false;
    set->second.init(count);
    set->second.initted_ = true;
    set->second.compactNames_ = compactNames;
    return set->second.initted_;
}

bool Hidden::startSet(const std::string& name, int count, bool compactNames)
{
    if (repo_.find(name) == repo_.end() || !initSet(name, count, compactNames))
        return false;
    // Comes after initSet because shuffleSet ends by compacting the set, which depends on the item
    // states that init leaves.
    shuffleSet(name);
    return true;
}

bool Hidden::activateSet(const std::string& name)
{
    const auto set = repo_.find(name);
    if (set == repo_.end() || !set->second.initted_ || set->second.isFinished())
        return false;
    currSet_ = name;
    set->second.fillBlankLines(lines_.size());
    return true;
}

void Hidden::deactivateSet()
{
    currSet_.clear();
}

void Hidden::resetSet(const std::string& name, const std::string& /*unused*/)
{
    // With no sets at all, begin() equals end(), so an empty name also ends at the check below.
    const auto set = name.empty() ? repo_.begin() : repo_.find(name);
    if (set == repo_.end())
        return;
    // activateSet refuses the set until initSet runs again. currSet_ is left alone, so a current
    // set that is reset stays current by name while getCurrentSet returns null.
    set->second.initted_ = false;
    for (HiddenItem& item : set->second.items_)
        item.reset();
}

void Hidden::shuffleSet(const std::string& name)
{
    const auto found = repo_.find(name);
    if (found == repo_.end())
        return;
    std::vector<HiddenItem>& items = found->second.items_;
    // The modulo is evaluated only inside the loop, so an empty set never divides by zero.
    for (std::size_t i = 0; i < items.size(); ++i)
        std::swap(items[static_cast<std::size_t>(std::rand()) % items.size()], items[i]);
    // Everything before index first is already a first_ item, and first never passes i. With flags
    // no, yes, no, yes, the item at 1 swaps into 0 and the item at 3 into 1, which gives yes, yes,
    // no, no.
    std::size_t first = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].first_)
            std::swap(items[first++], items[i]);
    // Must come last: either loop above would scatter the open items again.
    found->second.compact();
}

HiddenSet* Hidden::getCurrentSet()
{
    const auto set = currSet_.empty() ? repo_.end() : repo_.find(currSet_);
    return set != repo_.end() && set->second.initted_ ? &set->second : nullptr;
}

void Hidden::setCompactNames(const std::string& name, bool compactNames)
{
    const auto set = repo_.find(name);
    if (set != repo_.end())
        set->second.compactNames_ = compactNames;
}

bool Hidden::hintRandomObjects(int count)
{
    // Takes the current set by name, so hints work even when its initted_ flag is off.
    HiddenSet* set = namedCurrentSet();
    if (set == nullptr)
        return false;
    // Only what is still to be found: a found object runs its found sequence, and the
    // blink would cut it short and leave the object on the panel's top layer.
    std::vector<Serializable*> candidates;
    for (const HiddenItem& item : set->items_)
        for (const HiddenObject& entry : item.objects_)
            if (entry.activated_ && !entry.collected_)
                candidates.push_back(entry.object_);
    // Each pick leaves the candidates, so no entry is drawn twice; a count of 5 with 3 candidates
    // ends after three picks. A null entry uses up one of the count.
    for (int left = count; left > 0 && !candidates.empty(); --left) {
        const std::size_t k = static_cast<std::size_t>(std::rand()) % candidates.size();
        Serializable* chosen = candidates[k];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        if (chosen == nullptr)
            continue;
        chosen->clearSteps();
        chosen->addStep(Step(ST_BLINK, 0));
    }
    return true;
}

HiddenSet* Hidden::namedCurrentSet()
{
    const auto set = currSet_.empty() ? repo_.end() : repo_.find(currSet_);
    return set != repo_.end() ? &set->second : nullptr;
}

bool Hidden::findShownObject(HiddenSet& set, const std::string& name, std::size_t& line,
                             std::size_t& position) const
{
    // Counts open items only, so line and position can differ. With items closed, open, open and a
    // match in the third, line is 1 and position is 2.
    std::size_t shown = 0;
    for (std::size_t p = 0; p < set.items_.size(); ++p) {
        const HiddenItem& item = set.items_[p];
        if (!item.isOpen())
            continue;
        if (++shown > lines_.size())
            return false; // the rest wait below the last line
        for (const HiddenObject& entry : item.objects_) {
            if (entry.activated_ && entry.object_ != nullptr && entry.object_->getName() == name) {
                line = shown - 1;
                position = p;
                return true;
            }
        }
    }
    return false;
}

bool Hidden::markFound(const std::string& clicked)
{
    const std::string name = listKey(clicked);
    HiddenSet* set = namedCurrentSet();
    if (set == nullptr)
        return false;
    // Read before the find is recorded, since marking objects can close items and lower the count.
    const std::size_t open = set->openCount();
    std::size_t line = 0;
    std::size_t position = 0;
    if (!findShownObject(*set, name, line, position))
        return false;

    std::vector<HiddenItem>& items = set->items_;
    // A picture of the lines before the find. Comparing it with the items afterwards shows which
    // ones this find closed, including items other than the clicked one.
    std::vector<bool> wasNamed(std::min(lines_.size(), items.size()));
    for (std::size_t i = 0; i < wasNamed.size(); ++i)
        wasNamed[i] = items[i].isOpen();

    set->markObjectsFound(name);
    playSound(ObjectEvent::PickUp);
    // The last item gets no out-effect: the list closes with it.
    if (open > 1) {
        const std::size_t foundLine = open <= lines_.size() ? position : line;
        playOutEffect(foundLine);
        // One object may complete other named items too: their lines are crossed off as well.
        for (std::size_t i = 0; i < wasNamed.size(); ++i)
            if (wasNamed[i] && !items[i].isOpen() && i != position && i != foundLine)
                playOutEffect(i);
    }

    // Waiting items take every line the find crossed off, first waiting first.
    set->fillBlankLines(lines_.size());

    if (set->isFinished()) {
        // The set stays prepared: it opens again only after a new init.
        ObjectManager::postEvent(Event(FINISHED_SET_SOURCE + currSet_, ObjectEvent::Done, 0, "", "", ""));
        for (HiddenItem& item : items)
            item.reset();
        // Cleared only after the event is posted, because the event's source is built from this
        // name: a set "attic" reports as "__hidden_attic".
        currSet_.clear();
        SceneManager::closeHidden();
    }
    return true;
}

void Hidden::playOutEffect(std::size_t line)
{
    const std::string effect = getConfigString("hidden_out_effect", "");
    if (effect.empty() || effect == "hidden_out_effect" || line >= lines_.size())
        return;
    // The effect is centred on the box: x 100 with width 80 puts it at 140.
    const VT_Rect& box = lines_[line];
    SceneManager::pushEffectObject(new EffectObject(effect, Vector3d(box.x + box.w / 2, box.y + box.h / 2, 0.0), 1));
}

const HiddenItem* Hidden::itemOnLine(std::size_t line) const
{
    const auto set = currSet_.empty() ? repo_.end() : repo_.find(currSet_);
    // The line number serves directly as the item index, so a crossed-off item leaves its line
    // blank and the items below it do not move up.
    if (set == repo_.end() || line >= lines_.size() || line >= set->second.items_.size())
        return nullptr;
    const HiddenItem& item = set->second.items_[line];
    return item.isOpen() ? &item : nullptr;
}

// Matches the item's own name_, whereas markFound matches the names of the objects inside the
// items.
bool Hidden::isListed(const std::string& name)
{
    const std::string key = listKey(name);
    const HiddenSet* set = namedCurrentSet();
    if (set == nullptr)
        return false;
    std::size_t shown = 0;
    for (const HiddenItem& item : set->items_) {
        // An item with nothing activated compares 0 with 0 and is passed over without using up a
        // line.
        if (!item.active_ || item.foundCount() >= item.activatedCount())
            continue;
        if (++shown > lines_.size())
            return false;
        if (item.name_ == key)
            return true;
    }
    return false;
}

bool Hidden::hasObject(const std::string& name, bool currentSetOnly) const
{
    if (currentSetOnly) {
        const auto current = repo_.find(currSet_);
        return current != repo_.end() && setHasObject(current->second, name);
    }
    for (const auto& [setName, set] : repo_)
        if (setHasObject(set, name))
            return true;
    return false;
}

bool Hidden::draw(const SDL_Rect* clip)
{
    CompositeObject::draw(clip);
    FontManager::setFont(getConfigString("hidden_ftype", ""));
    const Font& font = FontManager::getCurrentFont();
    // The base size is a divisor below, so zero must stop here; the composite part has already
    // been drawn.
    if (font.getName().empty() || font.getBaseSize() == 0.0)
        return true;
    const HiddenSet* set = namedCurrentSet();
    if (set == nullptr)
        return true;
    // A configured size of 20 with a base size of 30 gives 20 / 30 * 1.5 = 1.0.
    const double size = getConfigFloat("hidden_font", 0.0f) / font.getBaseSize() * 1.5;
    const RGBQUAD plain(getConfigString("hidden_fcolor", ""));
    const RGBQUAD alternate(getConfigString("hidden_afcolor", ""));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const HiddenItem* named = itemOnLine(i);
        if (named == nullptr)
            continue;
        const HiddenItem& item = *named;
        const VT_Rect& box = lines_[i];
        const int x0 = static_cast<int>(box.x);
        const int y0 = static_cast<int>(box.y);
        std::string text = item.wname_;
        // With 3 objects activated and 1 found the label ends in " (2)"; with one left it has no
        // number.
        const std::size_t left = item.activatedCount() - item.foundCount();
        if (item.activatedCount() > 1 && left > 1)
            text += " (" + std::to_string(left) + ")";

        // The pen is a copy of the box corner because printText moves it; the distance penX
        // travels is the text's width.
        int penX = x0;
        int penY = y0;
        printText(penX, penY, text, size, 0, 0, 0, true, true, true);
        int width = penX - x0;
        float factor = 1.0f;
        // A box of 120 and a text of 160 give a factor of 0.75. The text is then measured again at
        // the new size, so that centring uses its real width.
        if (box.w < width && width > 0 && set->compactNames_) {
            factor = static_cast<float>(box.w) / static_cast<float>(width);
            penX = x0;
            penY = y0;
            printText(penX, penY, text, size * factor, 0, 0, 0, true, true, true);
            width = penX - x0;
        }
        // For a box at 100 with width 200 and a text of 80 this gives 100 + 100 - 40 = 160. A text
        // wider than its box starts left of it and overhangs both sides equally.
        int x = static_cast<int>(x0 + box.w / 2 - width / 2.0);
        int y = y0;
        const RGBQUAD& colour = item.colorAlternate_ ? alternate : plain;
        printText(x, y, text, size * factor, static_cast<int>(colour.r_), static_cast<int>(colour.g_),
                  static_cast<int>(colour.b_), false, true, true);
    }
    return true;
}

bool Hidden::clearChildren()
{
    // The sets go before the composite's children, so no entry still points to an object that goes
    // with them.
    repo_.clear();
    lines_.clear();
    currSet_.clear();
    return CompositeObject::clearChildren();
}

template <class Archive>
void Hidden::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Saving and loading share this order, so moving or renaming a field changes the archive
    // format.
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("currSet_", currSet_);
    ar& make_nvp("repo_", repo_);
    ar& make_nvp("lines_", lines_);
    if constexpr (Archive::is_loading::value) {
        // draw casts x and y to int, and C++ leaves that conversion undefined for values outside
        // int's range, so bad boxes are caught here. The label names the field, as in "hidden":
        // lines_[0].x.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string line = "\"" + getName() + "\": lines_[" + std::to_string(i) + "].";
            LINE_BOX.check(lines_[i].x, line + "x");
            LINE_BOX.check(lines_[i].y, line + "y");
            LINE_BOX.check(lines_[i].w, line + "w");
            LINE_BOX.check(lines_[i].h, line + "h");
        }
        // An empty text from damage() means the set is sound. Every set is checked, current or
        // not, before the current one is filled below.
        for (const auto& [name, set] : repo_)
            if (const std::string damage = set.damage(); !damage.empty())
                throw SnapshotError("damaged archive: the hidden-object set \"" + name + "\" " + damage);
        // A list stored with a blank line while things waited below names them as it opens.
        if (HiddenSet* set = namedCurrentSet())
            set->fillBlankLines(lines_.size());
    }
}

} // namespace vantor

// The body of serialize is visible only in this source file, so its instantiations have to be made
// here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Hidden)
