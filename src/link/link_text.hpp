#pragma once

#include <string>
#include <vector>

#include "link/card_file.hpp"
#include "link/serial_port.hpp"
#include "link/transfer.hpp"
#include "program/language.hpp"

namespace tesmara::link {

// What sending, receiving and writing card files tell the operator.
enum class LinkText {
    PortOpen,         // {0} the port, {1} the reason
    PortNotSerial,    // {0} the port
    PortSettings,     // {0} the port, {1} the settings, {2} the reason
    SettingsKept,     // the reason when the driver kept other values
    PortVanished,     // {0} the port, {1} the bytes moved
    PortError,        // {0} the port, {1} the bytes moved, {2} the reason
    ReadFailed,       // {0} the file, {1} the block
    BlockTooLong,     // {0} the file, {1} the block, {2} the longest
    NotSevenBit,      // {0} the file, {1} the block
    ResumeBeyondEnd,  // {0} the file, {1} its blocks, {2} the block asked for
    NothingArrived,   // {0} the port, {1} the seconds waited
    CutOff,           // {0} the port, {1} the bytes that arrived
    TooLarge,         // {0} the port, {1} the limit in bytes
    Cancelled,        // {0} the last block, {1} the bytes
    Sent,             // {0} the blocks, {1} the bytes, {2} the port
    Received,         // {0} the blocks, {1} the bytes, {2} the port, {3} the file
    CheckErrors,      // {0} the file
    CardNoNumber,     // {0} the file
    CardWideNumber,   // {0} the file, {1} the number, {2} the family
    CardNotAscii,     // {0} the file, {1} the line, {2} the family
    CardLineTooLong,  // {0} the file, {1} the line, {2} the longest
    CardTooLarge,     // {0} the file, {1} its bytes, {2} the memory's bytes
    CardWritten,      // {0} the file written
    TakesOneOf,       // {0} the values
    TakesCount,       // {0} the least, {1} the most
    NeedsPort,
    NeedsOutput,
    NeedsFolder,
    Sending,         // {0} the block, {1} the bytes: progress
    RestartUnknown,  // {0} the file, {1} the block that computes or jumps, {2} the restart
    RestartHeader,   // {0} the restart's block, {1} the header's blocks
    PortQuiet,       // {0} the port, {1} the settings, {2} the seconds listened
    PortHeard,       // {0} the port, {1} the settings, {2} the bytes, {3} the seconds
    NotSaved,        // {0} the port, {1} the file, {2} the reason
};

constexpr int kLinkTextCount = static_cast<int>(LinkText::NotSaved) + 1;

std::string_view linkTemplate(LinkText text, Language language);
std::string linkText(LinkText text, Language language, const std::vector<std::string>& args = {});

// Why a port could not be opened or set up.
std::string portFailureText(const PortFailure& failure, const LinkSettings& settings,
                            Language language);

// What a transfer was asked to do, for its messages.
struct TransferAsked {
    std::string file;             // the program sent, or the file received into
    std::uint64_t fromBlock = 1;  // where a send started
    ReceiveLimits limits;
};

// Why a transfer through `settings.port` did not end as it should: a failure
// or a cancel.
std::string transferText(const TransferResult& result, const LinkSettings& settings,
                         const TransferAsked& asked, Language language);

std::string cardRefusalText(const CardRefusal& refusal, const CardFamily& family,
                            const std::string& file, Language language);

}  // namespace tesmara::link
