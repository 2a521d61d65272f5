#pragma once

#include <cstdint>

#include "check/read/compiled.hpp"
#include "program/indexed_table.hpp"

namespace tesmara::check {

// Properties of the codes the reader and the run share, one row per code:
// behaviour hangs on these, never on the order of an enum.

constexpr int kOpCodeCount = static_cast<int>(OpCode::Pow) + 1;

// What an operation does to the expression stack.
enum class OpKind : std::uint8_t {
    Push,        // a value onto the stack
    Unary,       // replaces the top: negation, an indirect variable
    Function,    // replaces the top: one of the operation table's functions
    Binary,      // two values to one
    Comparison,  // two values to 1 or 0
};

struct OpInfo {
    OpCode code;
    OpKind kind;
};

// One row per operation, in OpCode order (checked where it is defined).
inline constexpr OpInfo kOpInfo[] = {
    {OpCode::Const, OpKind::Push},
    {OpCode::Var, OpKind::Push},
    {OpCode::VarIndirect, OpKind::Unary},
    {OpCode::Neg, OpKind::Unary},
    {OpCode::Add, OpKind::Binary},
    {OpCode::Sub, OpKind::Binary},
    {OpCode::Mul, OpKind::Binary},
    {OpCode::Div, OpKind::Binary},
    {OpCode::Sin, OpKind::Function},
    {OpCode::Cos, OpKind::Function},
    {OpCode::Tan, OpKind::Function},
    {OpCode::Atan, OpKind::Function},
    {OpCode::Atan2, OpKind::Binary},
    {OpCode::Sqrt, OpKind::Function},
    {OpCode::Abs, OpKind::Function},
    {OpCode::Round, OpKind::Function},
    {OpCode::Fix, OpKind::Function},
    {OpCode::Fup, OpKind::Function},
    {OpCode::Asin, OpKind::Function},
    {OpCode::Acos, OpKind::Function},
    {OpCode::Ln, OpKind::Function},
    {OpCode::Exp, OpKind::Function},
    {OpCode::Bin, OpKind::Function},
    {OpCode::Bcd, OpKind::Function},
    {OpCode::RoundAddress, OpKind::Function},
    {OpCode::Eq, OpKind::Comparison},
    {OpCode::Ne, OpKind::Comparison},
    {OpCode::Gt, OpKind::Comparison},
    {OpCode::Ge, OpKind::Comparison},
    {OpCode::Lt, OpKind::Comparison},
    {OpCode::Le, OpKind::Comparison},
    {OpCode::And, OpKind::Binary},
    {OpCode::Or, OpKind::Binary},
    {OpCode::Xor, OpKind::Binary},
    {OpCode::Pow, OpKind::Binary},
};
static_assert(indexedByKey(kOpInfo, &OpInfo::code, kOpCodeCount),
              "one row per operation, indexed by it");

constexpr OpKind kindOf(OpCode code) {
    return kOpInfo[static_cast<int>(code)].kind;
}

struct AddressInfo {
    Address address;
    bool length;  // a length in mm: its least increment and decimal point matter
};

// One row per address, in Address order (checked where it is defined).
inline constexpr AddressInfo kAddressInfo[] = {
    {Address::X, true},  {Address::Y, true},  {Address::Z, true},  {Address::I, true},
    {Address::J, true},  {Address::R, true},  {Address::F, false}, {Address::S, false},
    {Address::T, false}, {Address::D, false}, {Address::H, false}, {Address::P, false},
    {Address::L, false}, {Address::Q, true},  {Address::K, false},
};
static_assert(indexedByKey(kAddressInfo, &AddressInfo::address, kAddressCount),
              "one row per address, indexed by it");

constexpr bool isLength(Address a) {
    return kAddressInfo[static_cast<int>(a)].length;
}

}  // namespace tesmara::check
