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
#endif

}  // namespace
}  // namespace tesmara
