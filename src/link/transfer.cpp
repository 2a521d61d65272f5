/*
 * Moves programs over a SerialPort in both directions. sendProgram reads the program line by line,
 * frames each block and skips those before the resume point. It hands the leader, restart header,
 * blocks and trailer to a Sender, which batches them into writes and works out from the bytes
 * written which block has fully left. framedSize walks a program the same way to give the progress
 * total. receiveProgram polls the port in short waits, strips feed and flow-control bytes, splits
 * lines into blocks, and ends on the closing `%`, a pause, a limit or a cancel.
 */
#include "link/transfer.hpp"

#include <array>
#include <chrono>
#include <deque>
#include <utility>

#include "link/framing.hpp"

namespace tesmara::link {

namespace {

// How long one wait on the line lasts before a cancel is looked at.
constexpr int kWaitMs = 100;

TransferResult failed(TransferProblem problem, const TransferProgress& progress) {
    return {Outcome::Failed, problem, std::nullopt, progress};
}

// Gathers framed blocks into writes of about kBatch bytes, so that a long
// program does not cost a system call per block; the system holds what is
// queued while the control says XOFF. Tells which block went out last.
class Sender {
public:
    // The report and the cancel flag are held by reference and must outlive the Sender.
    Sender(SerialPort& port, const ProgressReport& progress, const std::atomic<bool>& cancel)
        : port_(port), progress_(progress), cancel_(cancel) {}

    // Queues the bytes of `block` (0: framing, no block) and writes once
    // enough are queued; a result when the transfer ends here.
    std::optional<TransferResult> add(std::string_view bytes, std::uint64_t block) {
        pending_ += bytes;
        if (block > 0) {
            // Records the running byte offset at which this block ends; the block counts as sent
            // once done_.bytes reaches that offset.
            ends_.emplace_back(done_.bytes + pending_.size(), block);
        }
        return pending_.size() >= kBatch ? flush() : std::nullopt;
    }

    // Writes all that is queued.
    std::optional<TransferResult> flush() {
        std::string_view rest = pending_;
        while (!rest.empty()) {
            // Cancel is checked before every write, and each write waits at most kWaitMs, so a
            // cancel is seen within about that time even while the line is held.
            if (cancel_.load()) {
                port_.discard();
                return TransferResult{Outcome::Cancelled, TransferProblem::None, std::nullopt,
                                      done_};
            }
            const PortResult r = port_.write(rest, kWaitMs);
            rest.remove_prefix(r.count);
            done_.bytes += r.count;
            // Example: 2 bytes of framing, then block 1 of 4 bytes, give an end at 6. A write of 5
            // bytes leaves block at 0, and the next byte makes it 1.
            while (!ends_.empty() && ends_.front().first <= done_.bytes) {
                done_.block = ends_.front().second;
                ends_.pop_front();
            }
            // Bytes written before the failure are counted first, so the result shows how far the
            // line got.
            if (r.failure) {
                return TransferResult{Outcome::Failed, TransferProblem::Port, r.failure, done_};
            }
        }
        pending_.clear();
        // Progress is reported only after a whole batch is on the line, not after each write.
        if (progress_) {
            progress_(done_);
        }
        return std::nullopt;
    }

    const TransferProgress& done() const { return done_; }

private:
    static constexpr std::size_t kBatch = 1024;

    SerialPort& port_;
    const ProgressReport& progress_;
    const std::atomic<bool>& cancel_;
    std::string pending_;
    std::deque<std::pair<std::uint64_t, std::uint64_t>> ends_;  // byte count, block
    TransferProgress done_;
};

}  // namespace

TransferResult sendProgram(SerialPort& port, std::istream& program, const LinkSettings& settings,
                           std::uint64_t fromBlock, const ProgressReport& progress,
                           const std::atomic<bool>& cancel, std::span<const std::string> header) {
    const Framing framing(settings);
    Sender sender(port, progress, cancel);
    LineReader reader(program);
    std::uint64_t block = 0;
    bool started = false;
    std::string line;
    // A failure reports the number of the block where it happened, not the last block sent.
    const auto fail = [&](TransferProblem problem, std::uint64_t at) {
        TransferProgress p = sender.done();
        p.block = at;
        return failed(problem, p);
    };
    for (;;) {
        const LineReader::Next next = reader.next(line);
        if (next == LineReader::Next::End) {
            break;
        }
        if (next != LineReader::Next::Line) {
            return fail(next == LineReader::Next::TooLong ? TransferProblem::BlockTooLong
                                                          : TransferProblem::ReadFailed,
                        block + 1);
        }
        const std::optional<std::string> framed = framing.block(line);
        if (!framed) {
            continue;
        }
        ++block;
        // Blocks before the resume point are still counted but not sent, so the numbering matches
        // restartHeader's.
        if (block < fromBlock) {
            continue;
        }
        if (settings.dataBits == 7 && hasWideCharacters(*framed)) {
            return fail(TransferProblem::NotSevenBit, block);
        }
        // The leader goes out with the first block sent, so that a resume
        // beyond the end sends nothing at all.
        if (!started) {
            started = true;
            if (auto stop = sender.add(framing.leader(), 0)) {
                return *stop;
            }
            for (const std::string& restart : header) {
                if (auto stop = sender.add(framing.block(restart).value_or(""), 0)) {
                    return *stop;
                }
            }
        }
        if (auto stop = sender.add(*framed, block)) {
            return *stop;
        }
    }
    // With fromBlock 3 and a two-block program nothing was sent, and the failure reports block 2,
    // the program's last.
    if (!started && fromBlock > 1) {
        return fail(TransferProblem::ResumeBeyondEnd, block);
    }
    if (!started) {
        if (auto stop = sender.add(framing.leader(), 0)) {
            return *stop;
        }
    }
    if (auto stop = sender.add(framing.trailer(), 0)) {
        return *stop;
    }
    if (auto stop = sender.flush()) {
        return *stop;
    }
    return {Outcome::Done, TransferProblem::None, std::nullopt, sender.done()};
}

TransferProgress framedSize(std::istream& program, const LinkSettings& settings) {
    const Framing framing(settings);
    LineReader reader(program);
    TransferProgress size{framing.leader().size() + framing.trailer().size(), 0};
    std::string line;
    // Stops at the first line that is too long or unreadable, so the total then covers only what
    // comes before it; the restart header is not included.
    while (reader.next(line) == LineReader::Next::Line) {
        if (const std::optional<std::string> framed = framing.block(line)) {
            size.bytes += framed->size();
            ++size.block;
        }
    }
    return size;
}

Received receiveProgram(SerialPort& port, const LinkSettings& settings, const ReceiveLimits& limits,
                        const ProgressReport& progress, const std::atomic<bool>& cancel) {
    using Clock = std::chrono::steady_clock;
    Received out;
    TransferProgress& done = out.result.progress;
    // Without `%` framing the program starts with its first byte.
    bool inProgram = !settings.percent;
    // Set by the first byte that is not skipped as feed, noise included, and it switches the
    // timeout from firstByteMs to idleMs.
    bool any = false;
    std::string line;
    std::string body;
    // Time of the last read that returned bytes, skipped ones included, so a long leader of NULs
    // keeps NothingArrived from firing.
    auto last = Clock::now();
    std::array<char, 256> buffer{};
    const auto fail = [&](TransferProblem problem) {
        out.result.outcome = Outcome::Failed;
        out.result.problem = problem;
        body.clear();
        return out;
    };
    const auto endBlock = [&] {
        const std::string_view text(line);
        // Empty lines are dropped and not counted as blocks.
        if (!text.empty()) {
            body += text;
            body += '\n';
            ++done.block;
        }
        line.clear();
    };
    for (;;) {
        if (cancel.load()) {
            out.result.outcome = Outcome::Cancelled;
            return out;
        }
        const PortResult r = port.read(buffer, kWaitMs);
        if (r.failure) {
            out.result.port = r.failure;
            return fail(TransferProblem::Port);
        }
        const auto now = Clock::now();
        if (r.count == 0) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
            if (!any && waited >= limits.firstByteMs) {
                return fail(TransferProblem::NothingArrived);
            }
            if (any && waited >= limits.idleMs) {
                // Without `%` framing a pause is the normal end, and an unfinished last line is
                // kept; with `%` framing, a pause means the closing `%` never came.
                if (inProgram && !settings.percent) {
                    endBlock();
                    break;
                }
                return fail(TransferProblem::CutOff);
            }
            continue;
        }
        last = now;
        done.bytes += r.count;
        if (done.bytes > limits.maxBytes) {
            return fail(TransferProblem::TooLarge);
        }
        bool closed = false;
        for (std::size_t i = 0; i < r.count && !closed; ++i) {
            const char c = buffer[i];
            // The feed, tape's rub-outs and the line ends' CR carry nothing.
            if (c == '\0' || c == '\x7f' || c == '\r' || c == '\x11' || c == '\x13') {
                continue;
            }
            any = true;
            if (c == '%' && settings.percent) {
                if (inProgram) {
                    endBlock();
                    // Anything after the closing `%` in the same read is ignored.
                    closed = true;
                } else {
                    inProgram = true;
                }
            } else if (!inProgram) {
                continue;  // noise before the leader's `%`
            } else if (c == '\n') {
                endBlock();
            } else {
                line += c;
            }
        }
        if (progress) {
            progress(done);
        }
        if (closed) {
            break;
        }
    }
    // Example: receiving "%", LF, "G21", CR, LF, "M30", LF, "%" gives two blocks and the program
    // "%", LF, "G21", LF, "M30", LF, "%", LF.
    out.program = settings.percent ? "%\n" + body + "%\n" : body;
    return out;
}

}  // namespace tesmara::link
