#pragma once

#include <exception>
#include <string>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/nvp.hpp>

#include "platform/win32/Process.h"
#include "scene/object/Logger.h"

namespace vantor::snapshot {

// The snapshot and core-file readers' and writers' progress lines: debug severity, no
// function, no source path, line 0.
inline LogRecord progress()
{
    return LogRecord(std::string(), LOG_DEBUG, std::string(), std::string(), 0);
}

// Reads one item of a checked file. A failure here comes after the running state was
// replaced in part, so there is nothing to go back to: "Exception " and the text (plus
// `suffix`) are logged and the process ends with exit code 42.
template <class Item>
void readItem(boost::archive::binary_iarchive& archive, const char* name, Item& item, const char* suffix = "")
{
    try {
        archive >> boost::serialization::make_nvp(name, item);
    } catch (const std::exception& e) {
        progress() << "Exception " << e.what() << suffix << logEnd;
        platform::exitProcess(42);
    }
}

// Writes one item; a failure is logged with `prefix` and the text and passed on, so the
// writer gives up the whole file and keeps the previous one.
template <class Item>
void writeItem(boost::archive::binary_oarchive& archive, const char* name, const Item& item,
               const char* prefix = "Exception ")
{
    try {
        archive << boost::serialization::make_nvp(name, item);
    } catch (const std::exception& e) {
        progress() << prefix << e.what() << logEnd;
        throw;
    }
}

} // namespace vantor::snapshot
