/*
 * Both default serializeBody overloads, writing and reading, end in one shared helper that reports
 * to stderr and exits the process with code 42.
 */
#include "scene/object/PhysicalView.h"

#include <cstdint>
#include <iostream>

#include "platform/win32/Process.h"

namespace vantor {

namespace {

constexpr std::uint64_t EXIT_FATAL = 42;

[[noreturn]] void noPhysics()
{
    std::cerr << "CRITICAL ERROR: a drawable's physics body is stored without the physics" << std::endl;
    platform::exitProcess(EXIT_FATAL);
}

} // namespace

void PhysicalView::serializeBody(boost::archive::binary_oarchive& /*ar*/, Physical*& /*body*/) const
{
    noPhysics();
}

// Never returns, so loading cannot continue with a body pointer that was not read.
void PhysicalView::serializeBody(SnapshotIArchive& /*ar*/, Physical*& /*body*/) const
{
    noPhysics();
}

} // namespace vantor
