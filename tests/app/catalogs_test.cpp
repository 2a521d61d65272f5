// The app's texts in two languages: the system's reasons, file refusals and
// the problems of hole files, the workspace's messages.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/import_problem_text.hpp"
#include "files/file_write.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "workspace/workspace_messages.hpp"

namespace tesmara {
namespace {

// A translated condition whose Chinese text equalled the English one would mean the table fell
// back to the system's text.
TEST(SystemReasons, EveryTranslatedConditionReadsInChinese) {
    for (const std::errc c : translatedConditions()) {
        const std::error_code error = std::make_error_code(c);
        const std::string chinese = systemReason(error, Language::Chinese);
        EXPECT_FALSE(chinese.empty()) << error.message();
        EXPECT_NE(chinese, systemReason(error, Language::English)) << chinese;
    }
}

TEST(SystemReasons, TheOperatorsCommonReasonsAsTheSystemGivesThem) {
    struct Case {
        int error;
        const char* chinese;
    };
    const Case cases[] = {
        {EACCES, "没有权限"},
        {ENOSPC, "磁盘空间已满"},
        {ENOENT, "文件或文件夹不存在"},
        {EROFS, "磁盘是只读的"},
        {EISDIR, "这是一个文件夹，不是文件"},
        {ENAMETOOLONG, "文件名或路径太长"},
        {ELOOP, "符号链接层数太多（可能是循环链接）"},
    };
    // Each case checks the exact Chinese wording for one errno value the operator is likely to
    // see.
    for (const Case& c : cases) {
        // errno values arrive in both categories: from the C library and from std::filesystem.
        EXPECT_EQ(
            systemReason(std::error_code(c.error, std::generic_category()), Language::Chinese),
            c.chinese);
#ifndef _WIN32
        // On Windows, system_category holds the platform's own error numbers, not errno values, so
        // this check runs only elsewhere.
        EXPECT_EQ(systemReason(std::error_code(c.error, std::system_category()), Language::Chinese),
                  c.chinese);
#endif
        // English is the system's own text, as tesmara-cli has always said it.
        const std::error_code error(c.error, std::generic_category());
        EXPECT_EQ(systemReason(error, Language::English), errorText(error));
    }
}

// protocol_error is taken to be absent from the table, so even the Chinese text is the system's
// own.
TEST(SystemReasons, AReasonTheTableLacksIsTheSystemsOwn) {
    const std::error_code odd = std::make_error_code(std::errc::protocol_error);
    EXPECT_EQ(systemReason(odd, Language::Chinese), errorText(odd));
}

TEST(SystemReasons, EveryRefusalHasBothLanguages) {
    // The loop assumes ReadOnly and ForeignFile are the first and last refusals with no gaps
    // between them.
    for (int i = static_cast<int>(FileRefusal::ReadOnly);
         i <= static_cast<int>(FileRefusal::ForeignFile); ++i) {
        const FileFailure failure{static_cast<FileRefusal>(i), {}};
        EXPECT_FALSE(failureReason(failure, Language::English).empty()) << i;
        EXPECT_FALSE(failureReason(failure, Language::Chinese).empty()) << i;
    }
}

TEST(SystemReasons, AFailedWriteIsToldInChinese) {
    // The parent folder is not expected to exist, so the atomic write must fail with a
    // missing-file reason.
    const auto missing = std::filesystem::temp_directory_path() / "tesmara-no-such-folder" / "a.NC";
    const std::optional<FileFailure> failure = writeFileAtomically(missing, "%\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failureReason(*failure, Language::Chinese), "文件或文件夹不存在");
}

TEST(ImportProblemTexts, EveryErrorHasBothLanguagesWithTheDetail) {
    // Assumes OutOfRange is the last ImportError; both languages must either both carry the detail
    // placeholder or both lack it.
    for (int i = 0; i <= static_cast<int>(ImportError::OutOfRange); ++i) {
        const auto error = static_cast<ImportError>(i);
        const std::string_view english = importProblemTemplate(error, Language::English);
        const std::string_view chinese = importProblemTemplate(error, Language::Chinese);
        EXPECT_FALSE(english.empty() || chinese.empty()) << i;
        EXPECT_EQ(english.find("{0}") == std::string_view::npos,
                  chinese.find("{0}") == std::string_view::npos)
            << chinese;
    }
    const ImportProblem typed{3, ImportError::NotANumber, "深"};
    EXPECT_EQ(importProblemReason(typed, Language::Chinese), "“深”不是数字");
    const ImportProblem unreadable{
        0, ImportError::FileUnreadable, {}, std::make_error_code(std::errc::permission_denied)};
    EXPECT_EQ(importProblemReason(unreadable, Language::Chinese), "无法读取：没有权限");
}

// Catches a row whose text is missing, whose placeholders disagree with its argument count, or
// that was left untranslated.
TEST(WorkspaceMessages, EveryMessageHasBothLanguagesWithItsArguments) {
    for (int i = 0; i < kWorkspaceMessageCount; ++i) {
        const auto message = static_cast<WorkspaceMessage>(i);
        const int args = workspaceMessageArgCount(message);
        for (const Language language : {Language::English, Language::Chinese}) {
            const std::string_view text = workspaceMessageTemplate(message, language);
            EXPECT_FALSE(text.empty()) << i;
            EXPECT_TRUE(placeholdersMatch(text, args)) << text;
        }
        EXPECT_NE(workspaceMessageTemplate(message, Language::English),
                  workspaceMessageTemplate(message, Language::Chinese))
            << i;
    }
}

// Without a language argument the text is Chinese, with its full-width colon; the English call
// below uses an ASCII colon and space.
TEST(WorkspaceMessages, TheOperatorReadsTheFileAndTheReason) {
    EXPECT_EQ(workspaceText(WorkspaceMessage::CannotAppend, {"/w/临时.NC", "没有权限"}),
              "无法追加到 /w/临时.NC：没有权限");
    EXPECT_EQ(workspaceText(WorkspaceMessage::SubprogramNumberTaken, {"/w/临时子程序.NC", "20"}),
              "工作区（/w/临时子程序.NC）中已有另一个程序 O20，同一个汇出文件不能两次定义它，"
              "所以本次没有加入工作区。请另选“子程序号”。");
    EXPECT_EQ(workspaceText(WorkspaceMessage::CannotAppend, {"/w/a.NC", "Permission denied"},
                            Language::English),
              "cannot append to /w/a.NC: Permission denied");
}

}  // namespace
}  // namespace tesmara
