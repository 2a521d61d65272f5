#include "base/file_read.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Another build's tests may run at the same time.
        m_dir = fs::temp_directory_path() /
                ("tesmara-file-read-" + std::to_string(std::random_device()()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

// Bytes of every value, longer than one piece of the stream's reading.
std::string someBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 % 256);
    }
    return bytes;
}

TEST_F(FileRead, FileIsReadWholeOrRefusedWithTheReason) {
    const std::string bytes = someBytes(200000);
    const fs::path file = m_dir / "孔.csv";
    std::ofstream(file, std::ios::binary) << bytes;
    std::string read = "left over";
    EXPECT_EQ(readWholeFile(file, read), std::nullopt);
    EXPECT_EQ(read, bytes);

    const auto tooLarge = readWholeFile(file, read, {false, bytes.size() - 1});
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->kind, FileReadError::TooLarge);
    EXPECT_EQ(readWholeFile(file, read, {true, bytes.size()}), std::nullopt);

    const auto folder = readWholeFile(m_dir, read);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->kind, FileReadError::NotPlainFile);
    EXPECT_EQ(folder->error, std::errc::is_a_directory);

    const auto missing = readWholeFile(m_dir / "none", read);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, FileReadError::Unreadable);
    EXPECT_EQ(missing->error, std::errc::no_such_file_or_directory);
}

#ifndef _WIN32
// A FIFO has no size to refuse it by: its bytes are counted as they come.
TEST_F(FileRead, PipeIsReadToItsEndOrRefused) {
    const fs::path pipe = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string read;
    const auto plainOnly = readWholeFile(pipe, read, {true});
    ASSERT_TRUE(plainOnly) << "never opened, so no wait for a writer";
    EXPECT_EQ(plainOnly->kind, FileReadError::NotPlainFile);

    const std::string bytes = someBytes(300000);
    for (const std::uintmax_t largest : {bytes.size(), bytes.size() - 1}) {
        std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
        const auto failure = readWholeFile(pipe, read, {false, largest});
        writer.join();
        if (largest == bytes.size()) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(read, bytes);
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->kind, FileReadError::TooLarge);
        }
    }
}

// A device never ends: refused before a byte is read, whatever the caller
// takes. A line longer than the caller takes is named by its number.
TEST_F(FileRead, DevicesAndLongLinesAreRefused) {
    std::string read;
    for (const bool plainOnly : {true, false}) {
        const auto device = readWholeFile("/dev/zero", read, {plainOnly});
        ASSERT_TRUE(device);
        EXPECT_EQ(device->kind, FileReadError::NotPlainFile);
    }
    const fs::path file = m_dir / "lines";
    std::ofstream(file, std::ios::binary) << "short\r\n" << std::string(10, 'x') << "\r\nend";
    EXPECT_EQ(readWholeFile(file, read, {true, 100, 10}), std::nullopt);
    const auto tooLong = readWholeFile(file, read, {true, 100, 9});
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->kind, FileReadError::LineTooLong);
    EXPECT_EQ(tooLong->line, 2u);
    EXPECT_EQ(firstLongLine("ab\nabc", 2), 2u);
    EXPECT_EQ(firstLongLine("", 0), 0u);
}
#endif

}  // namespace
}  // namespace tesmara
