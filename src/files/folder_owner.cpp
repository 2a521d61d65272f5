/*
 * Tells, on Windows, whether a folder's owner is the current process's user or the default owner
 * that the process token gives new objects. ownedByThisUser reads the owner from the folder's
 * security descriptor. isThisUser then opens the process token and compares that owner with both
 * token records, which tokenRecord fetches by first asking for their size.
 */
#ifdef _WIN32

#include "files/folder_owner.hpp"

// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

#include <vector>

namespace tesmara {

namespace {

// The token's TokenUser or TokenOwner record, or nothing.
std::vector<unsigned char> tokenRecord(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    DWORD size = 0;
    // This call only asks for the size, so it is expected to fail. A size still 0 afterwards means
    // the query itself failed.
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> record(size);
    if (size == 0 || !GetTokenInformation(token, kind, record.data(), size, &size)) {
        record.clear();
    }
    return record;
}

bool isThisUser(PSID owner) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    const std::vector<unsigned char> user = tokenRecord(token, TokenUser);
    const std::vector<unsigned char> usual = tokenRecord(token, TokenOwner);
    CloseHandle(token);
    const auto* userRecord = reinterpret_cast<const TOKEN_USER*>(user.data());
    const auto* ownerRecord = reinterpret_cast<const TOKEN_OWNER*>(usual.data());
    // Each record is read only after its vector is checked non-empty, since an empty vector's
    // data() holds no record.
    return (!user.empty() && EqualSid(owner, userRecord->User.Sid)) ||
           (!usual.empty() && EqualSid(owner, ownerRecord->Owner));
}

}  // namespace

bool ownedByThisUser(const std::filesystem::path& folder) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        // The read failed before descriptor was set, so there is nothing to free on this path.
        return true;
    }
    // owner points into descriptor, so the comparison must happen before LocalFree releases it.
    const bool mine = owner == nullptr || isThisUser(owner);
    LocalFree(descriptor);
    return mine;
}

}  // namespace tesmara

#endif
