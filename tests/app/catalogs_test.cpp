// The app's texts in two languages: the system's reasons, file refusals and
// the problems of hole files.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/file_write.hpp"
#include "app/import_problem_text.hpp"
#include "app/system_reasons.hpp"
#include "app/system_text.hpp"

namespace tesmara {
namespace {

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
    for (const Case& c : cases) {
        // errno values arrive in both categories: from the C library and from std::filesystem.
        EXPECT_EQ(
            systemReason(std::error_code(c.error, std::generic_category()), Language::Chinese),
            c.chinese);
#ifndef _WIN32
        EXPECT_EQ(systemReason(std::error_code(c.error, std::system_category()), Language::Chinese),
                  c.chinese);
#endif
        // English is the system's own text, as tesmara-cli has always said it.
        const std::error_code error(c.error, std::generic_category());
        EXPECT_EQ(systemReason(error, Language::English), errorText(error));
    }
}

TEST(SystemReasons, AReasonTheTableLacksIsTheSystemsOwn) {
    const std::error_code odd = std::make_error_code(std::errc::protocol_error);
    EXPECT_EQ(systemReason(odd, Language::Chinese), errorText(odd));
}

TEST(SystemReasons, EveryRefusalHasBothLanguages) {
    for (int i = static_cast<int>(FileRefusal::ReadOnly); i <= static_cast<int>(FileRefusal::InUse);
         ++i) {
        const FileFailure failure{static_cast<FileRefusal>(i), {}};
        EXPECT_FALSE(failureReason(failure, Language::English).empty()) << i;
        EXPECT_FALSE(failureReason(failure, Language::Chinese).empty()) << i;
    }
}

TEST(SystemReasons, AFailedWriteIsToldInChinese) {
    const auto missing = std::filesystem::temp_directory_path() / "tesmara-no-such-folder" / "a.NC";
    const std::optional<FileFailure> failure = writeFileAtomically(missing, "%\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failureReason(*failure, Language::Chinese), "文件或文件夹不存在");
}

TEST(ImportProblemTexts, EveryErrorHasBothLanguagesWithTheDetail) {
    for (int i = 0; i <= static_cast<int>(ImportError::BadPatternValue); ++i) {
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

}  // namespace
}  // namespace tesmara
