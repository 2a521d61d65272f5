/*
 * Holds every operator message in English and Chinese and picks the one that fits a failure. Each
 * kRows entry pairs a LinkText with two templates whose {n} places take arguments in the order the
 * enum's comments give, and linkText fills them. portFailureText, transferText and cardRefusalText
 * map a problem value to a row and gather its arguments from the failure, the settings and what
 * was asked, with counts written as decimal text.
 */
#include "link/link_text.hpp"

#include "files/system_reasons.hpp"
#include "link/framing.hpp"

namespace tesmara::link {

namespace {

// The rows follow the enum's order. The static_assert below, by its message, requires one row per
// text indexed by it, so a new LinkText needs its row at the same place.
constexpr TextRow<LinkText> kRows[] = {
    {LinkText::PortOpen, "cannot open the port {0}: {1}", "无法打开串口 {0}：{1}"},
    {LinkText::PortNotSerial, "{0} is not a serial port", "{0} 不是串口"},
    {LinkText::PortSettings, "the port {0} does not take the settings {1}: {2}",
     "串口 {0} 不接受设置 {1}：{2}"},
    {LinkText::SettingsKept, "its driver keeps other values", "它的驱动保留了别的值"},
    {LinkText::PortVanished,
     "the port {0} is gone (cable pulled, adapter removed or the other end closed) after {1} "
     "bytes; the transfer did not complete",
     "串口 {0} 已断开（电缆被拔出、转换器被移除或对端已关闭），已传送 {1} 字节，传送没有完成"},
    {LinkText::PortError, "error on the port {0} after {1} bytes: {2}",
     "串口 {0} 在传送 {1} 字节后出错：{2}"},
    {LinkText::ReadFailed, "cannot read {0} on after block {1}", "读取 {0} 时在第 {1} 段出错"},
    {LinkText::BlockTooLong, "{0}: block {1} is longer than {2} characters",
     "{0}：第 {1} 段超过 {2} 个字符"},
    {LinkText::NotSevenBit,
     "{0}: block {1} has characters other than ASCII, which a line of 7 data bits cannot carry; "
     "strip the comments or set 8 data bits",
     "{0}：第 {1} 段含有非 ASCII 字符，7 位数据位的线路无法传送；请去掉注释或设为 8 位数据位"},
    {LinkText::ResumeBeyondEnd, "{0} has {1} blocks; there is no block {2} to resume at",
     "{0} 只有 {1} 段，没有可以从其继续的第 {2} 段"},
    {LinkText::NothingArrived,
     "nothing arrived from {0} in {1} s; start the punch (output) on the control first",
     "{1} 秒内没有从 {0} 收到任何内容；请先在机床上开始输出程序"},
    {LinkText::CutOff,
     "the program from {0} stopped after {1} bytes without its closing %; nothing saved",
     "从 {0} 接收的程序在 {1} 字节后中断，没有结尾的 %，什么也没有保存"},
    {LinkText::TooLarge, "more than {1} bytes arrived from {0}; nothing saved",
     "从 {0} 收到的内容超过 {1} 字节，什么也没有保存"},
    {LinkText::Cancelled, "cancelled after block {0} ({1} bytes)",
     "已取消：停在第 {0} 段之后（{1} 字节）"},
    {LinkText::Sent, "sent {0} blocks ({1} bytes) to {2}", "已发送 {0} 段（{1} 字节）到 {2}"},
    {LinkText::Received, "received {0} blocks ({1} bytes) from {2}, saved as {3}",
     "已从 {2} 接收 {0} 段（{1} 字节），保存为 {3}"},
    {LinkText::CheckErrors, "{0} has errors; nothing sent (--force sends it anyway)",
     "{0} 有错误，没有发送（用 --force 仍然发送）"},
    {LinkText::CardNoNumber, "{0}: the program has no O number to name its file by",
     "{0}：程序没有可用来命名文件的 O 号"},
    {LinkText::CardWideNumber, "{0}: O{1} has more digits than the file names of {2} take",
     "{0}：O{1} 的位数超过了 {2} 的文件名所能容纳的位数"},
    {LinkText::CardNotAscii,
     "{0}: line {1} has characters other than ASCII (a Chinese comment?); {2} shows only ASCII",
     "{0}：第 {1} 行含有非 ASCII 字符（中文注释？）；{2} 只能显示 ASCII"},
    {LinkText::CardLineTooLong, "{0}: line {1} is longer than {2} characters",
     "{0}：第 {1} 行超过 {2} 个字符"},
    {LinkText::CardTooLarge, "{0} takes {1} bytes on the card; the control's memory holds {2}",
     "{0} 在卡上占 {1} 字节；机床的内存只能容纳 {2} 字节"},
    {LinkText::CardWritten, "wrote {0}", "已写入 {0}"},
    {LinkText::TakesOneOf, "takes one of {0}", "只能是以下之一：{0}"},
    {LinkText::TakesCount, "takes a whole number from {0} to {1}", "需要 {0} 到 {1} 之间的整数"},
    {LinkText::NeedsPort, "name the serial port with --port DEVICE (e.g. /dev/ttyUSB0 or COM3)",
     "请用 --port DEVICE 给出串口（例如 /dev/ttyUSB0 或 COM3）"},
    {LinkText::NeedsOutput, "-o FILE names the file the received program is saved as",
     "请用 -o FILE 给出保存接收程序的文件"},
    {LinkText::NeedsFolder, "-o FOLDER names the folder on the stick or card",
     "请用 -o FOLDER 给出 U 盘或 CF 卡上的文件夹"},
    {LinkText::Sending, "block {0}, {1} bytes", "第 {0} 段，{1} 字节"},
    {LinkText::RestartUnknown,
     "{0}: block {1} computes or jumps, so the machine's state at block {2} is not known; set it "
     "by hand and resume without --restart-header",
     "{0}：第 {1} 段含有运算或跳转，无法得知第 {2} 段时机床的状态；请手动设定后不带 "
     "--restart-header 继续"},
    {LinkText::RestartHeader, "before block {0}, the restart header: {1}",
     "在第 {0} 段之前发送的重启程序头：{1}"},
    {LinkText::PortQuiet,
     "the port {0} opened and took {1}; nothing arrived in {2} s, as usual while the control "
     "sends nothing",
     "串口 {0} 已打开，设置为 {1}；{2} 秒内没有收到数据（机床没有输出时这是正常的）"},
    {LinkText::PortHeard,
     "the port {0} opened and took {1}; {2} bytes arrived in {3} s: the other end is sending",
     "串口 {0} 已打开，设置为 {1}；{3} 秒内收到 {2} 字节：对端正在发送"},
    {LinkText::NotSaved, "the program received from {0} could not be saved as {1}: {2}",
     "从 {0} 接收的程序无法保存为 {1}：{2}"},
};

static_assert(rowsIndexedByKey(kRows, kLinkTextCount), "one row per text, indexed by it");

// Writes counts as plain decimal text, as the templates show them.
std::string number(std::uint64_t n) {
    return std::to_string(n);
}

}  // namespace

// Looks the row up by text and gives the template in the asked language, with its places still
// unfilled.
std::string_view linkTemplate(LinkText text, Language language) {
    return textOf(kRows, text, language);
}

// The args fill the template's {n} places in order; rows with no places, such as NeedsPort, are
// called with none.
std::string linkText(LinkText text, Language language, const std::vector<std::string>& args) {
    return fillTemplate(linkTemplate(text, language), args);
}

std::string portFailureText(const PortFailure& failure, const LinkSettings& settings,
                            Language language) {
    const std::string& port = settings.port;
    switch (failure.problem) {
        // The reason text comes from the error number the failure carries.
        case PortProblem::Open:
            return linkText(LinkText::PortOpen, language,
                            {port, systemReason(failure.error, language)});
        case PortProblem::NotSerial:
            return linkText(LinkText::PortNotSerial, language, {port});
        case PortProblem::Settings:
            // An error of zero means the driver took the call but kept other values, so
            // SettingsKept's text is given as the reason.
            return linkText(LinkText::PortSettings, language,
                            {port, lineSummary(settings),
                             failure.error ? systemReason(failure.error, language)
                                           : linkText(LinkText::SettingsKept, language)});
        // Vanished, like the PortError below, passes "0" as the bytes moved.
        case PortProblem::Vanished:
            return linkText(LinkText::PortVanished, language, {port, "0"});
        // Io, and any value outside the enum, leave the switch and are worded as PortError.
        case PortProblem::Io:
            break;
    }
    return linkText(LinkText::PortError, language,
                    {port, "0", systemReason(failure.error, language)});
}

std::string transferText(const TransferResult& result, const LinkSettings& settings,
                         const TransferAsked& asked, Language language) {
    // Every count in these messages comes from the progress the transfer reached.
    const TransferProgress& p = result.progress;
    const std::string& file = asked.file;
    // A cancel is reported before the problem is looked at, with the last block and the bytes
    // reached.
    if (result.outcome == Outcome::Cancelled) {
        return linkText(LinkText::Cancelled, language, {number(p.block), number(p.bytes)});
    }
    switch (result.problem) {
        case TransferProblem::Port:
            // A vanished port gets its own text. Any other port failure is PortError, with an
            // empty reason when no port failure was recorded.
            if (result.port && result.port->problem == PortProblem::Vanished) {
                return linkText(LinkText::PortVanished, language, {settings.port, number(p.bytes)});
            }
            return linkText(LinkText::PortError, language,
                            {settings.port, number(p.bytes),
                             result.port ? systemReason(result.port->error, language) : ""});
        // ReadFailed reports the block reached when the file stopped reading.
        case TransferProblem::ReadFailed:
            return linkText(LinkText::ReadFailed, language, {file, number(p.block)});
        // BlockTooLong names the block and the same limit LineReader enforces.
        case TransferProblem::BlockTooLong:
            return linkText(LinkText::BlockTooLong, language,
                            {file, number(p.block), number(kMaxBlockLength)});
        case TransferProblem::NotSevenBit:
            return linkText(LinkText::NotSevenBit, language, {file, number(p.block)});
        // Here p.block is the program's block count, set against the block the send was asked to
        // start from.
        case TransferProblem::ResumeBeyondEnd:
            return linkText(LinkText::ResumeBeyondEnd, language,
                            {file, number(p.block), number(asked.fromBlock)});
        case TransferProblem::NothingArrived:
            // The wait is given in whole seconds, rounded down: a firstByteMs of 2500 shows as 2.
            return linkText(LinkText::NothingArrived, language,
                            {settings.port,
                             number(static_cast<std::uint64_t>(asked.limits.firstByteMs / 1000))});
        // CutOff gives the bytes that arrived before the stream stopped without its closing %.
        case TransferProblem::CutOff:
            return linkText(LinkText::CutOff, language, {settings.port, number(p.bytes)});
        case TransferProblem::TooLarge:
            // The message gives the limit, not the bytes that arrived.
            return linkText(LinkText::TooLarge, language,
                            {settings.port, number(asked.limits.maxBytes)});
        // None has no message, so an empty string comes back.
        case TransferProblem::None:
            break;
    }
    return {};
}

std::string cardRefusalText(const CardRefusal& refusal, const CardFamily& family,
                            const std::string& file, Language language) {
    const std::string name(family.name);
    switch (refusal.problem) {
        case CardProblem::NoNumber:
            // NoNumber needs only the file; the other card texts add the number, the line or the
            // family.
            return linkText(LinkText::CardNoNumber, language, {file});
        case CardProblem::WideNumber:
            return linkText(LinkText::CardWideNumber, language,
                            {file, number(refusal.number), name});
        case CardProblem::NotAscii:
            return linkText(LinkText::CardNotAscii, language, {file, number(refusal.line), name});
        // The line limit is the same kMaxBlockLength a serial send uses, so it reads 4096.
        case CardProblem::TooLong:
            return linkText(LinkText::CardLineTooLong, language,
                            {file, number(refusal.line), number(kMaxBlockLength)});
        // TooLarge leaves the switch and is worded at the end, with the program's size and the
        // memory it had to fit.
        case CardProblem::TooLarge:
            break;
    }
    return linkText(LinkText::CardTooLarge, language,
                    {file, number(refusal.size), number(refusal.memory)});
}

}  // namespace tesmara::link
