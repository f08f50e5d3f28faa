#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

namespace vantor {

// One entry of the player's to-do list.
struct Task {
    static constexpr std::int32_t STATUS_INACTIVE = 0;
    static constexpr std::int32_t STATUS_ACTIVE = 1;
    static constexpr std::int32_t STATUS_COMPLETED = 2;

    Task() = default;
    Task(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

    bool isActive() const { return status_ == STATUS_ACTIVE; }
    std::string getText() const { return text_; }

    std::int32_t status_ = STATUS_INACTIVE;
    std::string name_; // the key scripts use; unique in the list
    std::string text_; // what the player reads

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// The player's to-do list, game data stored in "core.dat". "core.dat" is read into a
// copy that is then assigned to the live manager, so the manager copies its list.
class TaskManager {
public:
    // The one manager, built on first use and destroyed at exit.
    static TaskManager& instance();

    TaskManager() = default;
    TaskManager(const TaskManager&) = default;
    TaskManager& operator=(const TaskManager&) = default;

    // Appends a task not yet given (status 0). A name already in the list throws the
    // engine's Exception (code 1068, logged as it is built) and leaves the list as it was.
    void create(const std::string& name, const std::string& text);

    // The first task of that name becomes active (1) or completed (2), whatever it was;
    // the last call wins. An unknown name throws the engine's Exception (code 812, logged
    // as it is built) and changes nothing.
    void activateTask(const std::string& name);
    void completeTask(const std::string& name);

    // Copies of the active tasks among the entries [first, first + count), the window cut
    // at the end of the list. A first at or past the end (or below 0) starts at 0; a
    // negative count reaches to the end.
    std::vector<Task> getActiveTasks(int first, int count) const;

    // Adds the tasks of a text file, one "name<TAB>text" per line (a run of tabs separates
    // like one); lines of any other number of fields are skipped. Each byte is one
    // character. A file that does not open changes nothing; a repeated name throws from
    // create and ends the load with the tasks read before it kept. The game itself never
    // calls it: its tasks come with "core.dat".
    void load(const std::string& path);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::vector<Task> tasks_; // in the order of creation

private:
    // The first task of that name gets the status; function names the caller in the
    // exception of an unknown name.
    void setTaskStatus(const std::string& name, std::int32_t status, const char* function, int line);
};

} // namespace vantor
