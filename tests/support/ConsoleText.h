#pragma once

#include <string>
#include <vector>

#include "scene/base/TextHelpers.h"
#include "scene/logic/Console.h"

namespace vantor::test {

// The developer console's output lines as narrow text, oldest first.
inline std::vector<std::string> consoleText()
{
    std::vector<std::string> lines;
    for (const std::u16string& line : consoleLines())
        lines.push_back(toNarrow(line));
    return lines;
}

} // namespace vantor::test
