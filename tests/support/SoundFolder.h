#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/SampleSounds.h"
#include "support/TempDir.h"
#include "vfs/PhysFS.h"

namespace vantor::test {

// A private folder mounted as the root of the virtual file system, where a test writes the
// samples ("/sounds/...") and sound definition files ("/textual/...") the engine reads back.
// Starts and stops the virtual file system.
class SoundFolder {
public:
    SoundFolder()
    {
        std::filesystem::create_directories(dir_.path() / "sounds");
        std::filesystem::create_directories(dir_.path() / "textual");
        PhysFS::init(nullptr, false);
        PhysFS::mount(dir_.path().string(), "/", true);
    }
    ~SoundFolder() { PhysFS::deinit(); }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    // A sample under "/sounds/": a WAV file of the samples (16-bit mono at the mixer's rate).
    void writeSample(const std::string& name, const std::vector<short>& samples) const
    {
        writeFile("sounds/" + name, tools::encodeWav(samples, RATE));
    }
    // Any file, by its path below the root.
    void writeFile(const std::string& path, const std::string& content) const
    {
        writeWholeFile(dir_.file(path), content);
    }

    std::string root() const { return dir_.path().string(); }

    static constexpr int RATE = 22050;

    // A steady square wave of the amplitude, `ms` long: every sample is +/- amplitude, so
    // the mix's loudest sample and its summed level say exactly what was mixed.
    static std::vector<short> tone(int ms, short amplitude = 8000)
    {
        std::vector<short> samples(static_cast<std::size_t>(RATE) * static_cast<std::size_t>(ms) / 1000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (i / 25) % 2 == 0 ? amplitude : static_cast<short>(-amplitude);
        return samples;
    }

private:
    TempDir dir_;
};

} // namespace vantor::test
