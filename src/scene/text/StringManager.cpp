/*
 * Answers text lookups from one in-memory map, filled from tab-separated files or from an archive.
 * load adds to the map without clearing it, so the order of loads decides which text a repeated
 * key ends up with.
 */
#include "scene/text/StringManager.h"

#include <iostream>
#include <vector>

#include <boost/iostreams/stream.hpp>

#include "platform/win32/Process.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "vfs/PhysFS.h"

namespace vantor {

namespace {

constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;

} // namespace

StringManager& StringManager::instance()
{
    static StringManager manager;
    return manager;
}

std::string StringManager::getString(const std::string& key) const
{
    // find, not operator[], so asking for an unknown key adds no entry.
    const auto entry = strings_.find(key);
    if (entry != strings_.end())
        return entry->second;
    return emptyForMissing_ ? std::string() : key;
}

void StringManager::load(const std::string& name)
{
    const std::string path = "/textual/" + name;
    if (!PhysFS::exists(path)) {
        std::cout << "BAILING OUT: file not found \"" << path << "\"" << std::endl;
        platform::exitProcess(EXIT_FILE_NOT_FOUND);
    }
    boost::iostreams::stream<PhysFS::FileDevice> in(path, PhysFS::OM_READ);
    std::string line;
    // Lines end at a line feed only: a carriage return before it belongs to the value.
    while (std::getline(in, line)) {
        // The empty test comes first because front() needs at least one character.
        if (line.empty() || line.front() == ';')
            continue;
        const std::vector<std::string> parts = split(line, "\t");
        // A second tab inside the value makes three parts, so such a line is dropped whole.
        if (parts.size() == 2)
            strings_[parts[0]] = parts[1];
    }
}

template <class Archive>
void StringManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::make_nvp("strings_", strings_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::StringManager)
