// Every writer of the program, run by an ordinary user and pointed at a link
// that a second user planted in a folder both may write: the first user's
// file keeps its bytes, and the message names the link, its owner and the
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "app/app_state.hpp"
#include "app/session.hpp"
#include "cli/cli_run.hpp"
#include "file_bytes.hpp"
#include "files/path_walk.hpp"
#include "operations/catalog.hpp"
#include "unprivileged.hpp"
#include "workspace/workspace.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own folder under the temp directory. "victim" and "workspace"
// belong to the ordinary user kNobody. "shared" is left with mode 0777 so both users may create
// entries there. p.nc is the program that the reading writers take as input.
class WritersLinkTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps two runs at once from sharing a folder, and remove_all
        // clears whatever a run that never reached TearDown left behind.
        m_folder = fs::temp_directory_path() / ("tesmara-writers-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "victim");
        fs::create_directories(m_folder / "shared");
        fs::create_directories(m_folder / "workspace");
        ::chmod(m_folder.c_str(), 0755);
        ::chmod((m_folder / "shared").c_str(), 0777);
        // A short G-code program (rapid, feed plunge, one cut along X, retract, M30) for the
        // expand, plot, sheet and simulate writers to read.
        std::ofstream(m_folder / "p.nc") << "G0 X0 Y0 Z5\nG1 Z-1 F100\nX10\nG0 Z5\nM30\n";
        // Only these two folders are handed to kNobody; "shared" stays the superuser's, so a link
        // planted there is owned by neither folder's owner.
        for (const char* mine : {"victim", "workspace"}) {
            ::chown((m_folder / mine).c_str(), kNobody, kNogroup);
        }
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The ordinary user's file that every planted link points at; it must still hold "precious"
    // after each writer runs.
    fs::path canary() const { return m_folder / "victim" / "canary.txt"; }

    fs::path m_folder;
};

TEST_F(WritersLinkTest, NoWriterFollowsAnotherUsersLink) {
    // Planting a link as kOtherUser and writing as kNobody both need switching user ids, which
    // only the superuser may do, so any other user skips.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can act as two other users";
    }
    using Writer = std::function<std::string(const std::string& out)>;
    const std::string program = (m_folder / "p.nc").string();
    // Runs the command line in process and returns its error text only on kFailure, so an empty
    // string means the writer reported no refusal.
    const auto cli = [](std::vector<std::string_view> args) {
        const CliRun r = runCli(args);
        return r.status == cli::kFailure ? r.err : std::string();
    };
    const Workspace workspace(m_folder / "workspace");
    // Each row gives a trace name, the link's file name inside "shared", and a call that writes to
    // the given path and returns its refusal message, or "" when it wrote.
    const struct {
        const char* name;
        const char* link;
        Writer write;
    } writers[] = {
        {"generate -o", "flange.NC",
         [&](const std::string& out) {
             return cli({"generate", "face", "toolNumber=1", "-o", out, "--lang", "en"});
         }},
        {"expand -o", "flange.NC",
         [&](const std::string& out) {
             return cli({"expand", program, "-o", out});
         }},
        {"plot -o", "flange.svg",
         [&](const std::string& out) {
             return cli({"plot", program, "-o", out});
         }},
        {"sheet -o", "flange.pdf",
         [&](const std::string& out) {
             return cli({"sheet", program, "-o", out});
         }},
        {"simulate -o", "flange.stl",
         [&](const std::string& out) {
             return cli({"simulate", program, "--cell", "1", "-o", out});
         }},
        {"出程序", "flange.NC",
         [&](const std::string& out) {
             AppState state{workspace};
             const std::vector<std::string> errors =
                 saveProgram(state, *findOperation("face"), out, {});
             // Only the first of the errors saveProgram returns is used as the message.
             return errors.empty() ? std::string() : errors.front();
         }},
        {"出程序, before the question", "flange.NC",
         [&](const std::string& out) { return outputRefusal(out).value_or(""); }},
        {"汇出", "flange.NC",
         [&](const std::string& out) {
             AppState state{workspace};
             return writeExport(state, out).value_or("");
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        // The canary is rewritten and given back to kNobody on each round, so every writer is
        // judged against intact bytes of its own.
        std::ofstream(canary()) << "precious";
        ::chown(canary().c_str(), kNobody, kNogroup);
        const fs::path link = m_folder / "shared" / writer.link;
        // Several rows use flange.NC, so the previous round's link is removed before the new one
        // is planted.
        fs::remove(link);
        // The symlink call runs as kOtherUser so the link's owner is that user; its return value,
        // 0 on success, must come back as the status.
        ASSERT_EQ(runAs(kOtherUser, kOtherGroup,
                        [&](std::string&) { return ::symlink(canary().c_str(), link.c_str()); })
                      .status,
                  0);
        // The child exits 1 when the writer gave no message, meaning it wrote through the link,
        // and 0 when it refused; the message travels back in run.message.
        const ChildRun run = runUnprivileged([&](std::string& message) {
            message = writer.write(link.string());
            return message.empty() ? 1 : 0;
        });
        EXPECT_EQ(run.status, 0) << "written through the link";
        EXPECT_EQ(readBytes(canary()), "precious");
        // The refusal must name the link's full path, the link owner's user name and the folder
        // holding the link.
        for (const std::string& named :
             {link.string(), userName(kOtherUser), (m_folder / "shared").string()}) {
            EXPECT_NE(run.message.find(named), std::string::npos) << run.message;
        }
    }
}

}  // namespace
}  // namespace tesmara
