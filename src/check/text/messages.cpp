/*
 * Holds the catalog row behind every Message: the Code it reports and how many arguments its
 * sentence templates take. codeOf and argumentCount index that table by the message's integer
 * value, so its rows must follow the Message enum exactly, which a static_assert checks while
 * compiling. makeDiagnostic builds a Diagnostic from a message by way of codeOf and then
 * severityOf, so a detection site names only the message and its values. renderMessage later turns
 * that Diagnostic into a sentence through the template of the chosen language.
 */
#include "check/text/messages.hpp"

#include <cassert>

#include "program/indexed_table.hpp"

namespace tesmara::check {

namespace {

// A message's link to the code other programs match on, and the count of values every language's
// template for it expects.
struct MessageInfo {
    Message message;
    Code code;
    int arguments;
};

// Row i is the message whose value is i. Several rows share a code: BracketUnmatchedClose and
// BracketNeverClosed both report BracketsUnbalanced. The argument counts run from 0 up to 4, the
// count for DataSettingBadRegister.
constexpr MessageInfo kMessages[] = {
    {Message::BracketUnmatchedClose, Code::BracketsUnbalanced, 0},
    {Message::BracketNeverClosed, Code::BracketsUnbalanced, 0},
    {Message::WholeNumberNeeded, Code::Syntax, 1},
    {Message::WholeNumberTooLong, Code::Syntax, 1},
    {Message::EqualsExpected, Code::Syntax, 0},
    {Message::HashExpected, Code::Syntax, 0},
    {Message::CloseBracketExpected, Code::Syntax, 0},
    {Message::NumberMissing, Code::Syntax, 0},
    {Message::DecimalComma, Code::DecimalComma, 0},
    {Message::TwoDecimalPoints, Code::Syntax, 0},
    {Message::NumberOutOfRange, Code::Syntax, 0},
    {Message::VariableZeroSet, Code::BadVariable, 0},
    {Message::VariableNotSettable, Code::BadVariable, 1},
    {Message::NoValue, Code::Syntax, 1},
    {Message::NothingAfterEquals, Code::Syntax, 0},
    {Message::ExpressionTooLong, Code::NotSupported, 0},
    {Message::TooManySigns, Code::Syntax, 1},
    {Message::ExpressionEndsEarly, Code::Syntax, 0},
    {Message::CannotStandInExpression, Code::Syntax, 1},
    {Message::BracketsTooDeep, Code::BracketsTooDeep, 0},
    {Message::VariableNotReadable, Code::BadVariable, 1},
    {Message::NotAFunction, Code::Syntax, 1},
    {Message::FunctionNeedsBracket, Code::Syntax, 1},
    {Message::NotExpectedHere, Code::Syntax, 1},
    {Message::NotANumberCharacter, Code::Syntax, 1},
    {Message::ForeignCharacter, Code::Syntax, 1},
    {Message::FullWidthCharacter, Code::Syntax, 2},
    {Message::ControlCharacter, Code::Syntax, 1},
    {Message::UnreadableCharacter, Code::Syntax, 0},
    {Message::OnlyCommentAfterProgramNumber, Code::Syntax, 0},
    {Message::DuplicateProgram, Code::DuplicateProgram, 1},
    {Message::DoWithoutEnd, Code::LoopMismatch, 1},
    {Message::BlockDelete, Code::NotSupported, 0},
    {Message::LabelNotWhole, Code::Syntax, 0},
    {Message::ConditionExpected, Code::Syntax, 1},
    {Message::WhileNeedsDo, Code::Syntax, 0},
    {Message::IfNeedsGoto, Code::Syntax, 0},
    {Message::LoopTooDeep, Code::LoopMismatch, 0},
    {Message::EndNotInnermost, Code::LoopMismatch, 2},
    {Message::EndWithoutDo, Code::LoopMismatch, 1},
    {Message::LabelNotFound, Code::LabelNotFound, 1},
    {Message::AddressFromVariable, Code::NotSupported, 1},
    {Message::CodeWithPoint, Code::NotSupported, 2},
    {Message::GCodeNotSupported, Code::NotSupported, 1},
    {Message::PlaneNotSupported, Code::NotSupported, 1},
    {Message::ModalConflict, Code::ModalConflict, 1},
    {Message::MCodeNotSupported, Code::NotSupported, 1},
    {Message::TooManyMCodes, Code::NotSupported, 0},
    {Message::RepeatedAddress, Code::RepeatedAddress, 1},
    {Message::NoDecimalPoint, Code::NoDecimalPoint, 2},
    {Message::NotAnAddress, Code::UnknownAddress, 1},
    {Message::StartsBlockOnly, Code::Syntax, 1},
    {Message::UnknownAddressLetter, Code::UnknownAddress, 1},
    {Message::CallNeedsP, Code::Syntax, 0},
    {Message::CallMissingProgram, Code::MissingProgram, 1},
    {Message::TanOf90, Code::TanOf90, 1},
    {Message::SqrtOfNegative, Code::SqrtOfNegative, 1},
    {Message::DivisionByZero, Code::DivisionByZero, 1},
    {Message::NotAVariable, Code::BadVariable, 1},
    {Message::Overflow, Code::OutOfRange, 0},
    {Message::NotSafeAtEnd, Code::NotSafeAtEnd, 1},
    {Message::DoesNotEnd, Code::BlockLimit, 1},
    {Message::DoesNotEndWork, Code::BlockLimit, 1},
    {Message::FragileComparison, Code::FragileComparison, 0},
    {Message::Alarm, Code::Alarm, 1},
    {Message::AlarmWithText, Code::Alarm, 2},
    {Message::InfiniteVariable, Code::OutOfRange, 1},
    {Message::MissingLabel, Code::MissingLabel, 1},
    {Message::CallVacant, Code::MissingProgram, 0},
    {Message::NestingTooDeep, Code::SubprogramNesting, 1},
    {Message::ReturnLabelMissing, Code::MissingLabel, 1},
    {Message::InfiniteAddress, Code::OutOfRange, 1},
    {Message::ArcRadiusZero, Code::ArcRadiusNotPositive, 1},
    {Message::FullCircleWithR, Code::ArcWithoutCentre, 0},
    {Message::ArcRadiusTooSmall, Code::ArcRadiusTooSmall, 3},
    {Message::ArcRadiusTooSmallNegative, Code::ArcRadiusTooSmall, 3},
    {Message::ArcNeedsCentre, Code::ArcWithoutCentre, 0},
    {Message::CentreOnStart, Code::ArcRadiusNotPositive, 0},
    {Message::RadiusTurnedNegative, Code::ArcRadiusNotPositive, 0},
    {Message::PositionTooLarge, Code::OutOfRange, 0},
    {Message::RunTooLarge, Code::OutOfRange, 0},
    {Message::LengthOffsetNotTool, Code::LengthOffsetNotTool, 2},
    {Message::HomeThroughWork, Code::HomeThroughWork, 1},
    {Message::ZBeforeLengthComp, Code::ZBeforeLengthComp, 0},
    {Message::RapidIntoWork, Code::RapidIntoWork, 1},
    {Message::RapidBelowZero, Code::RapidBelowZero, 1},
    {Message::FeedRateZero, Code::FeedRateZero, 0},
    {Message::SpindleStopped, Code::SpindleStopped, 0},
    {Message::CompensationCancelOnArc, Code::CompensationOnArc, 0},
    {Message::CompensationStartOnArc, Code::CompensationOnArc, 0},
    {Message::StartupTooShort, Code::CompensationInterference, 2},
    {Message::ToolTooLarge, Code::ToolTooLarge, 3},
    {Message::OffsetUnreachable, Code::ArcOffsetUnreachable, 2},
    {Message::CentreRunsBackwards, Code::CompensationInterference, 2},
    {Message::OffsetArcBackwards, Code::CompensationInterference, 2},
    {Message::TwoArgumentsExpected, Code::Syntax, 1},
    {Message::ArcFunctionDomain, Code::FunctionDomain, 2},
    {Message::LnDomain, Code::FunctionDomain, 1},
    {Message::BcdDomain, Code::FunctionDomain, 2},
    {Message::PowDomain, Code::FunctionDomain, 2},
    {Message::MCodeGroupConflict, Code::ModalConflict, 2},
    {Message::MCodeNotAlone, Code::ModalConflict, 1},
    {Message::UnusedArcWord, Code::UnusedWord, 2},
    {Message::UnusedWord, Code::UnusedWord, 1},
    {Message::StoredVariableNotSet, Code::StoredVariableVacant, 1},
    {Message::CallMissingProgramRepeat, Code::MissingProgram, 3},
    {Message::GotoIntoLoop, Code::GotoIntoLoop, 1},
    {Message::MainRepeatsAtM99, Code::BlockLimit, 1},
    {Message::ArcEndOffCircle, Code::ArcEndOffCircle, 3},
    {Message::DwellWithoutPoint, Code::NoDecimalPoint, 2},
    {Message::DwellPWithPoint, Code::Syntax, 1},
    {Message::DwellTwice, Code::Syntax, 0},
    {Message::DwellNegative, Code::OutOfRange, 1},
    {Message::CycleNeedsWord, Code::CycleWordMissing, 2},
    {Message::CyclePeckNotPositive, Code::OutOfRange, 2},
    {Message::CycleBottomAboveR, Code::CycleBottomAboveR, 3},
    {Message::BackBoreBelowR, Code::CycleBottomAboveR, 3},
    {Message::CycleSpindleStopped, Code::CycleSpindleStopped, 1},
    {Message::CycleRepeatOutOfRange, Code::OutOfRange, 1},
    {Message::CycleTooManyPecks, Code::OutOfRange, 3},
    {Message::MacroCallNeedsP, Code::MissingProgram, 1},
    {Message::MacroCallMissingProgram, Code::MissingProgram, 2},
    {Message::MacroCallVacant, Code::MissingProgram, 1},
    {Message::MacroNestingTooDeep, Code::SubprogramNesting, 1},
    {Message::MacroCallNotFirst, Code::Syntax, 1},
    {Message::MacroArgumentNotKnown, Code::UnknownAddress, 2},
    {Message::MacroArgumentTooOften, Code::RepeatedAddress, 1},
    {Message::MacroRepeatOutOfRange, Code::OutOfRange, 2},
    {Message::GotoIntoLoopAlarm, Code::LoopMismatch, 1},
    {Message::VariableNotSettableHere, Code::BadVariable, 1},
    {Message::StopWithMessage, Code::StopWithMessage, 1},
    {Message::NoEffectVariable, Code::NoEffect, 2},
    {Message::DataSettingNeedsL, Code::DataSetting, 0},
    {Message::DataSettingUnknownL, Code::DataSetting, 1},
    {Message::DataSettingBadRegister, Code::DataSetting, 4},
    {Message::DataSettingNeedsR, Code::DataSetting, 1},
};

// Stops the build, as its message says, unless the rows and the Message enum line up one to one,
// so a message added without its row, or with its row out of place, does not compile.
static_assert(indexedByKey(kMessages, &MessageInfo::message, kMessageCount),
              "one row per message, indexed by it");

}  // namespace

// The message must be a value of the enum, since it is used unchecked as the row index. Example:
// Message::ArcRadiusZero maps to Code::ArcRadiusNotPositive.
Code codeOf(Message message) {
    return kMessages[static_cast<int>(message)].code;
}

// The count that the assert in makeDiagnostic holds each call to; FullWidthCharacter, for one,
// needs 2 values.
int argumentCount(Message message) {
    return kMessages[static_cast<int>(message)].arguments;
}

// Callers give program, line and column in the sense of Diagnostic's fields. Only the message
// chooses the code and severity, so a caller cannot pair a message with a code its row does not
// name.
Diagnostic makeDiagnostic(Message message, int program, int line, int column,
                          std::vector<std::string> args) {
    // A detection site passing other arguments than its templates take would
    // leave a placeholder or drop a value in one language only.
    assert(static_cast<int>(args.size()) == argumentCount(message));
    // Severity comes in two steps, message to code and code to severity, so every message that
    // shares a code also shares its severity. ArcRadiusZero gives ArcRadiusNotPositive, which
    // kCodes marks as an Error.
    const Code code = codeOf(message);
    // The args vector, taken by value, is moved in rather than copied; the fields follow
    // Diagnostic's declaration order.
    return {severityOf(code), code, program, line, column, message, std::move(args)};
}

// Renders at the time of output, so one stored diagnostic can be shown in either language.
std::string renderMessage(const Diagnostic& d, Language language) {
    // Only Language::Chinese selects the Chinese template; every other Language value falls back
    // to English.
    const std::string_view pattern =
        language == Language::Chinese ? chineseTemplate(d.message) : englishTemplate(d.message);
    // The template and the diagnostic's values go to fillTemplate. Their counts agree when the
    // diagnostic came from makeDiagnostic with its assert enabled.
    return fillTemplate(pattern, d.args);
}

}  // namespace tesmara::check
