/*
 * Keeps a table of splines by name and hands them out either as copies or as pointers into the
 * table. Entries enter through add and leave through remove, and serialize carries the whole table
 * to or from an archive.
 */
#include "scene/math/SplineManager.h"

#include "scene/base/Exception.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/math/SplineManager";
constexpr std::uint64_t CODE_UNKNOWN_SPLINE = 818;

} // namespace

SplineManager& SplineManager::instance()
{
    static SplineManager manager;
    return manager;
}

SplineManager::~SplineManager() = default;

bool SplineManager::add(const std::string& name, const CMSpline& spline)
{
    return splines_.emplace(name, spline).second;
}

CMSpline SplineManager::get(const std::string& name) const
{
    const auto found = splines_.find(name);
    if (found == splines_.end())
        throw Exception(FILE_CONST, "vantor::SplineManager::get", __LINE__, CODE_UNKNOWN_SPLINE);
    return found->second;
}

const CMSpline* SplineManager::find(const std::string& name) const
{
    const auto found = splines_.find(name);
    // The pointer leads into the map. Adding or removing other names leaves it good, but removing
    // this name or assigning over the manager ends it.
    return found == splines_.end() ? nullptr : &found->second;
}

bool SplineManager::remove(const std::string& name)
{
    return splines_.erase(name) > 0;
}

template <class Archive>
void SplineManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("splines_", splines_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::SplineManager)
