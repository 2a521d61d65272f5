#pragma once

#include <filesystem>
#include <string>

namespace tesmara {

// A run's private folder in the system's temporary folder, as a template
// for QTemporaryDir and the like: "tesmara-<process id>-XXXXXX", so that a
// later start knows whether its run has ended.
std::string runFolderTemplate();

// Removes from `temporary` the private folders that runs of this user left
// when they were killed: named by runFolderTemplate after a process that no
// longer runs, or by the earlier "tesmara-XXXXXX" and untouched for a day;
// only folders of this user that hold nothing but our settings copies.
void removeFoldersOfEndedRuns(const std::filesystem::path& temporary);

}  // namespace tesmara
