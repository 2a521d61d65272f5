#include "check/read/reader.hpp"

#include <utility>

#include "base/number_read.hpp"
#include "check/read/characters.hpp"
#include "check/read/codes.hpp"
#include "check/read/variables.hpp"

namespace tesmara::check {

namespace {

constexpr int kMaxBracketDepth = 5;
constexpr int kMaxSigns = 2;

bool isPrintable(char c) {
    return c >= ' ' && c < 0x7f;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

struct Keyword {
    std::string_view name;
    OpCode code;
};

constexpr Keyword kComparisons[] = {
    {"EQ", OpCode::Eq}, {"NE", OpCode::Ne}, {"GT", OpCode::Gt},
    {"GE", OpCode::Ge}, {"LT", OpCode::Lt}, {"LE", OpCode::Le},
};

// The functions of Custom Macro B's operation table (e.g. a 0i manual's
// table 12-3 "变量运算功能表", cfanz.cn/mobile/resource/detail/BGLyggOrlwZqr,
// and kentechinc.biz's "Fanuc Macro Programming Training Series Part 5"):
// SIN COS TAN ASIN ACOS ATAN SQRT ABS BIN BCD ROUND FIX FUP LN EXP, plus POW
// of the later controls. ADP is left out: what it gives depends on the
// control's input increment setting.
constexpr Keyword kFunctions[] = {
    {"SIN", OpCode::Sin},     {"COS", OpCode::Cos},   {"TAN", OpCode::Tan},
    {"ATAN", OpCode::Atan},   {"SQRT", OpCode::Sqrt}, {"ABS", OpCode::Abs},
    {"ROUND", OpCode::Round}, {"FIX", OpCode::Fix},   {"FUP", OpCode::Fup},
    {"ASIN", OpCode::Asin},   {"ACOS", OpCode::Acos}, {"LN", OpCode::Ln},
    {"EXP", OpCode::Exp},     {"BIN", OpCode::Bin},   {"BCD", OpCode::Bcd},
    {"POW", OpCode::Pow},
};

template <std::size_t N>
const Keyword* findKeyword(const Keyword (&table)[N], std::string_view name) {
    for (const Keyword& k : table) {
        if (k.name == name) {
            return &k;
        }
    }
    return nullptr;
}

// Two literals or variables and one operation the evaluator takes without
// its stack: addition, subtraction, multiplication or a comparison.
bool isPair(const std::vector<Op>& ops) {
    const auto plain = [](const Op& op) {
        return op.code == OpCode::Const || op.code == OpCode::Var;
    };
    if (ops.size() != 3 || !plain(ops[0]) || !plain(ops[1])) {
        return false;
    }
    const OpCode code = ops[2].code;
    return code == OpCode::Add || code == OpCode::Sub || code == OpCode::Mul ||
           kindOf(code) == OpKind::Comparison;
}

// How deep the postfix code drives the stack; -1 when it underflows.
int stackDepth(const std::vector<Op>& ops) {
    int depth = 0;
    int deepest = 0;
    for (const Op& op : ops) {
        switch (kindOf(op.code)) {
            case OpKind::Push:
                ++depth;
                break;
            case OpKind::Unary:
            case OpKind::Function:
                break;
            case OpKind::Binary:
            case OpKind::Comparison:
                --depth;
                break;
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

}  // namespace

void LineReader::fail(Message message, std::vector<std::string> args) const {
    failAt(message, column(), std::move(args));
}

void LineReader::failAt(Message message, int column, std::vector<std::string> args) const {
    throw ReadError{message, column, std::move(args)};
}

void LineReader::failOnCharacter(Message printable, bool numberExpected) const {
    const char c = peek();
    if (isPrintable(c) && c != ' ') {
        fail(printable, {std::string(1, c)});
    }
    const bool inNumber =
        numberExpected || (m_pos > 0 && (isDigit(m_text[m_pos - 1]) || m_text[m_pos - 1] == '.'));
    const CharacterProblem problem = describeCharacter(
        m_text, m_pos, inNumber ? Message::NotANumberCharacter : Message::ForeignCharacter);
    fail(problem.message, problem.args);
}

void LineReader::checkBrackets() const {
    if (m_text.find('[') == std::string_view::npos && m_text.find(']') == std::string_view::npos) {
        return;
    }
    std::vector<int> open;
    bool inComment = false;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (inComment) {
            inComment = c != ')';
        } else if (c == '(') {
            inComment = true;
        } else if (c == '[') {
            open.push_back(static_cast<int>(i) + 1);
        } else if (c == ']') {
            if (open.empty()) {
                failAt(Message::BracketUnmatchedClose, static_cast<int>(i) + 1);
            }
            open.pop_back();
        }
    }
    if (!open.empty()) {
        failAt(Message::BracketNeverClosed, open.back());
    }
}

void LineReader::skipBlanksAndComments() {
    while (!atEnd()) {
        const char c = m_text[m_pos];
        if (c == ' ' || c == '\t') {
            ++m_pos;
        } else if (c == '(') {
            const std::size_t close = m_text.find(')', m_pos);
            const std::size_t end = close == std::string_view::npos ? m_text.size() : close;
            m_comment = m_text.substr(m_pos + 1, end - m_pos - 1);
            m_pos = close == std::string_view::npos ? end : end + 1;
        } else {
            return;
        }
    }
}

std::string_view LineReader::peekWord() const {
    std::size_t end = m_pos;
    while (end < m_text.size() && isUpper(m_text[end])) {
        ++end;
    }
    return m_text.substr(m_pos, end - m_pos);
}

char LineReader::readAddressLetter() {
    const std::string_view word = peekWord();
    if (word.empty()) {
        failOnCharacter(Message::NotExpectedHere);
    }
    if (word.size() > 1) {
        fail(Message::NotAnAddress, {std::string(word)});
    }
    advance();
    return word[0];
}

std::string_view LineReader::readWord() {
    const std::size_t start = m_pos;
    while (!atEnd() && isUpper(m_text[m_pos])) {
        ++m_pos;
    }
    return m_text.substr(start, m_pos - start);
}

int LineReader::readInteger(std::string_view what) {
    skipBlanks();
    const std::size_t start = m_pos;
    while (!atEnd() && isDigit(m_text[m_pos]) && m_pos - start < 9) {
        ++m_pos;
    }
    if (m_pos == start) {
        fail(Message::WholeNumberNeeded, {std::string(what)});
    }
    if (!atEnd() && (isDigit(peek()) || peek() == '.')) {
        fail(Message::WholeNumberTooLong, {std::string(what)});
    }
    return *wholeNumber<int>(m_text.substr(start, m_pos - start));  // at most 9 digits
}

void LineReader::expect(char c, Message missing) {
    skipBlanks();
    if (peek() != c) {
        fail(missing);
    }
    ++m_pos;
}

double LineReader::readNumber(bool& hadPoint) {
    const std::size_t start = m_pos;
    PlainDecimal number;
    while (!atEnd() && isDigit(peek())) {
        number.digit(m_text[m_pos++]);
    }
    hadPoint = peek() == '.';
    if (hadPoint) {
        number.point();
        ++m_pos;
        while (!atEnd() && isDigit(peek())) {
            number.digit(m_text[m_pos++]);
        }
    }
    if (number.digits() == 0) {
        failAt(Message::NumberMissing, static_cast<int>(start) + 1);
    }
    if (peek() == ',' && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1]) &&
        m_depth != m_listDepth) {
        fail(Message::DecimalComma);
    }
    if (peek() == '.') {
        fail(Message::TwoDecimalPoints);
    }
    const std::optional<double> value = number.value(m_text.substr(start, m_pos - start));
    if (!value) {
        failAt(Message::NumberOutOfRange, static_cast<int>(start) + 1);
    }
    return *value;
}

int LineReader::readTargetVariable(std::vector<Op>& pool, Operand& indirect) {
    const int col = column();
    expect('#', Message::HashExpected);
    if (peek() == '[') {
        std::vector<Op> ops;
        parseBracket(ops);
        indirect = finish(ops, pool);
        return -1;
    }
    const int n = readInteger("#");
    if (n == 0) {
        failAt(Message::VariableZeroSet, col);
    }
    if (!isStoredVariable(n) && !isSettableSystemVariable(canonicalVariable(n))) {
        failAt(Message::VariableNotSettable, col, {std::to_string(n)});
    }
    return canonicalVariable(n);
}

Operand LineReader::readOperand(std::string_view what, std::vector<Op>& pool, bool& plainNumber,
                                bool& hadPoint) {
    skipBlanks();
    std::vector<Op> ops;
    const bool negative = peek() == '-';
    if (negative || peek() == '+') {
        ++m_pos;
        skipBlanks();
    }
    plainNumber = isDigit(peek()) || peek() == '.';
    hadPoint = false;
    if (plainNumber) {
        // Most words are a number: no expression to build.
        const double value = readNumber(hadPoint);
        Operand out;
        out.value = negative ? -value : value;
        return out;
    }
    if (peek() == '#') {
        parseVariable(ops);
    } else if (peek() == '[') {
        parseBracket(ops);
    } else if (atEnd() || isPrintable(peek())) {
        fail(Message::NoValue, {std::string(what)});
    } else {
        failOnCharacter(Message::NoValue, true);
    }
    if (negative) {
        ops.push_back({OpCode::Neg});
    }
    return finish(ops, pool);
}

Operand LineReader::readExpression(std::vector<Op>& pool) {
    std::vector<Op> ops;
    skipBlanks();
    if (atEnd()) {
        fail(Message::NothingAfterEquals);
    }
    parseOr(ops);
    return finish(ops, pool);
}

Operand LineReader::finish(std::vector<Op>& ops, std::vector<Op>& pool) const {
    Operand out;
    if (ops.size() == 1 && ops[0].code == OpCode::Const) {
        out.value = ops[0].value;
        return out;
    }
    if (ops.size() == 2 && ops[0].code == OpCode::Const && ops[1].code == OpCode::Neg) {
        out.value = -ops[0].value;
        return out;
    }
    const bool bare = ops.size() == 1 && ops[0].code == OpCode::Var;
    const bool negated =
        ops.size() == 2 && ops[0].code == OpCode::Var && ops[1].code == OpCode::Neg;
    if (bare || negated) {
        out.kind = bare ? Operand::Kind::Var : Operand::Kind::NegVar;
        out.var = ops[0].var;
        return out;
    }
    if (stackDepth(ops) > kStackSize) {
        fail(Message::ExpressionTooLong);
    }
    out.kind = isPair(ops) ? Operand::Kind::Pair : Operand::Kind::Expr;
    out.first = static_cast<int>(pool.size());
    out.count = static_cast<int>(ops.size());
    pool.insert(pool.end(), ops.begin(), ops.end());
    return out;
}

void LineReader::parseOr(std::vector<Op>& out) {
    parseAnd(out);
    for (;;) {
        skipBlanks();
        const std::size_t save = m_pos;
        const std::string_view word = readWord();
        if (word != "OR" && word != "XOR") {
            m_pos = save;
            return;
        }
        parseAnd(out);
        out.push_back({word == "OR" ? OpCode::Or : OpCode::Xor});
    }
}

void LineReader::parseAnd(std::vector<Op>& out) {
    parseCompare(out);
    for (;;) {
        skipBlanks();
        const std::size_t save = m_pos;
        if (readWord() != "AND") {
            m_pos = save;
            return;
        }
        parseCompare(out);
        out.push_back({OpCode::And});
    }
}

void LineReader::parseCompare(std::vector<Op>& out) {
    parseSum(out);
    skipBlanks();
    const std::size_t save = m_pos;
    const Keyword* cmp = findKeyword(kComparisons, readWord());
    if (cmp == nullptr) {
        m_pos = save;
        return;
    }
    parseSum(out);
    out.push_back({cmp->code});
}

void LineReader::parseSum(std::vector<Op>& out) {
    parseProduct(out);
    for (;;) {
        skipBlanks();
        const char c = peek();
        if (c != '+' && c != '-') {
            return;
        }
        ++m_pos;
        parseProduct(out);
        out.push_back({c == '+' ? OpCode::Add : OpCode::Sub});
    }
}

void LineReader::parseProduct(std::vector<Op>& out) {
    parseUnary(out);
    for (;;) {
        skipBlanks();
        const char c = peek();
        if (c != '*' && c != '/') {
            return;
        }
        ++m_pos;
        parseUnary(out);
        out.push_back({c == '*' ? OpCode::Mul : OpCode::Div});
    }
}

// Signs are read in a loop, not by recursion, so no text can exhaust the stack.
void LineReader::parseUnary(std::vector<Op>& out) {
    bool negative = false;
    int signs = 0;
    for (skipBlanks(); peek() == '-' || peek() == '+'; skipBlanks()) {
        if (++signs > kMaxSigns) {
            fail(Message::TooManySigns, {std::to_string(kMaxSigns)});
        }
        negative ^= peek() == '-';
        ++m_pos;
    }
    parsePrimary(out);
    if (negative) {
        out.push_back({OpCode::Neg});
    }
}

void LineReader::parsePrimary(std::vector<Op>& out) {
    skipBlanks();
    const char c = peek();
    if (isDigit(c) || c == '.') {
        bool hadPoint = false;
        out.push_back({OpCode::Const, 0, readNumber(hadPoint)});
    } else if (c == '#') {
        parseVariable(out);
    } else if (c == '[') {
        parseBracket(out);
    } else if (isUpper(c)) {
        const int col = column();
        parseFunction(readWord(), col, out);
    } else if (atEnd()) {
        fail(Message::ExpressionEndsEarly);
    } else {
        failOnCharacter(Message::CannotStandInExpression, true);
    }
}

void LineReader::parseBracket(std::vector<Op>& out) {
    if (++m_depth > kMaxBracketDepth) {
        fail(Message::BracketsTooDeep);
    }
    ++m_pos;
    parseOr(out);
    expect(']', Message::CloseBracketExpected);
    --m_depth;
}

void LineReader::parseVariable(std::vector<Op>& out) {
    const int col = column();
    ++m_pos;
    if (peek() == '[') {
        parseBracket(out);
        out.push_back({OpCode::VarIndirect});
        m_readsMachine = true;  // it may name one
        return;
    }
    const int n = canonicalVariable(readInteger("#"));
    if (!isReadableVariable(n)) {
        failAt(Message::VariableNotReadable, col, {std::to_string(n)});
    }
    m_readsMachine = m_readsMachine || isMachineVariable(n);
    out.push_back({OpCode::Var, n});
}

void LineReader::parseFunction(std::string_view name, int col, std::vector<Op>& out) {
    const Keyword* fn = findKeyword(kFunctions, name);
    if (fn == nullptr) {
        failAt(Message::NotAFunction, col, {std::string(name)});
    }
    skipBlanks();
    if (peek() != '[') {
        fail(Message::FunctionNeedsBracket, {std::string(name)});
    }
    if (fn->code == OpCode::Pow) {
        parseArguments(name, true, out);
        out.push_back({OpCode::Pow});
        return;
    }
    // ATAN[y,x] is the later controls' spelling of ATAN[y]/[x].
    if (fn->code == OpCode::Atan && parseArguments(name, false, out)) {
        out.push_back({OpCode::Atan2});
        return;
    }
    if (fn->code != OpCode::Atan) {
        parseBracket(out);
    }
    skipBlanks();
    if (fn->code == OpCode::Atan && peek() == '/' && m_pos + 1 < m_text.size() &&
        m_text[m_pos + 1] == '[') {
        ++m_pos;
        parseBracket(out);
        out.push_back({OpCode::Atan2});
        return;
    }
    out.push_back({fn->code});
}

// "[a,b]", or with `required` false also "[a]": whether there were two.
bool LineReader::parseArguments(std::string_view name, bool required, std::vector<Op>& out) {
    if (++m_depth > kMaxBracketDepth) {
        fail(Message::BracketsTooDeep);
    }
    ++m_pos;
    const int outer = std::exchange(m_listDepth, m_depth);
    parseOr(out);
    skipBlanks();
    const bool two = peek() == ',';
    if (two) {
        ++m_pos;
        parseOr(out);
    } else if (required) {
        fail(Message::TwoArgumentsExpected, {std::string(name)});
    }
    m_listDepth = outer;
    expect(']', Message::CloseBracketExpected);
    --m_depth;
    return two;
}

}  // namespace tesmara::check
