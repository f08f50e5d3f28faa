#pragma once

#include <filesystem>
#include <utility>

// A save that cannot be written, made on purpose for the tests that play what the game tells
// the player then.
namespace vantor {

// The data folder read-only while it lives. Permissions do not stop root, who may run the
// tests, so an empty folder also takes the name of the save's temporary file: the save fails
// in the same way for every user, every time, since a failed save removes only a temporary
// file of its own.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(std::filesystem::path folder, const std::filesystem::path& file)
        : folder_(std::move(folder)), obstacle_(file.string() + ".tmp")
    {
        std::filesystem::create_directory(obstacle_);
        std::filesystem::permissions(folder_,
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                         | std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }
    ~ReadOnlyFolder()
    {
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        std::filesystem::remove(obstacle_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // The folder at the temporary name is still there.
    bool obstacleStays() const { return std::filesystem::is_directory(obstacle_); }

private:
    std::filesystem::path folder_;
    std::filesystem::path obstacle_;
};

} // namespace vantor
