// The control's system variables: where the machine stands, its modes, the
// timers, the part counters and the offsets a program reads and sets.
#include <algorithm>

#include "check/read/variables.hpp"
#include "check/run/machine.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

constexpr double kSecondsPerHour = 3600.0;

// The modal G code of each group #4001..#4022 reads: the groups this check
// runs from the modes, the others at the mode a control powers on with;
// groups with no code in the profile read vacant.
void modalGroups(const ModalState& s, bool modalCall, double* v) {
    std::fill(v + 4001, v + 4023, vacant());
    v[4001] = static_cast<double>(static_cast<int>(s.motion));
    v[4002] = 17 + s.plane;
    v[4003] = s.absolute ? 90 : 91;
    v[4004] = 22;
    v[4005] = 94;
    v[4006] = 21;
    v[4007] = s.compensation == Compensation::Off    ? 40
              : s.compensation == Compensation::Left ? 41
                                                     : 42;
    v[4008] = s.lengthComp ? 43 : 49;
    v[4009] = s.cycle.code != 0 ? s.cycle.code : 80;
    v[4010] = s.cycle.toInitial ? 98 : 99;
    v[4011] = 50;
    v[4012] = modalCall ? 66 : 67;
    v[4013] = 97;
    v[4014] = 54 + s.workOffset;
    v[4015] = 64;
    v[4016] = s.rotation.on ? 68 : 69;
    v[4017] = s.polar ? 16 : 15;
}

}  // namespace

// Offsets as the run starts: the work offsets given, the radius of each
// register the tool table fills, every other offset zero.
void Machine::setUpSystemVariables() {
    double* v = m_vars.data();
    std::fill(v + kExternalOffset, v + kExternalOffset + 3, 0.0);
    for (int i = 0; i < kWorkOffsetCount; ++i) {
        const Point3& o = m_options.workOffsets[static_cast<std::size_t>(i)];
        double* at = v + kExternalOffset + kWorkOffsetStep * (i + 1);
        at[0] = o.x;
        at[1] = o.y;
        at[2] = o.z;
    }
    for (const int bank : {kLengthWear, kLengthGeometry, kRadiusWear, kRadiusGeometry}) {
        std::fill(v + bank + 1, v + bank + kOffsetRegisters + 1, 0.0);
    }
    for (const ToolEntry& t : m_options.tools.tools) {
        const int reg = t.radiusRegister != 0 ? t.radiusRegister : t.tool;
        if (reg >= 1 && reg <= kOffsetRegisters) {
            v[kRadiusGeometry + reg] = t.diameter / 2;
        }
    }
    v[kMillisecondTimer] = v[kHourTimer] = 0.0;
    v[3901] = 0.0;
    v[3902] = 0.0;
}

void Machine::refreshSystemVariables() {
    double* v = m_vars.data();
    const ModalState& s = *m_state;
    const Point3 origin = m_planner.origin(s);
    const Point3 work{s.position.x - origin.x, s.position.y - origin.y, s.position.z - origin.z};
    // The block's end point and the present position are one where nothing
    // is buffered ahead; the machine position leaves the tool length out.
    for (const int at : {5001, 5041}) {
        v[at] = work.x;
        v[at + 1] = work.y;
        v[at + 2] = work.z;
    }
    v[5021] = s.position.x;
    v[5022] = s.position.y;
    v[5023] = s.position.z;
    modalGroups(s, !m_modalCalls.empty(), v);
    v[4102] = vacant();
    v[4107] = s.compensationRegister;
    v[4109] = s.feed;
    v[4111] = s.lengthRegister;
    v[4113] = m_lastM >= 0 ? m_lastM : vacant();
    v[4115] = m_text.programs[m_program].number;
    v[4119] = s.speed;
    v[4120] = s.selectedTool;
    // N: the last sequence number at or before this block in its program.
    v[4114] = vacant();
    int passed = -1;
    for (const Label& l : m_text.programs[m_program].labels) {
        if (l.block < m_pc && l.block > passed) {
            passed = l.block;
            v[4114] = l.number;
        }
    }
    const double seconds = m_result.summary.cycleSeconds;
    v[kMillisecondTimer] = m_timerBase[0] + seconds * 1000.0;
    v[kHourTimer] = m_timerBase[1] + seconds / kSecondsPerHour;
}

bool Machine::setSystemVariable(const Block& block, int number, double value) {
    const Place at = place(block);
    switch (number) {
        case kStopVariable:
            m_warnings.warn(at, Message::StopWithMessage,
                            {block.message >= 0 ? m_text.messages[block.message] : std::string()});
            return true;
        case 3003:
        case 3004:
            m_warnings.warn(at, Message::NoEffectVariable,
                            {std::to_string(number), formatShort(orZero(value))});
            return true;
        case kMillisecondTimer:
            m_timerBase[0] = orZero(value) - m_result.summary.cycleSeconds * 1000.0;
            return true;
        case kHourTimer:
            m_timerBase[1] = orZero(value) - m_result.summary.cycleSeconds / kSecondsPerHour;
            return true;
        default:
            break;
    }
    // Offsets are numbers: a vacant one is zero.
    m_vars[number] =
        isWorkOffsetVariable(number) || isOffsetVariable(number) ? orZero(value) : value;
    if (m_audience.listening()) [[unlikely]] {
        m_audience.now().variable(number, value, at);
    }
    return true;
}

}  // namespace tesmara::check

namespace tesmara::check {

// G10: L2 P0..P6 sets the external shift or G54..G59 from the axes, L10 to
// L13 the length or radius geometry or wear of register P to R; under G91
// the values add to what the offsets hold.
bool Machine::setData(const NcBlock& nc, const Words& w) {
    if (!w.has(Address::L)) {
        return error(Message::DataSettingNeedsL);
    }
    const int l = whole(w[Address::L]);
    const std::string name = formatShort(w[Address::L]);
    const bool absolute = nc.absolute >= 0 ? nc.absolute == 1 : m_state->absolute;
    const int p = w.has(Address::P) ? whole(w[Address::P]) : -1;
    const std::string pText = w.has(Address::P) ? formatShort(w[Address::P]) : std::string();
    const int pColumn = m_text.column(nc, Address::P);
    const auto set = [&](int number, double value) {
        m_vars[number] = (absolute ? 0.0 : m_vars[number]) + value;
    };
    if (l == 2) {
        if (p < 0 || p > kWorkOffsetCount) {
            return error(Message::DataSettingBadRegister,
                         {name, pText, "0", std::to_string(kWorkOffsetCount)}, pColumn);
        }
        const int first = kExternalOffset + kWorkOffsetStep * p;
        const Address axes[] = {Address::X, Address::Y, Address::Z};
        for (int i = 0; i < 3; ++i) {
            if (w.has(axes[i])) {
                set(first + i, w[axes[i]]);
            }
        }
        return true;
    }
    if (l < 10 || l > 13) {
        return error(Message::DataSettingUnknownL, {name}, m_text.column(nc, Address::L));
    }
    if (p < 1 || p > kOffsetRegisters) {
        return error(Message::DataSettingBadRegister,
                     {name, pText, "1", std::to_string(kOffsetRegisters)}, pColumn);
    }
    if (!w.has(Address::R)) {
        return error(Message::DataSettingNeedsR, {name});
    }
    constexpr int kBanks[] = {kLengthGeometry, kLengthWear, kRadiusGeometry, kRadiusWear};
    set(kBanks[l - 10] + p, w[Address::R]);
    return true;
}

}  // namespace tesmara::check
