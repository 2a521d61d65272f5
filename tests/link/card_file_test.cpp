// The files each control family reads from a stick or a card: names, bytes
// and what is refused.
#include <gtest/gtest.h>

#include <variant>

#include "link/card_file.hpp"
#include "link/link_text.hpp"

namespace tesmara::link {
namespace {

TEST(CardFile, NamesAndBytesForEachFamily) {
    const std::string program = "%\n(PLATE 1)\nO12 (FACE)\nG0 X0\r\nM30\n%\n";
    struct Case {
        const char* family;
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"o4", "O0012", "%\r\n(PLATE 1)\r\nO12 (FACE)\r\nG0 X0\r\nM30\r\n%\r\n"},
        {"o4-nc", "O0012.NC", "%\r\n(PLATE 1)\r\nO12 (FACE)\r\nG0 X0\r\nM30\r\n%\r\n"},
        {"o8-nc", "O00000012.NC", "%\n(PLATE 1)\nO12 (FACE)\nG0 X0\nM30\n%\n"},
        {"pc-utf8", "O12.nc", "%\n(PLATE 1)\nO12 (FACE)\nG0 X0\nM30\n%\n"},
    };
    for (const Case& c : cases) {
        const auto file = cardFile(program, *findCardFamily(c.family));
        ASSERT_TRUE(std::holds_alternative<CardFile>(file)) << c.family;
        EXPECT_EQ(std::get<CardFile>(file).name, c.name);
        EXPECT_EQ(std::get<CardFile>(file).bytes, c.bytes) << c.family;
    }
    // A program as tapes numbered it, with a colon.
    const auto colon = cardFile(":0345\nM30\n", *findCardFamily("o4-nc"));
    EXPECT_EQ(std::get<CardFile>(colon).name, "O0345.NC");
}

TEST(CardFile, WhatAFamilyCannotTakeIsRefusedWithItsReason) {
    const CardFamily& o4 = *findCardFamily("o4");
    struct Case {
        std::string program;
        const CardFamily* family;
        std::uint64_t memory;
        CardProblem problem;
        const char* chinese;
    };
    const Case cases[] = {
        {"G0 X0\nM30\n", &o4, 0, CardProblem::NoNumber, "a.nc：程序没有可用来命名文件的 O 号"},
        {"O12345\nM30\n", &o4, 0, CardProblem::WideNumber,
         "a.nc：O12345 的位数超过了 o4 的文件名所能容纳的位数"},
        {"O12\nG0 X0 (粗铣)\nM30\n", &o4, 0, CardProblem::NotAscii,
         "a.nc：第 2 行含有非 ASCII 字符（中文注释？）；o4 只能显示 ASCII"},
        {"O12\nG0 X0\nM30\n", &o4, 16, CardProblem::TooLarge,
         "a.nc 在卡上占 23 字节；机床的内存只能容纳 16 字节"},
        {"O12\n" + std::string(5000, 'G') + "\n", &o4, 0, CardProblem::TooLong,
         "a.nc：第 2 行超过 4096 个字符"},
    };
    for (const Case& c : cases) {
        const auto file = cardFile(c.program, *c.family, c.memory);
        ASSERT_TRUE(std::holds_alternative<CardRefusal>(file)) << c.chinese;
        const CardRefusal& refusal = std::get<CardRefusal>(file);
        EXPECT_EQ(refusal.problem, c.problem);
        EXPECT_EQ(cardRefusalText(refusal, *c.family, "a.nc", Language::Chinese), c.chinese);
    }
    // A control that shows Chinese takes the comment as it is.
    const auto wide = cardFile("O12\nG0 X0 (粗铣)\nM30\n", *findCardFamily("pc-utf8"));
    EXPECT_EQ(std::get<CardFile>(wide).bytes, "%\nO12\nG0 X0 (粗铣)\nM30\n%\n");
}

}  // namespace
}  // namespace tesmara::link
