#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ClipWriter.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "vfs/PhysFS.h"

namespace vantor::test {

// A private folder mounted at "/video" in the virtual file system, where a test writes the
// clips it plays. Starts the virtual file system when nothing else has.
class VideoFolder {
public:
    VideoFolder()
    {
        if (!PhysFS::isInit()) {
            PhysFS::init(nullptr, false);
            ownsFileSystem_ = true;
        }
        PhysFS::mount(dir_.path().string(), "/video", true);
    }
    ~VideoFolder()
    {
        if (ownsFileSystem_)
            PhysFS::deinit();
        else if (PhysFS::isInit())
            PhysFS::removeFromSearchPath(dir_.path().string());
    }
    VideoFolder(const VideoFolder&) = delete;
    VideoFolder& operator=(const VideoFolder&) = delete;

    // Writes the clip as "/video/" + name and gives that path.
    std::string write(const std::string& name, const tools::ClipPlan& plan) const
    {
        return writeBytes(name, tools::writeClip(plan));
    }
    std::string writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        writeWholeFile(dir_.file(name), std::string(bytes.begin(), bytes.end()));
        return "/video/" + name;
    }

private:
    TempDir dir_;
    bool ownsFileSystem_ = false;
};

// One colour per frame, from the table in turn.
inline tools::ClipPlan solidFrames(std::vector<tools::Rgba> colours, int width = 32, int height = 32)
{
    tools::ClipPlan plan;
    plan.width = width;
    plan.height = height;
    plan.frameCount = static_cast<int>(colours.size());
    plan.paint = [colours](int index, tools::Image& picture) {
        picture.fill(0, 0, picture.width, picture.height, colours[static_cast<std::size_t>(index)]);
    };
    return plan;
}

} // namespace vantor::test
