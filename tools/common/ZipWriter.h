#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <zlib.h>

namespace vantor::tools {

// Builds a ZIP archive in memory with every entry stored uncompressed: the game's packs
// made by the sample builder and the small packs the tests make. Folders need no entries
// of their own: a name such as "sub/a.txt" implies "sub".
class ZipWriter {
public:
    void add(std::string name, std::string_view content)
    {
        Entry entry{std::move(name), checksum(content), static_cast<std::uint32_t>(content.size()),
                    static_cast<std::uint32_t>(data_.size())};
        putLocalHeader(data_, entry);
        data_.append(content);
        entries_.push_back(std::move(entry));
    }

    // The finished archive: the entries, the central directory and the end record.
    std::string bytes() const
    {
        std::string archive = data_;
        const auto directoryStart = static_cast<std::uint32_t>(archive.size());
        for (const Entry& entry : entries_)
            putCentralHeader(archive, entry);
        const auto directorySize = static_cast<std::uint32_t>(archive.size()) - directoryStart;
        const auto count = static_cast<std::uint16_t>(entries_.size());
        put32(archive, 0x06054b50);
        put16(archive, 0); // this disk
        put16(archive, 0); // disk holding the central directory
        put16(archive, count);
        put16(archive, count);
        put32(archive, directorySize);
        put32(archive, directoryStart);
        put16(archive, 0); // comment length
        return archive;
    }

    // False when the file could not be written whole.
    bool writeTo(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes();
        out.close();
        return static_cast<bool>(out);
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        std::uint32_t crc;
        std::uint32_t size;
        std::uint32_t headerOffset;
    };

    static constexpr std::uint16_t VERSION = 10; // 1.0: stored entries only
    static constexpr std::uint16_t DOS_DATE = (0 << 9) | (1 << 5) | 1; // 1980-01-01, the earliest

    static std::uint32_t checksum(std::string_view content)
    {
        const auto* bytes = reinterpret_cast<const Bytef*>(content.data());
        return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(content.size())));
    }

    static void put16(std::string& out, std::uint16_t value)
    {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>(value >> 8));
    }

    static void put32(std::string& out, std::uint32_t value)
    {
        put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
        put16(out, static_cast<std::uint16_t>(value >> 16));
    }

    // The fields that the local header and the central directory share, from the method
    // to the extra-field length.
    static void putCommonFields(std::string& out, const Entry& entry)
    {
        put16(out, 0); // flags
        put16(out, 0); // method: stored
        put16(out, 0); // time
        put16(out, DOS_DATE);
        put32(out, entry.crc);
        put32(out, entry.size); // compressed size: the same when stored
        put32(out, entry.size);
        put16(out, static_cast<std::uint16_t>(entry.name.size()));
        put16(out, 0); // extra-field length
    }

    static void putLocalHeader(std::string& out, const Entry& entry)
    {
        put32(out, 0x04034b50);
        put16(out, VERSION); // needed to extract
        putCommonFields(out, entry);
        out += entry.name;
    }

    static void putCentralHeader(std::string& out, const Entry& entry)
    {
        put32(out, 0x02014b50);
        put16(out, VERSION); // made by (MS-DOS attributes: no symbolic links)
        put16(out, VERSION); // needed to extract
        putCommonFields(out, entry);
        put16(out, 0); // comment length
        put16(out, 0); // disk number
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, entry.headerOffset);
        out += entry.name;
    }

    std::string data_;
    std::vector<Entry> entries_;
};

} // namespace vantor::tools
