/*
 * Turns file errors into text for the operator. systemReason looks an error code up in a table of
 * standard conditions worded in Chinese. On Windows it first maps native error numbers onto those
 * conditions. Anything unmatched, and all English, falls back to errorText. failureReason uses a
 * second table with one row per FileRefusal, whose templates take the refused path, owner and
 * folder as {0}, {1} and {2}.
 */
#include "files/system_reasons.hpp"

#include "files/system_text.hpp"

namespace tesmara {

namespace {

// One Chinese wording for one portable error condition.
struct Reason {
    std::errc condition;
    std::string_view chinese;
};

// The first matching row wins. Each condition appears only once.
constexpr Reason kReasons[] = {
    {std::errc::permission_denied, "没有权限"},
    {std::errc::operation_not_permitted, "不允许这样操作"},
    {std::errc::no_space_on_device, "磁盘空间已满"},
    {std::errc::no_such_file_or_directory, "文件或文件夹不存在"},
    {std::errc::not_a_directory, "路径中有一部分不是文件夹"},
    {std::errc::read_only_file_system, "磁盘是只读的"},
    {std::errc::is_a_directory, "这是一个文件夹，不是文件"},
    {std::errc::text_file_busy, "文件正在使用中"},
    {std::errc::device_or_resource_busy, "文件或设备正在使用中"},
    {std::errc::too_many_links, "链接太多"},
    {std::errc::too_many_symbolic_link_levels, "符号链接层数太多（可能是循环链接）"},
    {std::errc::filename_too_long, "文件名或路径太长"},
    {std::errc::file_exists, "文件已经存在"},
    {std::errc::io_error, "读写磁盘时出错"},
    {std::errc::too_many_files_open, "打开的文件太多"},
    {std::errc::too_many_files_open_in_system, "系统打开的文件太多"},
    {std::errc::file_too_large, "文件太大"},
    {std::errc::invalid_argument, "文件名或参数无效"},
    {std::errc::no_such_device, "设备不存在"},
    {std::errc::no_such_device_or_address, "设备不存在或无法访问"},
    {std::errc::cross_device_link, "不能跨磁盘移动文件"},
    {std::errc::directory_not_empty, "文件夹不是空的"},
    {std::errc::not_enough_memory, "内存不足"},
    {std::errc::interrupted, "操作被中断"},
    {std::errc::resource_unavailable_try_again, "资源暂时不可用，请再试一次"},
};

// The None row stays empty, because failureReason words a None refusal through systemReason
// instead.
constexpr TextRow<FileRefusal> kRefusals[] = {
    {FileRefusal::None, "", ""},
    {FileRefusal::ReadOnly, "the file is read-only", "文件是只读的，不能替换"},
    {FileRefusal::Folder, "it is a folder, not a file", "这是一个文件夹，不是文件"},
    {FileRefusal::Device, "it is a device, not a file", "这是一个设备，不是文件"},
    {FileRefusal::Fifo, "it is a named pipe (FIFO), not a file",
     "这是一个命名管道（FIFO），不是文件"},
    {FileRefusal::Socket, "it is a socket, not a file", "这是一个套接字，不是文件"},
    {FileRefusal::NotRegular, "it is not a regular file", "这不是普通文件"},
    {FileRefusal::BrokenLink, "it is a symbolic link to a file that does not exist",
     "这是一个符号链接，它指向的文件不存在"},
    {FileRefusal::InUse, "another program has the file open", "文件正被另一个程序打开"},
    {FileRefusal::ForeignLink,
     "the symbolic link {0} belongs to user {1} and lies in the folder {2}, which others than "
     "you and the superuser may write; it is not followed",
     "符号链接 {0} 属于其他用户 {1}，所在文件夹 {2} 除你和超级用户以外还有别人能写入，不会跟随它"},
    {FileRefusal::SharedFolder,
     "the folder {2} is not safe (it belongs to user {1}, or others may write in it): nothing "
     "in it is read or written",
     "文件夹 {2} 不安全（属于用户 {1}，或其他用户可以写入）：不读也不写其中的文件"},
    {FileRefusal::ForeignFile, "the file {0} belongs to user {1}: it is neither read nor written",
     "文件 {0} 属于其他用户 {1}：不读也不写它"},
};

// Fails the build unless the table has one row per refusal up to ForeignFile, in the enum's order.
// A new refusal therefore needs its row here, in place.
static_assert(rowsIndexedByKey(kRefusals, static_cast<std::size_t>(FileRefusal::ForeignFile) + 1),
              "one row per refusal, indexed by it");

#ifdef _WIN32
// Windows' own error numbers for the same conditions, where its library does
// not map them.
struct WindowsReason {
    int code;
    std::errc condition;
};

// Several native codes share one condition. findReason turns each into that condition and looks it
// up again.
constexpr WindowsReason kWindowsReasons[] = {
    {2, std::errc::no_such_file_or_directory},         // ERROR_FILE_NOT_FOUND
    {3, std::errc::no_such_file_or_directory},         // ERROR_PATH_NOT_FOUND
    {5, std::errc::permission_denied},                 // ERROR_ACCESS_DENIED
    {19, std::errc::read_only_file_system},            // ERROR_WRITE_PROTECT
    {32, std::errc::text_file_busy},                   // ERROR_SHARING_VIOLATION
    {33, std::errc::text_file_busy},                   // ERROR_LOCK_VIOLATION
    {39, std::errc::no_space_on_device},               // ERROR_HANDLE_DISK_FULL
    {80, std::errc::file_exists},                      // ERROR_FILE_EXISTS
    {112, std::errc::no_space_on_device},              // ERROR_DISK_FULL
    {123, std::errc::invalid_argument},                // ERROR_INVALID_NAME
    {183, std::errc::file_exists},                     // ERROR_ALREADY_EXISTS
    {206, std::errc::filename_too_long},               // ERROR_FILENAME_EXCED_RANGE
    {1224, std::errc::text_file_busy},                 // ERROR_USER_MAPPED_FILE
    {1921, std::errc::too_many_symbolic_link_levels},  // ERROR_CANT_RESOLVE_FILENAME
};
#endif

const Reason* findReason(const std::error_code& error) {
    for (const Reason& r : kReasons) {
        // Comparing an error_code with an errc goes through the code's category, so a system code
        // equivalent to the condition also finds its row.
        if (error == r.condition) {
            return &r;
        }
    }
#ifdef _WIN32
    // Only native system_category codes reach the Windows table, and only after the portable match
    // failed.
    if (error.category() == std::system_category()) {
        for (const WindowsReason& w : kWindowsReasons) {
            if (error.value() == w.code) {
                // This recursion ends at once: the generic code skips the Windows branch, and
                // every condition listed here has a row in kReasons.
                return findReason(std::make_error_code(w.condition));
            }
        }
    }
#endif
    return nullptr;
}

}  // namespace

std::string systemReason(const std::error_code& error, Language language) {
    if (language == Language::Chinese) {
        if (const Reason* r = findReason(error)) {
            return std::string(r->chinese);
        }
    }
    // English always comes from errorText, never from the table.
    return errorText(error);
}

std::vector<std::errc> translatedConditions() {
    std::vector<std::errc> out;
    for (const Reason& r : kReasons) {
        out.push_back(r.condition);
    }
    return out;
}

std::string failureReason(const FileFailure& failure, Language language) {
    if (failure.refusal == FileRefusal::None) {
        return systemReason(failure.error, language);
    }
    const RefusedPlace& place = failure.place;
    // All three place fields are passed, whatever the refusal; each template uses only the
    // placeholders it names.
    const std::string args[] = {shownText(place.path), shownText(place.owner),
                                shownText(place.folder)};
    return fillTemplate(textOf(kRefusals, failure.refusal, language), args);
}

}  // namespace tesmara
