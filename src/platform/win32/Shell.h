#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::platform {

// Opening a link with the desktop's default program. The link goes to "xdg-open" as its
// one argument, started without a shell, so no character of a link can change what runs;
// and only web links are handed over at all.

// Whether the text is a web link: "http://" or "https://" (the scheme in any letter case)
// followed by at least one character.
bool isWebLink(std::string_view link);

// The program and arguments that open a link: "xdg-open" and the link.
std::vector<std::string> openUrlCommand(const std::string& link);

// Starts a program from its argument list (argv[0] looked up in PATH) without a shell and
// without waiting for it; true when the program started.
using ProgramStarter = std::function<bool(const std::vector<std::string>& argv)>;

// The real starter: a detached process (so it outlives no wait of ours and leaves no
// zombie) that runs execvp; false when forking or executing failed.
bool startDetachedProgram(const std::vector<std::string>& argv);

// Replaces the starter that openUrl uses (tests record the command instead of opening a
// browser); an empty starter brings back startDetachedProgram.
void setProgramStarter(ProgramStarter starter);

// Opens a web link with the desktop's default program. False, starting nothing, for text
// that is not a web link; false too when the opener could not be started.
bool openUrl(const std::string& link);

} // namespace vantor::platform
