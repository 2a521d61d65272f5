/*
 * Declares the catalog of diagnostic messages and the functions over it. Each Message names one
 * sentence, and messages.cpp maps it to the Code it reports and to the number of values its
 * templates take. makeDiagnostic builds diagnostics from a Message, and renderMessage turns them
 * into text in one language only when they are shown.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/text/diagnostic.hpp"
#include "program/language.hpp"

namespace tesmara::check {

// What a diagnostic says: one row of the message catalogs. Several messages
// may share one code; the code is what other programs match on.
enum class Message : int {
    // reading
    BracketUnmatchedClose,
    BracketNeverClosed,
    WholeNumberNeeded,
    WholeNumberTooLong,
    EqualsExpected,
    HashExpected,
    CloseBracketExpected,
    NumberMissing,
    DecimalComma,
    TwoDecimalPoints,
    NumberOutOfRange,
    VariableZeroSet,
    VariableNotSettable,
    NoValue,
    NothingAfterEquals,
    ExpressionTooLong,
    TooManySigns,
    ExpressionEndsEarly,
    CannotStandInExpression,
    BracketsTooDeep,
    VariableNotReadable,
    NotAFunction,
    FunctionNeedsBracket,
    NotExpectedHere,
    NotANumberCharacter,
    ForeignCharacter,
    FullWidthCharacter,
    ControlCharacter,
    UnreadableCharacter,
    OnlyCommentAfterProgramNumber,
    // A reading message that is not an error: its code, DuplicateProgram, is a Warning in the code
    // table.
    DuplicateProgram,
    DoWithoutEnd,
    BlockDelete,
    LabelNotWhole,
    ConditionExpected,
    WhileNeedsDo,
    IfNeedsGoto,
    LoopTooDeep,
    EndNotInnermost,
    EndWithoutDo,
    LabelNotFound,
    AddressFromVariable,
    CodeWithPoint,
    GCodeNotSupported,
    PlaneNotSupported,
    ModalConflict,
    MCodeNotSupported,
    TooManyMCodes,
    RepeatedAddress,
    NoDecimalPoint,
    NotAnAddress,
    StartsBlockOnly,
    UnknownAddressLetter,
    CallNeedsP,
    CallMissingProgram,
    // running
    TanOf90,
    SqrtOfNegative,
    DivisionByZero,
    NotAVariable,
    Overflow,
    NotSafeAtEnd,
    DoesNotEnd,
    DoesNotEndWork,
    FragileComparison,
    Alarm,
    AlarmWithText,
    InfiniteVariable,
    MissingLabel,
    CallVacant,
    NestingTooDeep,
    ReturnLabelMissing,
    InfiniteAddress,
    ArcRadiusZero,
    FullCircleWithR,
    ArcRadiusTooSmall,
    ArcRadiusTooSmallNegative,
    ArcNeedsCentre,
    CentreOnStart,
    RadiusTurnedNegative,
    PositionTooLarge,
    RunTooLarge,
    LengthOffsetNotTool,
    HomeThroughWork,
    ZBeforeLengthComp,
    RapidIntoWork,
    RapidBelowZero,
    FeedRateZero,
    SpindleStopped,
    // cutter compensation
    CompensationCancelOnArc,
    CompensationStartOnArc,
    StartupTooShort,
    ToolTooLarge,
    OffsetUnreachable,
    CentreRunsBackwards,
    OffsetArcBackwards,
    // From this row on, the messages report codes of many kinds, Syntax, FunctionDomain,
    // ModalConflict and DataSetting among them, as the rows in messages.cpp pair them.
    TwoArgumentsExpected,
    ArcFunctionDomain,
    LnDomain,
    BcdDomain,
    PowDomain,
    MCodeGroupConflict,
    MCodeNotAlone,
    UnusedArcWord,
    UnusedWord,
    StoredVariableNotSet,
    CallMissingProgramRepeat,
    GotoIntoLoop,
    MainRepeatsAtM99,
    ArcEndOffCircle,
    DwellWithoutPoint,
    DwellPWithPoint,
    DwellTwice,
    DwellNegative,
    CycleNeedsWord,
    CyclePeckNotPositive,
    CycleBottomAboveR,
    BackBoreBelowR,
    CycleSpindleStopped,
    CycleRepeatOutOfRange,
    CycleTooManyPecks,
    MacroCallNeedsP,
    MacroCallMissingProgram,
    MacroCallVacant,
    MacroNestingTooDeep,
    MacroCallNotFirst,
    MacroArgumentNotKnown,
    MacroArgumentTooOften,
    MacroRepeatOutOfRange,
    GotoIntoLoopAlarm,
    VariableNotSettableHere,
    StopWithMessage,
    NoEffectVariable,
    DataSettingNeedsL,
    DataSettingUnknownL,
    DataSettingBadRegister,
    DataSettingNeedsR,
};

// This depends on DataSettingNeedsR being last and on the values running from 0 without gaps. A
// message appended after it must become the new bound here, or the static_assert over the table
// fails.
constexpr int kMessageCount = static_cast<int>(Message::DataSettingNeedsR) + 1;

// The code a message reports and how many arguments its templates take.
Code codeOf(Message message);
// Both index the catalog table directly, and message values outside the enum are not checked.
int argumentCount(Message message);

// The template of `message` in one language (messages_en.cpp, messages_zh.cpp).
std::string_view englishTemplate(Message message);
// Each language gives one template per message, taking the number of values that argumentCount
// states.
std::string_view chineseTemplate(Message message);

// A diagnostic for `message`, its severity and code taken from the catalog.
Diagnostic makeDiagnostic(Message message, int program, int line, int column,
                          std::vector<std::string> args = {});

// The sentence of a diagnostic in `language`.
std::string renderMessage(const Diagnostic& d, Language language = Language::English);

}  // namespace tesmara::check
