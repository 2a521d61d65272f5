/*
 * Names each run's private temporary folder after its process, and at start removes the folders
 * this user's earlier runs left behind. processOfName reads a folder name back into a process
 * number, with 0 for the older unnumbered form. removeFoldersOfEndedRuns decides from processRuns,
 * or from the folder's age, whether that run has ended. It deletes only folders that ownFolder and
 * onlySettingsCopies accept.
 */
#include "files/run_folders.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/number_read.hpp"

#ifdef _WIN32
#include <windows.h>

#include "files/folder_owner.hpp"
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tesmara {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStart = "tesmara-";
constexpr std::size_t kRandomLength = 6;  // the template's XXXXXX
// An earlier run's folder says nothing of its process: one untouched this
// long is no running program's.
constexpr auto kEarlierRunAge = std::chrono::hours(24);

unsigned long thisProcess() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

bool processRuns(unsigned long id) {
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        // Any failure to open other than ERROR_INVALID_PARAMETER, such as access denied, counts as
        // a live process, so its folder is kept.
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
#else
    // Signal 0 only checks. EPERM means the process exists but may not be signalled by this user.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

bool randomPart(std::string_view text) {
    // Exactly six ASCII letters or digits.
    return text.size() == kRandomLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// The process a run folder's name gives; 0 for an earlier run's name;
// nothing for any other name.
std::optional<unsigned long> processOfName(std::string_view name) {
    if (!name.starts_with(kStart)) {
        return std::nullopt;
    }
    name.remove_prefix(kStart.size());
    if (randomPart(name)) {
        return 0;
    }
    // Example: "tesmara-4242-a1B2c3" gives 4242 and "tesmara-a1B2c3" gives 0. "tesmara-0-a1B2c3"
    // gives nothing, because id 0 is excluded.
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !randomPart(name.substr(dash + 1))) {
        return std::nullopt;
    }
    const auto id = wholeNumber<unsigned long>(name.substr(0, dash));
    return id && *id > 0 ? id : std::nullopt;
}

// A folder of this user's, itself no link.
bool ownFolder(const fs::path& folder) {
#ifdef _WIN32
    std::error_code ec;
    return fs::symlink_status(folder, ec).type() == fs::file_type::directory &&
           ownedByThisUser(folder);
#else
    struct stat info {};
    // lstat is used so that a link to a folder is not taken for a folder.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
#endif
}

// Nothing but plain files named as our settings copies ("settings-3.ini").
bool onlySettingsCopies(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
        if (ec) {
            return false;
        }
        const std::string name = it->path().filename().string();
        std::string_view number = name;
        const bool named = number.starts_with("settings-") && number.ends_with(".ini") &&
                           wholeNumber<unsigned>(number.substr(9, number.size() - 13));
        if (!named || it->symlink_status(ec).type() != fs::file_type::regular) {
            return false;
        }
    }
    // An iteration error either ends the loop with ec set or returns inside it. Either way the
    // result is false and the folder is kept.
    return !ec;
}

}  // namespace

std::string runFolderTemplate() {
    return std::string(kStart) + std::to_string(thisProcess()) + "-XXXXXX";
}

void removeFoldersOfEndedRuns(const fs::path& temporary) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    // A listing that fails just ends the sweep. Nothing here reports errors.
    for (fs::directory_iterator it(temporary, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path folder = it->path();
        const auto process = processOfName(folder.filename().string());
        // Skips unrelated names, this process's own folder, and anything that is not a real folder
        // of this user.
        if (!process || *process == thisProcess() || !ownFolder(folder)) {
            continue;
        }
        std::error_code age;
        // last_write_time is read only for the unnumbered form. Its error, kept in age, blocks
        // removal, since the age would then mean nothing.
        const bool ended = *process != 0 ? !processRuns(*process)
                                         : now - fs::last_write_time(folder, age) > kEarlierRunAge;
        if (ended && !age && onlySettingsCopies(folder)) {
            // A removal error is left in age and ignored.
            fs::remove_all(folder, age);
        }
    }
}

}  // namespace tesmara
