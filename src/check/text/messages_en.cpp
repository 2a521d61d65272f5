#include "check/text/messages.hpp"

#include "program/indexed_table.hpp"

namespace tesmara::check {

namespace {

struct Row {
    Message message;
    std::string_view text;
};

// The diagnostics in English.
constexpr Row kEnglish[] = {
    {Message::BracketUnmatchedClose, "']' has no matching '['"},
    {Message::BracketNeverClosed, "'[' is never closed by ']'"},
    {Message::WholeNumberNeeded, "{0} needs a whole number here"},
    {Message::WholeNumberTooLong, "{0} must be a whole number of at most 9 digits"},
    {Message::EqualsExpected, "'=' expected after the variable"},
    {Message::HashExpected, "'#' expected before a variable number"},
    {Message::CloseBracketExpected, "']' expected to close the bracket"},
    {Message::NumberMissing, "a number is missing here (is a field empty?)"},
    {Message::DecimalComma, "',' in a number: write the decimal point as '.', e.g. 12.5"},
    {Message::TwoDecimalPoints, "a number has two decimal points"},
    {Message::NumberOutOfRange, "a number is out of range"},
    {Message::VariableZeroSet, "#0 is always vacant and cannot be set"},
    {Message::VariableNotSettable,
     "#{0} cannot be set: the control's profile has no such variable, or it is read only"},
    {Message::NoValue, "{0} has no value (is a field empty?)"},
    {Message::NothingAfterEquals, "nothing follows '=' (is a field empty?)"},
    {Message::ExpressionTooLong, "the expression is too long"},
    {Message::TooManySigns, "more than {0} signs in a row"},
    {Message::ExpressionEndsEarly, "the expression ends too early (is a field empty?)"},
    {Message::CannotStandInExpression, "'{0}' cannot stand here in an expression"},
    {Message::BracketsTooDeep, "brackets are nested deeper than 5 levels"},
    {Message::VariableNotReadable,
     "#{0} cannot be read: the control's profile has no such variable"},
    {Message::NotAFunction, "'{0}' is not a function or operator"},
    {Message::FunctionNeedsBracket, "{0} must be followed by '['"},
    {Message::NotExpectedHere, "'{0}' is not expected here"},
    {Message::NotANumberCharacter,
     "the character '{0}' stands where a number belongs; it is not a number"},
    {Message::ForeignCharacter, "the character '{0}' cannot stand in a program"},
    {Message::FullWidthCharacter, "'{0}' is a full-width character; type '{1}' instead"},
    {Message::ControlCharacter,
     "an invisible control character (code {0}) cannot stand in a program"},
    {Message::UnreadableCharacter,
     "a character here cannot be read (is the file in another encoding?)"},
    {Message::OnlyCommentAfterProgramNumber, "nothing but a comment may follow the program number"},
    {Message::DuplicateProgram, "O{0} is defined twice; calls use the first one"},
    {Message::DoWithoutEnd, "DO{0} has no END{0}"},
    {Message::BlockDelete, "block delete '/' is not supported"},
    {Message::LabelNotWhole, "a GOTO label is a whole number"},
    {Message::ConditionExpected, "{0} must be followed by [condition]"},
    {Message::WhileNeedsDo, "WHILE[...] must be followed by DO1, DO2 or DO3"},
    {Message::IfNeedsGoto, "IF[...] must be followed by GOTO or THEN"},
    {Message::LoopTooDeep, "loops are DO1 to DO3, nested at most 3 deep"},
    {Message::EndNotInnermost, "END{0} does not close the innermost open DO{1}"},
    {Message::EndWithoutDo, "END{0} does not close an open DO"},
    {Message::LabelNotFound,
     "GOTO{0}: there is no N{0} in this program; the run stops here if the branch is taken"},
    {Message::AddressFromVariable, "{0} from a variable is not supported"},
    {Message::CodeWithPoint, "{0}{1}. is not supported"},
    {Message::GCodeNotSupported, "G{0} is not supported by this check"},
    {Message::PlaneNotSupported, "G{0} is not supported by this check (only the XY plane, G17)"},
    {Message::ModalConflict, "G{0} conflicts with another G code of its group in the same block"},
    {Message::MCodeNotSupported, "M{0} is not supported by this check"},
    {Message::TooManyMCodes, "more than 3 M codes in one block"},
    {Message::RepeatedAddress, "{0} appears twice in one block"},
    {Message::NoDecimalPoint,
     "{0} has no decimal point: read here as {1} mm, while many controls read it as thousandths of "
     "a mm"},
    {Message::NotAnAddress,
     "'{0}' is not an address; the addresses are G M X Y Z I J R F S T D H P L, and N first"},
    {Message::StartsBlockOnly, "{0} may only start a block"},
    {Message::UnknownAddressLetter,
     "address {0} is not known; the addresses are G M X Y Z I J R F S T D H P L, and N first"},
    {Message::CallNeedsP, "M98 needs P with the number of the program to call"},
    {Message::CallMissingProgram, "M98 calls O{0}, which is not in this text"},
    {Message::TanOf90, "TAN[{0}] is infinite"},
    {Message::SqrtOfNegative, "SQRT of the negative number {0}"},
    {Message::DivisionByZero, "division by zero ({0}/0)"},
    {Message::NotAVariable, "#[{0}] is not a variable"},
    {Message::Overflow, "a value overflows: the result is too large to compute"},
    {Message::NotSafeAtEnd, "the program ends with the tool at Z{0}, not above the work"},
    {Message::DoesNotEnd,
     "the program does not end: more than {0} blocks executed (is a depth per cut or step 0?)"},
    {Message::DoesNotEndWork,
     "the program does not end: more than {0} blocks' worth of expression work done (is a depth "
     "per cut or step 0?)"},
    {Message::FragileComparison,
     "this comparison holds or fails only by rounding: exactly the values differ, within the "
     "tolerance they are equal; on a control that compares exactly the loop runs once more, once "
     "less, or never ends (--compare exact runs it so)"},
    {Message::Alarm, "alarm {0}"},
    {Message::AlarmWithText, "alarm {0}: {1}"},
    {Message::InfiniteVariable, "#{0} would be infinite"},
    {Message::MissingLabel, "GOTO{0}: there is no N{0} in this program"},
    {Message::CallVacant, "M98 P is vacant: no program to call"},
    {Message::NestingTooDeep, "subprograms call each other more than {0} levels deep"},
    {Message::ReturnLabelMissing, "M99 P{0}: there is no N{0} to return to"},
    {Message::InfiniteAddress, "the value of {0} is infinite"},
    {Message::ArcRadiusZero, "R{0}: the arc's radius has become zero"},
    {Message::FullCircleWithR, "an arc with R cannot be a full circle; use I and J"},
    {Message::ArcRadiusTooSmall,
     "R{0} cannot reach the end point: it is {1} mm from the start, more than the diameter {2}"},
    {Message::ArcRadiusTooSmallNegative,
     "R{0} cannot reach the end point: it is {1} mm from the start, more than the diameter {2}; R "
     "is negative because the radius it is computed from is: in a thread, the tool radius is "
     "larger than the thread's minor radius"},
    {Message::ArcNeedsCentre, "G2/G3 needs I and J, or R, for its centre"},
    {Message::CentreOnStart,
     "the arc's centre lies on its start point: its radius has become zero"},
    {Message::RadiusTurnedNegative,
     "the radius of this arc has become negative: when the line ran before, its centre lay on the "
     "other side (is a taper or a step larger than the radius?)"},
    {Message::PositionTooLarge, "a position of this block is too large to compute"},
    {Message::RunTooLarge, "the lengths or the time of the run are too large to compute"},
    {Message::LengthOffsetNotTool, "G43 H{0} takes the length of tool {0}, but the tool is T{1}"},
    {Message::HomeThroughWork,
     "G28 in G90 goes down to Z{0} before it goes up to the reference; G91 G28 Z0 goes straight "
     "up"},
    {Message::ZBeforeLengthComp, "Z moves down before tool length compensation (G43 H) is on"},
    {Message::RapidIntoWork, "rapid move down to Z{0}, below the work's Z0"},
    {Message::RapidBelowZero, "rapid move in X/Y with the tool below Z0 (at Z{0})"},
    {Message::FeedRateZero, "feed move with no feed rate (F is vacant or 0)"},
    {Message::SpindleStopped, "feed move with the spindle stopped"},
    {Message::CompensationCancelOnArc,
     "cutter compensation must be cancelled (G40) on a straight move, not on an arc"},
    {Message::CompensationStartOnArc,
     "cutter compensation must start (G41/G42) on a straight move, not on an arc"},
    {Message::StartupTooShort,
     "the start-up move is too short for the radius {0} (D{1}): the tool centre would move against "
     "the programmed direction"},
    {Message::ToolTooLarge,
     "the tool is too large for this inside arc: radius {0} (D{1}) is not smaller than the arc "
     "radius {2}"},
    {Message::OffsetUnreachable,
     "with the radius {0} (D{1}) the offset of this move cannot reach its end next to the "
     "following move"},
    {Message::CentreRunsBackwards,
     "with the radius {0} (D{1}) the tool centre runs backwards against the programmed move: the "
     "tool would cut into the wall"},
    {Message::OffsetArcBackwards,
     "with the radius {0} (D{1}) the offset arc would run backwards past its end: the tool would "
     "cut into the wall"},
    {Message::TwoArgumentsExpected, "{0} takes two values separated by ',': {0}[a,b]"},
    {Message::ArcFunctionDomain, "{0}[{1}] is not defined: the value must lie between -1 and 1"},
    {Message::LnDomain, "LN[{0}] is not defined: the value must be greater than 0"},
    {Message::BcdDomain,
     "{0}[{1}] is not defined: {0} converts whole numbers of 0 to 99999999 (BIN: every 4 bits a "
     "digit 0-9)"},
    {Message::PowDomain,
     "POW[{0},{1}] is not defined: a negative base needs a whole exponent, and 0 a positive one"},
    {Message::MCodeGroupConflict,
     "M{0} and M{1} in one block: they belong to one group, and the control raises an alarm"},
    {Message::MCodeNotAlone,
     "M{0} must be the only M code of its block: the control raises an alarm"},
    {Message::UnusedArcWord, "{0} is not used by {1}: the control ignores it or raises an alarm"},
    {Message::UnusedWord,
     "{0} is not used by any code of this block: the control ignores it or raises an alarm"},
    {Message::StoredVariableNotSet,
     "#{0} is read, but this program never sets it: the check takes it as vacant, while the "
     "machine uses the value it keeps through power-off"},
    {Message::CallMissingProgramRepeat,
     "M98 P{0} calls O{0}, which is not in this text; on a control that reads P's leading digits "
     "as the repeat count it calls O{2} {1} times, and O{2} is here"},
    {Message::GotoIntoLoop,
     "GOTO{0} jumps into the body of a WHILE … DO loop from outside: its END then returns to a "
     "WHILE the run never passed, and some controls raise an alarm"},
    {Message::MainRepeatsAtM99,
     "the program does not end: more than {0} blocks executed, as M99 in the main program starts "
     "it again each time (end it with M30; a subprogram is checked with the program that calls "
     "it)"},
    {Message::ArcEndOffCircle,
     "the arc's end is {0} mm off its circle (radius {1} at the start, {2} at the end): the "
     "control raises an alarm"},
    {Message::DwellWithoutPoint,
     "{0} has no decimal point: the dwell is read here as {1} s, while many controls count it in "
     "thousandths of a second"},
    {Message::DwellPWithPoint,
     "G4 {0}: P counts whole milliseconds and takes no decimal point (X gives seconds)"},
    {Message::DwellTwice, "G4 with both P and X: give the dwell once"},
    {Message::DwellNegative, "a dwell of {0} s is negative"},
    {Message::CycleNeedsWord, "G{0} without {1}: the canned cycle has no hole to make without it"},
    {Message::CyclePeckNotPositive, "G{0}: the peck depth Q{1} must be above 0"},
    {Message::CycleBottomAboveR,
     "G{0}: the hole's bottom Z{1} lies above the R level {2}; the control raises an alarm"},
    {Message::BackBoreBelowR,
     "G{0}: the top of the back bore Z{1} lies below the R level {2} where it starts; the "
     "control raises an alarm"},
    {Message::CycleSpindleStopped,
     "G{0} with the spindle stopped: start it with M3 or M4 first (or M29 S for rigid tapping)"},
    {Message::CycleRepeatOutOfRange, "the canned cycle's repeat count {0} is outside 0 to 9999"},
    {Message::CycleTooManyPecks, "G{0}: pecks of Q{1} come to more than {2} in this block"},
    {Message::MacroCallNeedsP, "G{0} needs P with the number of the macro program to call"},
    {Message::MacroCallMissingProgram, "G{0} calls O{1}, which is not in this text"},
    {Message::MacroCallVacant, "G{0} P is vacant: no macro program to call"},
    {Message::MacroNestingTooDeep, "macro calls (G65, G66) nest more than {0} levels deep"},
    {Message::MacroCallNotFirst,
     "G{0} must open its block: the words after it are the macro's arguments"},
    {Message::MacroArgumentNotKnown,
     "{0} is not an argument of G{1}: the arguments are A-F, H-K, M and Q-Z"},
    {Message::MacroArgumentTooOften, "{0} is given more than 10 times in one call"},
    {Message::MacroRepeatOutOfRange, "G{0} L{1}: the repeat count is outside 0 to 9999"},
    {Message::GotoIntoLoopAlarm,
     "GOTO{0} jumps into the body of a WHILE … DO loop from outside: the control raises an alarm"},
    {Message::VariableNotSettableHere, "#[…] names #{0}, which cannot be set"},
    {Message::StopWithMessage,
     "#3006: the program stops here with the message \"{0}\" until cycle start is pressed"},
    {Message::NoEffectVariable,
     "#{0}={1} changes how the control treats single blocks, feed hold or overrides; the check "
     "runs the program the same either way"},
    {Message::DataSettingNeedsL, "G10 needs L: L2 sets a work offset, L10 to L13 a tool offset"},
    {Message::DataSettingUnknownL,
     "G10 L{0} is not known: L2 sets a work offset, L10 to L13 a tool offset"},
    {Message::DataSettingBadRegister, "G10 L{0} P{1}: there is no such offset (P{2} to P{3})"},
    {Message::DataSettingNeedsR, "G10 L{0} needs R with the offset's value"},
};

static_assert(indexedByKey(kEnglish, &Row::message, kMessageCount),
              "one row per message, indexed by it");

}  // namespace

std::string_view englishTemplate(Message message) {
    return kEnglish[static_cast<int>(message)].text;
}

}  // namespace tesmara::check
