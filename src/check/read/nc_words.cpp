#include "check/read/nc_words.hpp"

#include <algorithm>
#include <cmath>

#include "check/read/codes.hpp"

namespace tesmara::check {

namespace {

enum class Group : std::uint8_t {
    NonModal,
    Motion,
    Plane,
    Distance,
    Polar,
    Compensation,
    LengthComp,
    WorkOffset,
    Cycle,
    FeedMode,
    ReturnLevel,
    Units,
    ModalCall,
    Rotation,
};

// What a non-modal G code does in its block.
enum class Once : std::int8_t { Dwell, Home, LocalShift, SetData, Machine };

struct GCode {
    int number;
    Group group;
    std::int8_t value;  // the mode it selects: a Motion, Compensation, Once, 0/1 or an offset
};

constexpr std::int8_t value(Motion m) {
    return static_cast<std::int8_t>(m);
}
constexpr std::int8_t value(Compensation c) {
    return static_cast<std::int8_t>(c);
}
constexpr std::int8_t value(Once o) {
    return static_cast<std::int8_t>(o);
}

// The G codes this check runs, with their modal group and the mode each
// selects; two of one group in a block are a conflict.
constexpr GCode kGCodes[] = {
    {0, Group::Motion, value(Motion::Rapid)},
    {1, Group::Motion, value(Motion::Linear)},
    {2, Group::Motion, value(Motion::ArcCw)},
    {3, Group::Motion, value(Motion::ArcCcw)},
    {4, Group::NonModal, value(Once::Dwell)},
    {10, Group::NonModal, value(Once::SetData)},
    {53, Group::NonModal, value(Once::Machine)},
    {15, Group::Polar, 0},
    {16, Group::Polar, 1},
    {17, Group::Plane, 0},
    {18, Group::Plane, 1},
    {19, Group::Plane, 2},
    {28, Group::NonModal, value(Once::Home)},
    {40, Group::Compensation, value(Compensation::Off)},
    {41, Group::Compensation, value(Compensation::Left)},
    {42, Group::Compensation, value(Compensation::Right)},
    {43, Group::LengthComp, 1},
    {49, Group::LengthComp, 0},
    {52, Group::NonModal, value(Once::LocalShift)},
    {54, Group::WorkOffset, 0},
    {55, Group::WorkOffset, 1},
    {56, Group::WorkOffset, 2},
    {57, Group::WorkOffset, 3},
    {58, Group::WorkOffset, 4},
    {59, Group::WorkOffset, 5},
    {80, Group::Cycle, 0},
    {90, Group::Distance, 1},
    {91, Group::Distance, 0},
    {94, Group::FeedMode, 0},
    {73, Group::Cycle, 73},
    {74, Group::Cycle, 74},
    {76, Group::Cycle, 76},
    {81, Group::Cycle, 81},
    {82, Group::Cycle, 82},
    {83, Group::Cycle, 83},
    {84, Group::Cycle, 84},
    {85, Group::Cycle, 85},
    {86, Group::Cycle, 86},
    {87, Group::Cycle, 87},
    {88, Group::Cycle, 88},
    {89, Group::Cycle, 89},
    {98, Group::ReturnLevel, 1},
    {99, Group::ReturnLevel, 0},
    {21, Group::Units, 0},  // millimetres, as the check reads every program
    {67, Group::ModalCall, 0},
    {68, Group::Rotation, 1},
    {69, Group::Rotation, 0},
};

// The M codes this check runs, with their group: two of one group in a block
// are an alarm on the control, and a flow code (stop, end, call, return)
// stands alone among M codes. Up to three M codes a block, as a control with
// several M codes a block enabled (parameter 3404#7, M3B) takes them.
enum class MGroup : std::uint8_t { Flow, Spindle, ToolChange, Coolant, RigidTap };

struct MCode {
    int number;
    MGroup group;
};

constexpr MCode kMCodeGroups[] = {
    {0, MGroup::Flow},      {1, MGroup::Flow},    {2, MGroup::Flow},       {3, MGroup::Spindle},
    {4, MGroup::Spindle},   {5, MGroup::Spindle}, {6, MGroup::ToolChange}, {8, MGroup::Coolant},
    {9, MGroup::Coolant},   {30, MGroup::Flow},   {98, MGroup::Flow},      {99, MGroup::Flow},
    {29, MGroup::RigidTap},
};

constexpr int kMaxMCodes = 3;

const MCode* findMCode(int n) {
    const auto it = std::find_if(std::begin(kMCodeGroups), std::end(kMCodeGroups),
                                 [n](const MCode& m) { return m.number == n; });
    return it == std::end(kMCodeGroups) ? nullptr : it;
}

// The first M code of the block in `group`, or one of any group but `group`
// when `others`; -1 when there is none.
int mCodeIn(const NcBlock& nc, MGroup group, bool others) {
    for (const MCode& m : kMCodeGroups) {
        if ((nc.mCodes & mBit(m.number)) && (m.group == group) != others) {
            return m.number;
        }
    }
    return -1;
}

void applyGCode(const GCode& g, NcBlock& nc) {
    switch (g.group) {
        case Group::Motion:
            nc.motion = static_cast<Motion>(g.value);
            break;
        case Group::Polar:
            nc.polar = g.value;
            break;
        case Group::Distance:
            nc.absolute = g.value;
            break;
        case Group::Compensation:
            nc.compensation = g.value;
            break;
        case Group::LengthComp:
            nc.lengthComp = g.value;
            break;
        case Group::WorkOffset:
            nc.workOffset = g.value;
            break;
        case Group::NonModal:
            (g.value == value(Once::Home)      ? nc.home
             : g.value == value(Once::Dwell)   ? nc.dwell
             : g.value == value(Once::SetData) ? nc.setData
             : g.value == value(Once::Machine) ? nc.machineCoordinates
                                               : nc.localShift) = true;
            break;
        case Group::Cycle:
            nc.cycle = g.value;
            break;
        case Group::ReturnLevel:
            nc.returnLevel = g.value;
            break;
        case Group::ModalCall:
            nc.endModalCall = true;
            break;
        case Group::Rotation:
            nc.rotation = g.value;
            break;
        case Group::Plane:
            nc.plane = g.value;
            break;
        case Group::FeedMode:
        case Group::Units:
            break;
    }
}

int readCodeNumber(LineReader& reader, char letter) {
    reader.skipBlanks();
    if (reader.peek() == '#' || reader.peek() == '[') {
        reader.fail(Message::AddressFromVariable, {std::string(1, letter)});
    }
    const int col = reader.column();
    const int n = reader.readInteger(std::string(1, letter));
    if (reader.peek() == '.') {
        reader.failAt(Message::CodeWithPoint, col, {std::string(1, letter), std::to_string(n)});
    }
    return n;
}

void readGCode(LineReader& reader, int col, NcBlock& nc, unsigned& groups) {
    const int n = readCodeNumber(reader, 'G');
    const auto it = std::find_if(std::begin(kGCodes), std::end(kGCodes),
                                 [n](const GCode& g) { return g.number == n; });
    if (n == 65 || n == 66) {
        reader.failAt(Message::MacroCallNotFirst, col, {std::to_string(n)});
    }
    if (it == std::end(kGCodes)) {
        reader.failAt(Message::GCodeNotSupported, col, {std::to_string(n)});
    }
    // A canned cycle is a motion of its own: beside G0..G3 it conflicts, as
    // beside G80 or another cycle; G80 G0 is the usual way out of a cycle.
    const bool cycle = it->group == Group::Cycle && it->value != 0;
    const unsigned groupBit =
        (1u << static_cast<int>(it->group)) | (cycle ? 1u << static_cast<int>(Group::Motion) : 0u);
    if (groups & groupBit) {
        reader.failAt(Message::ModalConflict, col, {std::to_string(n)});
    }
    groups |= groupBit;
    applyGCode(*it, nc);
}

void readMCode(LineReader& reader, int col, NcWords& nc) {
    const int n = readCodeNumber(reader, 'M');
    const MCode* m = findMCode(n);
    if (m == nullptr) {
        reader.failAt(Message::MCodeNotSupported, col, {std::to_string(n)});
    }
    if (const int same = mCodeIn(nc, m->group, false); same >= 0) {
        reader.failAt(Message::MCodeGroupConflict, col, {std::to_string(same), std::to_string(n)});
    }
    if (m->group == MGroup::Flow && nc.mCount > 0) {
        reader.failAt(Message::MCodeNotAlone, col, {std::to_string(n)});
    }
    if (const int flow = mCodeIn(nc, MGroup::Flow, false); flow >= 0) {
        reader.failAt(Message::MCodeNotAlone, col, {std::to_string(flow)});
    }
    if (nc.mCount == kMaxMCodes) {
        reader.failAt(Message::TooManyMCodes, col);
    }
    ++nc.mCount;
    nc.mCodes |= mBit(n);
}

void readAddress(LineReader& reader, int col, Address a, NcWords& nc, std::vector<Op>& pool) {
    const char letter = kAddressLetters[static_cast<int>(a)];
    if (nc.wordMask & bit(a)) {
        reader.failAt(Message::RepeatedAddress, col, {std::string(1, letter)});
    }
    bool plain = false;
    bool point = false;
    const Operand value = reader.readOperand(std::string(1, letter), pool, plain, point);
    const std::string_view text = reader.since(col);
    if (plain && !point && isLength(a) && value.value != 0.0) {
        nc.bare |= bit(a);
    }
    if (plain && point) {
        nc.pointed |= bit(a);
    }
    nc.texts[static_cast<int>(a)] = text;
    if (isLength(a) && value.kind == Operand::Kind::Expr) {
        // ROUND in an axis address rounds to the address's least increment.
        for (int i = value.first; i < value.first + value.count; ++i) {
            if (pool[i].code == OpCode::Round) {
                pool[i].code = OpCode::RoundAddress;
            }
        }
    }
    nc.wordMask |= bit(a);
    nc.words[static_cast<int>(a)] = value;
    nc.columns[static_cast<int>(a)] = static_cast<std::uint16_t>(col <= 0xffff ? col : 0);
}

// G4 takes its time once: P in whole milliseconds, or X in seconds.
void checkDwell(const LineReader& reader, const NcWords& nc) {
    const int p = static_cast<int>(Address::P);
    if (!nc.dwell || !(nc.wordMask & bit(Address::P))) {
        return;
    }
    if (nc.wordMask & bit(Address::X)) {
        reader.failAt(Message::DwellTwice, nc.columns[p]);
    }
    if (nc.pointed & bit(Address::P)) {
        reader.failAt(Message::DwellPWithPoint, nc.columns[p], {std::string(nc.texts[p])});
    }
}

// Axis literals without a decimal point, in the order they were written;
// under G4, X is a time in seconds.
void warnBareNumbers(const NcWords& nc, const WordWarning& warn) {
    if (nc.bare == 0) {
        return;
    }
    std::vector<int> order;
    for (int i = 0; i < kAddressCount; ++i) {
        if (nc.bare & (1u << i)) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return nc.columns[a] < nc.columns[b]; });
    for (const int i : order) {
        const std::string text(nc.texts[i]);
        const bool time = nc.dwell && i == static_cast<int>(Address::X);
        warn(time ? Message::DwellWithoutPoint : Message::NoDecimalPoint, nc.columns[i],
             {text, text.substr(1)});
    }
}

// Words no code of the block takes: I, J and R beside G0 or G1, P without
// M98, M99 or G4, L without M98, Q and K beside G0..G3, and beside G4 every
// axis but X. Which of them a control ignores and which it alarms on
// differs; either way the program does not mean what it says.
void warnUnusedWords(const NcWords& nc, const WordWarning& warn) {
    const auto tell = [&](Address a, Message message, std::vector<std::string> args) {
        const int i = static_cast<int>(a);
        args.insert(args.begin(), std::string(nc.texts[i]));
        warn(message, nc.columns[i], std::move(args));
    };
    if (nc.dwell) {
        for (const Address a : {Address::Y, Address::Z, Address::I, Address::J, Address::R}) {
            if (nc.wordMask & bit(a)) {
                tell(a, Message::UnusedWord, {});
            }
        }
    }
    // A canned cycle takes R, P, Q, K and L; its later blocks, which name
    // no cycle, may carry them too.
    if (nc.cycle > 0) {
        return;
    }
    if (nc.setData || nc.rotation == 1) {
        return;  // G10 takes L, P, R and the axes as data, G68 X, Y and R
    }
    const bool straight = nc.motion == Motion::Rapid || nc.motion == Motion::Linear;
    for (const Address a : {Address::I, Address::J, Address::R}) {
        if (straight && !nc.dwell && (nc.wordMask & bit(a))) {
            tell(a, Message::UnusedArcWord, {"G" + std::to_string(static_cast<int>(nc.motion))});
        }
    }
    const bool call = nc.mCodes & mBit(98);
    const bool pUsed = call || (nc.mCodes & mBit(99)) || nc.dwell;
    if ((nc.wordMask & bit(Address::P)) && !pUsed) {
        tell(Address::P, Message::UnusedWord, {});
    }
    if ((nc.wordMask & bit(Address::L)) && !call) {
        tell(Address::L, Message::UnusedWord, {});
    }
    const bool arc = nc.motion == Motion::ArcCw || nc.motion == Motion::ArcCcw;
    for (const Address a : {Address::Q, Address::K}) {
        // K is the centre's Z beside G2 and G3 in the ZX and YZ planes.
        if ((nc.wordMask & bit(a)) && nc.motion != Motion::None && !(arc && a == Address::K)) {
            tell(a, Message::UnusedWord, {});
        }
    }
}

}  // namespace

NcWords readNcWords(LineReader& reader, std::vector<Op>& pool, const WordWarning& warn) {
    NcWords nc;
    unsigned groups = 0;
    for (reader.skipBlanks(); !reader.atEnd(); reader.skipBlanks()) {
        const int col = reader.column();
        const char letter = reader.readAddressLetter();
        const std::size_t index = kAddressLetters.find(letter);
        if (letter == 'G') {
            readGCode(reader, col, nc, groups);
        } else if (letter == 'M') {
            readMCode(reader, col, nc);
        } else if (index != std::string_view::npos) {
            readAddress(reader, col, static_cast<Address>(index), nc, pool);
        } else if (letter == 'N' || letter == 'O') {
            reader.failAt(Message::StartsBlockOnly, col, {std::string(1, letter)});
        } else {
            reader.failAt(Message::UnknownAddressLetter, col, {std::string(1, letter)});
        }
    }
    checkDwell(reader, nc);
    warnBareNumbers(nc, warn);
    warnUnusedWords(nc, warn);
    return nc;
}

NcBlock storeWords(const NcWords& read, CompiledText& text) {
    NcBlock nc = read;
    nc.firstWord = static_cast<std::int32_t>(text.words.size());
    for (int i = 0; i < kAddressCount; ++i) {
        if (nc.wordMask & (1u << i)) {
            text.words.push_back(read.words[i]);
            text.wordColumns.push_back(read.columns[i]);
        }
    }
    return nc;
}

void resolveCall(CompiledText& text, Block& block) {
    const NcBlock& nc = text.nc[block.nc];
    if (!(nc.mCodes & mBit(98))) {
        return;
    }
    if (!(nc.wordMask & bit(Address::P))) {
        text.diagnostics.push_back(makeDiagnostic(
            Message::CallNeedsP, text.programs[block.program].number, block.line, 0));
        block.kind = BlockKind::Invalid;
        return;
    }
    const Operand& p = *text.word(nc, Address::P);
    const int number = static_cast<int>(std::clamp(std::round(p.value), -1.0, 1e9));
    if (p.kind == Operand::Kind::Const && text.findProgram(number) == nullptr) {
        // P30100 is three calls of O100 where P's leading digits count the calls.
        constexpr int kRepeatPlace = 10000;
        const int other = number % kRepeatPlace;
        const bool repeat = number >= kRepeatPlace && text.findProgram(other) != nullptr;
        const int line = text.programs[block.program].number;
        text.diagnostics.push_back(
            repeat ? makeDiagnostic(Message::CallMissingProgramRepeat, line, block.line, 0,
                                    {std::to_string(number), std::to_string(number / kRepeatPlace),
                                     std::to_string(other)})
                   : makeDiagnostic(Message::CallMissingProgram, line, block.line, 0,
                                    {std::to_string(number)}));
        block.kind = BlockKind::Invalid;
    }
}

}  // namespace tesmara::check
