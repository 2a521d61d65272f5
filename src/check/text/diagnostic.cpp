/*
 * Maps each diagnostic Code to its severity and to the id written in machine-readable output,
 * through one constant table that severityOf and codeId both index directly by the code's integer
 * value. The table's rows must therefore stand in the same order as the Code enum, with none
 * missing. The static_assert below checks this while compiling, so a code added to the enum
 * without its row, or with its row in another place, stops the build instead of returning another
 * code's data.
 */
#include "check/text/diagnostic.hpp"

#include "program/indexed_table.hpp"

namespace tesmara::check {

namespace {

// One row of the table: the code it describes, whether that code counts as a warning or an error,
// and its output id.
struct CodeInfo {
    Code code;
    Severity severity;
    std::string_view id;
};

// Row i belongs to the code whose value is i. Severity belongs to each code, not to its group in
// the enum: ArcRadiusNotPositive, among the later additions, is an Error. An id need not echo the
// enum name: BlockLimit is written "does-not-end".
constexpr CodeInfo kCodes[] = {
    {Code::Syntax, Severity::Error, "syntax"},
    {Code::DecimalComma, Severity::Error, "decimal-comma"},
    {Code::UnknownAddress, Severity::Error, "unknown-address"},
    {Code::RepeatedAddress, Severity::Error, "repeated-address"},
    {Code::ModalConflict, Severity::Error, "modal-conflict"},
    {Code::BracketsUnbalanced, Severity::Error, "brackets-unbalanced"},
    {Code::BracketsTooDeep, Severity::Error, "brackets-too-deep"},
    {Code::BadVariable, Severity::Error, "bad-variable"},
    {Code::LoopMismatch, Severity::Error, "loop-mismatch"},
    {Code::MissingLabel, Severity::Error, "missing-label"},
    {Code::MissingProgram, Severity::Error, "missing-program"},
    {Code::NotSupported, Severity::Error, "not-supported"},
    {Code::ArcRadiusTooSmall, Severity::Error, "arc-radius-too-small"},
    {Code::ArcWithoutCentre, Severity::Error, "arc-without-centre"},
    {Code::DivisionByZero, Severity::Error, "division-by-zero"},
    {Code::TanOf90, Severity::Error, "tan-of-90"},
    {Code::SqrtOfNegative, Severity::Error, "sqrt-of-negative"},
    {Code::OutOfRange, Severity::Error, "out-of-range"},
    {Code::Alarm, Severity::Error, "alarm"},
    {Code::SubprogramNesting, Severity::Error, "subprogram-nesting"},
    {Code::BlockLimit, Severity::Error, "does-not-end"},
    {Code::ToolTooLarge, Severity::Error, "tool-too-large"},
    {Code::CompensationInterference, Severity::Error, "compensation-interference"},
    {Code::ArcOffsetUnreachable, Severity::Error, "arc-offset-unreachable"},
    {Code::CompensationOnArc, Severity::Error, "compensation-on-arc"},
    {Code::RapidBelowZero, Severity::Warning, "rapid-below-zero"},
    {Code::FeedRateZero, Severity::Warning, "feed-rate-zero"},
    {Code::SpindleStopped, Severity::Warning, "spindle-stopped"},
    {Code::ZBeforeLengthComp, Severity::Warning, "z-before-length-comp"},
    {Code::NoDecimalPoint, Severity::Warning, "no-decimal-point"},
    {Code::DuplicateProgram, Severity::Warning, "duplicate-program"},
    {Code::NotSafeAtEnd, Severity::Warning, "not-safe-at-end"},
    {Code::RapidIntoWork, Severity::Warning, "rapid-into-work"},
    {Code::LengthOffsetNotTool, Severity::Warning, "length-offset-not-tool"},
    {Code::HomeThroughWork, Severity::Warning, "home-through-work"},
    {Code::FragileComparison, Severity::Warning, "fragile-comparison"},
    {Code::LabelNotFound, Severity::Warning, "label-not-found"},
    {Code::ArcRadiusNotPositive, Severity::Error, "arc-radius-not-positive"},
    {Code::FunctionDomain, Severity::Error, "function-domain"},
    {Code::UnusedWord, Severity::Warning, "unused-word"},
    {Code::StoredVariableVacant, Severity::Warning, "stored-variable-vacant"},
    {Code::GotoIntoLoop, Severity::Warning, "goto-into-loop"},
    {Code::ArcEndOffCircle, Severity::Error, "arc-end-off-circle"},
    {Code::CycleWordMissing, Severity::Error, "cycle-word-missing"},
    {Code::CycleBottomAboveR, Severity::Error, "cycle-bottom-above-r"},
    {Code::CycleSpindleStopped, Severity::Error, "cycle-spindle-stopped"},
    {Code::StopWithMessage, Severity::Warning, "stop-with-message"},
    {Code::NoEffect, Severity::Warning, "no-effect"},
    {Code::DataSetting, Severity::Error, "data-setting"},
};

// Stops the build, as its message says, unless there is one row per code and each row sits at its
// code's value, which both lookups below rely on.
static_assert(indexedByKey(kCodes, &CodeInfo::code, kCodeCount), "one row per code, indexed by it");

}  // namespace

// The code must be one of the enum's values, since it is used unchecked as the row index. Example:
// Code::BlockLimit has value 20, and kCodes[20] gives Error.
Severity severityOf(Code code) {
    return kCodes[static_cast<int>(code)].severity;
}

// The same lookup for the id: kCodes[20], the row of Code::BlockLimit, holds "does-not-end".
std::string_view codeId(Code code) {
    return kCodes[static_cast<int>(code)].id;
}

}  // namespace tesmara::check
