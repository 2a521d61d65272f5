#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <span>
#include <string>

#include "link/link_settings.hpp"
#include "link/serial_port.hpp"

namespace tesmara::link {

enum class Outcome { Done, Cancelled, Failed };

// Why a transfer failed, besides the port's own failure.
enum class TransferProblem {
    None,
    Port,             // see `port`
    ReadFailed,       // the program file could not be read on
    BlockTooLong,     // block `block` is longer than kMaxBlockLength
    NotSevenBit,      // block `block` has characters a 7-bit line cannot carry
    ResumeBeyondEnd,  // the program has fewer blocks than the one to resume at
    NothingArrived,   // no byte within the wait
    CutOff,           // the program stopped before its closing `%`
    TooLarge,         // more than the receive limit arrived
};

// How far a transfer is: bytes on the line and the program's blocks.
struct TransferProgress {
    std::uint64_t bytes = 0;
    std::uint64_t block = 0;  // the last block sent or received, counted from 1
};

struct TransferResult {
    Outcome outcome = Outcome::Done;
    TransferProblem problem = TransferProblem::None;
    std::optional<PortFailure> port;
    TransferProgress progress;
};

using ProgressReport = std::function<void(const TransferProgress&)>;

// Sends the program read from `program` block by block, framed as the
// settings say, from block `fromBlock` on (1: all of it), at the pace the
// control's flow control allows: only a small buffer is ever held, so a
// program of any size can be drip-fed. `cancel` is looked at while the line
// is held, so a cancel is never stuck behind an XOFF. `header` goes before
// the first block sent: a restart's modal state.
TransferResult sendProgram(SerialPort& port, std::istream& program, const LinkSettings& settings,
                           std::uint64_t fromBlock, const ProgressReport& progress,
                           const std::atomic<bool>& cancel,
                           std::span<const std::string> header = {});

// What sendProgram puts on the line for all of `program`: its bytes with
// the framing, and its blocks; the progress bar's whole.
TransferProgress framedSize(std::istream& program, const LinkSettings& settings);

struct ReceiveLimits {
    int firstByteMs = 60000;  // how long to wait for the control's punch
    int idleMs = 5000;        // a pause this long ends the program
    std::size_t maxBytes = 64u << 20;
};

struct Received {
    TransferResult result;
    std::string program;  // `%`, the blocks with LF, `%`: only when Done
};

// Receives what the control punches: the leader's feed is skipped, the
// program runs from `%` to the closing `%` (or, with no `%` in the settings,
// to a pause). A program cut off is a failure and gives nothing.
Received receiveProgram(SerialPort& port, const LinkSettings& settings, const ReceiveLimits& limits,
                        const ProgressReport& progress, const std::atomic<bool>& cancel);

}  // namespace tesmara::link
