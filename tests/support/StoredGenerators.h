#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantor::test {

// In a snapshot's archive bytes, the generators of the effect `name` whose stored maximum is
// `maxCount`, in the order they are stored, said to run `counts[i]` effects: a generator stores
// its effect's name (its length first), then the count of effects running, then its maximum.
// The number of generators changed.
inline std::size_t setStoredRunning(std::string& archive, const std::string& name, std::int32_t maxCount,
                                    const std::vector<std::int32_t>& counts)
{
    const std::uint64_t length = name.size();
    std::size_t changed = 0;
    for (std::size_t at = archive.find(name); at != std::string::npos && changed < counts.size();
         at = archive.find(name, at + 1)) {
        std::uint64_t stored = 0;
        std::int32_t storedMax = 0;
        if (at < sizeof stored || at + name.size() + 2 * sizeof storedMax > archive.size())
            continue;
        std::memcpy(&stored, archive.data() + at - sizeof stored, sizeof stored);
        std::memcpy(&storedMax, archive.data() + at + name.size() + sizeof storedMax, sizeof storedMax);
        if (stored != length || storedMax != maxCount)
            continue;
        std::memcpy(archive.data() + at + name.size(), &counts[changed], sizeof(std::int32_t));
        ++changed;
    }
    return changed;
}

} // namespace vantor::test
