#include "scene/text/Journal.h"

#include <stdexcept>

#include "scene/gui/Cursor.h"

namespace vantor {

Journal::Journal() = default;

Journal::Journal(const std::string& name)
{
    name_ = name;
    type_ = OT_JOURNAL;
    setFlags(FLAG_ENABLED | FLAG_SENSITIVE);
}

bool Journal::hasCurrentPage() const
{
    return currPage_ >= 0 && static_cast<std::size_t>(currPage_) < activePages_.size();
}

bool Journal::clearChildren()
{
    buttonForth_.clear();
    buttonBack_.clear();
    buttonUp_.clear();
    buttonDown_.clear();
    scrollPercentVer_ = 0.0f;
    scrollPercentHor_ = 0.0f;
    for (JournalPage* page : pages_) {
        if (page == nullptr)
            continue;
        // The cursor keeps plain pointers to what lies under the pointer.
        Cursor::forget(page);
        delete page;
    }
    pages_.clear();
    zones_.clear();
    currPage_ = 0;
    activePages_.clear();
    return Scene::clearChildren();
}

void Journal::checkActivePages() const
{
    for (const std::int32_t index : activePages_)
        if (index < 0 || static_cast<std::size_t>(index) >= pages_.size())
            throw std::runtime_error("journal \"" + name_ + "\": active page " + std::to_string(index) +
                                     " is not one of its " + std::to_string(pages_.size()) + " pages");
}

} // namespace vantor
