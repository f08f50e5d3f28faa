#pragma once

#include <string>

#include "scene/base/InstalledView.h"
#include "scene/base/UserDataFolder.h"

namespace vantor {

// Where the log file is opened, as the layer that owns the player's folder says: the
// profile manager installs its view when the program starts, and comes up itself as the log
// opens. Without one the log is "work.log" in the player's data folder all the same.
class LogLocation : public InstalledView<LogLocation> {
public:
    virtual ~LogLocation() = default;

    virtual std::string logFilePath() const { return UserDataFolder::find() + "/work.log"; }
};

} // namespace vantor
