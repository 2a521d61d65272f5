#pragma once

#ifdef _WIN32

#include <filesystem>

namespace tesmara {

// Whether `folder` belongs to this user: its owner is the user, or the owner
// the system gives the user's new files (the Administrators group in an
// elevated run). A folder whose owner cannot be read (FAT, some network
// drives) keeps no owner to check and counts as this user's.
bool ownedByThisUser(const std::filesystem::path& folder);

}  // namespace tesmara

#endif
