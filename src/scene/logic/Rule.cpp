#include "scene/logic/Rule.h"

#include <utility>

namespace vantor {

Rule::Rule(std::string source, ObjectEvent type, std::int32_t typeMod, std::string dst)
    : source_(std::move(source)), type_(type), typeMod_(typeMod), dst_(std::move(dst))
{
}

void Rule::addAction(Action action)
{
    actions_.push_back(std::move(action));
}

} // namespace vantor
