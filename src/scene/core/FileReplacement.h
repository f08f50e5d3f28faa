#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vantor {

// Writes a file of the per-user folder whole or not at all: `write` fills a temporary file
// beside the path (its name with ".tmp"), which is renamed over the path only once it is
// complete. A program killed while writing, a full disk or an unwritable folder leave any
// earlier file as it was. On failure `failure` says why in words (a throw from `write`
// gives its text), the temporary file this call wrote is removed and false is returned;
// whatever else holds the temporary name (a folder, say) is left as it was.
bool replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& failure);

// The same with the file's whole content at hand.
bool replaceFileContent(const std::string& path, std::string_view content, std::string& failure);

} // namespace vantor
