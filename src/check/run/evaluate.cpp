/*
 * Evaluates macro expressions stored as Op runs in a shared pool. expression is a stack machine
 * over any run, and pair is a fast path for two operands and one operation. Both send each
 * operation to function, special, bcd, binary or compare. fail keeps only the first fault, and
 * once one is set both return vacant. compare records in m_fragile when the tolerant and exact
 * answers differ, and reports the one m_exact picks.
 */
#include "check/run/evaluate.hpp"

#include <algorithm>
#include <numbers>

#include "check/read/codes.hpp"
#include "check/read/reader.hpp"
#include "check/read/variables.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

// Trig takes and returns degrees; inputs are multiplied by this, and arc results divided by it.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kWholeLimit = 9007199254740992.0;  // 2^53: every whole double below is exact

// The binary integer a logical operation works on.
std::int64_t bits(double v) {
    // Rounds to the nearest integer after clamping into the range where doubles are exact, so the
    // cast stays in range; AND of 6.4 and 3 is 6 & 3 = 2.
    return static_cast<std::int64_t>(std::round(std::clamp(v, -kWholeLimit, kWholeLimit)));
}

bool greater(double a, double b, bool exact) {
    // The tolerant form also demands a real gap: 1 + 1e-12 is not greater than 1 unless exact.
    return a > b && (exact || !nearlyEqual(a, b));
}

bool holdsExactly(OpCode code, double a, double b) {
    switch (code) {
        case OpCode::Eq:
            return a == b;
        case OpCode::Ne:
            return a != b;
        case OpCode::Gt:
            return a > b;
        case OpCode::Ge:
            return a >= b;
        case OpCode::Lt:
            return a < b;
        default:
            // Only comparison codes reach here, so the default is Le.
            return a <= b;
    }
}

}  // namespace

bool nearlyEqual(double a, double b) {
    // Tolerance is 1e-9 of the larger magnitude, or an absolute 1e-9 below 1: 1000 and
    // 1000.0000005 differ by 5e-7 ≤ 1e-6, so they are equal.
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-9 * scale;
}

void Evaluator::fail(Message message, std::vector<std::string> args) {
    // Later faults are dropped, so the message names the first cause.
    if (!m_failed) {
        m_failed = true;
        m_fault = {message, std::move(args)};
    }
}

double Evaluator::function(OpCode code, double a) {
    switch (code) {
        case OpCode::Sin:
            return std::sin(a * kDegree);
        case OpCode::Cos:
            return std::cos(a * kDegree);
        case OpCode::Tan: {
            // Distance of |a| mod 180 from 90: a = 270 gives fmod 90, distance 0, a fault; -90
            // also faults through fabs.
            const double offRight = std::fabs(std::fmod(std::fabs(a), 180.0) - 90.0);
            if (offRight < 1e-9) {
                fail(Message::TanOf90, {formatShort(a)});
                return 0.0;
            }
            return std::tan(a * kDegree);
        }
        case OpCode::Atan:
            return std::atan(a) / kDegree;
        case OpCode::Sqrt:
            if (a < 0.0) {
                fail(Message::SqrtOfNegative, {formatShort(a)});
                return 0.0;
            }
            return std::sqrt(a);
        case OpCode::Abs:
            return std::fabs(a);
        case OpCode::Round:
            return std::round(a);
        case OpCode::Fix:
            return std::trunc(a);
        case OpCode::RoundAddress:
            // Rounds to three decimals: 1.23456 becomes 1.235.
            return std::round(a * 1000.0) / 1000.0;
        case OpCode::Fup:
            // Rounds away from zero: 1.2 becomes 2, and -1.2 becomes -2.
            return a < 0.0 ? std::floor(a) : std::ceil(a);
        default:
            return special(code, a);
    }
}

// The functions with a domain, as the 0i operation table gives them: ASIN
// and ACOS of -1 to 1 (alarm 111 outside; ASIN answers 270-90 degrees, the
// default of parameter 6004#0 NAT), LN of more than 0; BIN and BCD convert
// whole numbers of up to eight decimal digits.
double Evaluator::special(OpCode code, double a) {
    switch (code) {
        case OpCode::Asin:
        case OpCode::Acos:
            if (std::fabs(a) > 1.0) {
                fail(Message::ArcFunctionDomain,
                     {code == OpCode::Asin ? "ASIN" : "ACOS", formatShort(a, 6)});
                return 0.0;
            }
            if (code == OpCode::Acos) {
                return std::acos(a) / kDegree;
            }
            // Negative arcsines move up by 360: ASIN of -0.5 is -30, returned as 330.
            return a < 0.0 ? 360.0 + std::asin(a) / kDegree : std::asin(a) / kDegree;
        case OpCode::Ln:
            if (a <= 0.0) {
                fail(Message::LnDomain, {formatShort(a, 6)});
                return 0.0;
            }
            return std::log(a);
        case OpCode::Exp:
            return std::exp(a);
        default:
            // Only BIN and BCD remain for this default.
            return bcd(code == OpCode::Bin, a);
    }
}

double Evaluator::bcd(bool toBinary, double a) {
    constexpr double kLargest = 99999999.0;  // eight digits: 32 bits of BCD
    const char* name = toBinary ? "BIN" : "BCD";
    // Fractions, negatives and values past the operation's bound are refused before any digit is
    // read.
    if (a != std::trunc(a) || a < 0.0 || a > (toBinary ? 4294967295.0 : kLargest)) {
        fail(Message::BcdDomain, {name, formatShort(a, 6)});
        return 0.0;
    }
    auto n = static_cast<std::uint64_t>(a);
    std::uint64_t result = 0;
    std::uint64_t place = 1;
    // BIN reads a's hex digits as decimal digits: 37 (hex 25) gives 5 + 2·10 = 25. BCD goes the
    // other way: 25 gives 5 + 2·16 = 37.
    for (; n != 0; place *= toBinary ? 10 : 16) {
        const std::uint64_t digit = toBinary ? n % 16 : n % 10;
        // Only BIN can see a digit above 9: 26 is hex 1A, not valid BCD, so it faults.
        if (digit > 9) {
            fail(Message::BcdDomain, {name, formatShort(a, 6)});
            return 0.0;
        }
        result += digit * place;
        n /= toBinary ? 16 : 10;
    }
    return static_cast<double>(result);
}

double Evaluator::binary(OpCode code, double a, double b) {
    switch (code) {
        case OpCode::Add:
            return a + b;
        case OpCode::Sub:
            return a - b;
        case OpCode::Mul:
            return a * b;
        case OpCode::Div:
            if (b == 0.0) {
                fail(Message::DivisionByZero, {formatShort(a)});
                return 0.0;
            }
            return a / b;
        case OpCode::Atan2: {
            const double r = std::atan2(a, b) / kDegree;
            // Maps into 0 to 360: ATAN of -1 and 0 gives -90, returned as 270.
            return r < 0.0 ? r + 360.0 : r;
        }
        case OpCode::And:
            return static_cast<double>(bits(a) & bits(b));
        case OpCode::Or:
            return static_cast<double>(bits(a) | bits(b));
        case OpCode::Xor:
            return static_cast<double>(bits(a) ^ bits(b));
        default:
            // No real power: a negative base with a fractional exponent, or 0
            // to a negative one.
            if ((a < 0.0 && b != std::trunc(b)) || (a == 0.0 && b < 0.0)) {
                fail(Message::PowDomain, {formatShort(a, 6), formatShort(b, 6)});
                return 0.0;
            }
            return std::pow(a, b);
    }
}

// EQ and NE tell vacant from 0; the order comparisons read vacant as 0.
double Evaluator::compare(OpCode code, double a, double b) {
    if (code == OpCode::Eq || code == OpCode::Ne) {
        // Vacant equals only vacant: vacant EQ vacant is 1, and vacant EQ 0 is 0.
        if (isVacant(a) || isVacant(b)) {
            return (isVacant(a) && isVacant(b)) == (code == OpCode::Eq) ? 1.0 : 0.0;
        }
    }
    // Order comparisons, and EQ or NE of two non-vacant values, continue with vacant read as 0.
    a = orZero(a);
    b = orZero(b);
    // Equal, or apart by more than the tolerance, finite numbers compare the
    // same both ways; mostly they are.
    if (std::isfinite(a) && std::isfinite(b) && (a == b || !nearlyEqual(a, b))) {
        return holdsExactly(code, a, b) ? 1.0 : 0.0;
    }
    // Index 0 holds the tolerant answer, index 1 the exact one: 1 EQ 1 + 1e-12 is 1 tolerant and 0
    // exact.
    bool result[2];
    for (const bool exact : {false, true}) {
        switch (code) {
            case OpCode::Eq:
                result[exact] = exact ? a == b : nearlyEqual(a, b);
                break;
            case OpCode::Ne:
                result[exact] = exact ? a != b : !nearlyEqual(a, b);
                break;
            case OpCode::Gt:
                result[exact] = greater(a, b, exact);
                break;
            case OpCode::Ge:
                result[exact] = !greater(b, a, exact);
                break;
            case OpCode::Lt:
                result[exact] = greater(b, a, exact);
                break;
            default:
                result[exact] = !greater(a, b, exact);
                break;
        }
    }
    // Sticky: one comparison whose answers differ marks the whole evaluation fragile.
    m_fragile = m_fragile || result[0] != result[1];
    return result[m_exact] ? 1.0 : 0.0;
}

// Two plain values and one operation, with the work, faults and results
// the expression machine gives them.
double Evaluator::pair(const Operand& o) {
    // The three ops are laid out as operand, operand, operation; m_work counts them as expression
    // would.
    const Op* op = m_pool.data() + o.first;
    m_work += 3;
    const double a = op[0].code == OpCode::Var ? m_vars[op[0].var] : op[0].value;
    const double b = op[1].code == OpCode::Var ? m_vars[op[1].var] : op[1].value;
    double r = 0.0;
    switch (op[2].code) {
        case OpCode::Add:
            r = orZero(a) + orZero(b);
            break;
        case OpCode::Sub:
            r = orZero(a) - orZero(b);
            break;
        case OpCode::Mul:
            r = orZero(a) * orZero(b);
            break;
        // Any code other than Add, Sub and Mul is handled as a comparison, which sees raw values
        // so vacant stays distinct.
        default: {
            const double c = compare(op[2].code, a, b);
            return m_failed ? vacant() : c;
        }
    }
    // Inf or NaN from an arithmetic step is reported as Overflow.
    if (!std::isfinite(r)) {
        fail(Message::Overflow);
    }
    return m_failed ? vacant() : r;
}

double Evaluator::expression(const Operand& o) {
    // No depth checks are made: the run must be a well-formed postfix sequence whose depth fits
    // kStackSize.
    double stack[kStackSize];
    int top = -1;
    const Op* op = m_pool.data() + o.first;
    const Op* const end = op + o.count;
    // Work counts the whole run up front, even when a fault returns early.
    m_work += o.count;
    for (; op != end; ++op) {
        switch (op->code) {
            case OpCode::Const:
                stack[++top] = op->value;
                continue;
            case OpCode::Var:
                stack[++top] = m_vars[op->var];
                continue;
            case OpCode::VarIndirect: {
                // The top holds a variable number, rounded to the nearest integer; #2001 is read
                // as #10001 through canonicalVariable.
                const double n = std::round(orZero(stack[top]));
                const int number = n >= 0 && n < kVariableSpace ? static_cast<int>(n) : -1;
                if (number < 0 || !isReadableVariable(canonicalVariable(number))) {
                    fail(Message::NotAVariable, {formatShort(stack[top])});
                    return vacant();
                }
                stack[top] = m_vars[canonicalVariable(number)];
                continue;
            }
            case OpCode::Neg:
                stack[top] = -orZero(stack[top]);
                continue;
            case OpCode::Eq:
            case OpCode::Ne:
            case OpCode::Gt:
            case OpCode::Ge:
            case OpCode::Lt:
            case OpCode::Le: {
                // Comparisons get raw values so EQ and NE can tell vacant apart; the two operands
                // become one result.
                const double r = compare(op->code, stack[top - 1], stack[top]);
                stack[--top] = r;
                continue;
            }
            default:
                break;
        }
        // Functions and binary operations read vacant as 0; a function replaces the top, and a
        // binary operation pops one.
        if (kindOf(op->code) == OpKind::Function) {
            stack[top] = function(op->code, orZero(stack[top]));
        } else {
            const double r = binary(op->code, orZero(stack[top - 1]), orZero(stack[top]));
            stack[--top] = r;
        }
        // Catches results such as EXP of 1000, which comes out infinite.
        if (!m_failed && !std::isfinite(stack[top])) {
            fail(Message::Overflow);
        }
        if (m_failed) {
            return vacant();
        }
    }
    return m_failed ? vacant() : stack[top];
}

}  // namespace tesmara::check
