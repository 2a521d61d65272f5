#include "base/number_read.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace tesmara {
namespace {

constexpr auto kNone = std::nullopt;

TEST(NumberRead, WholeTextIsOneFiniteNumberAndPlusOnlyWhereTaken) {
    const struct {
        std::string_view text;
        std::optional<double> refused;  // PlusSign::Refused
        std::optional<double> taken;    // PlusSign::Taken
    } cases[] = {
        {"12", 12, 12},        {"-3.5", -3.5, -3.5},    {".5", 0.5, 0.5},
        {"1e3", 1000, 1000},   {"+7", kNone, 7},        {"+-7", kNone, kNone},  // one sign only
        {"+", kNone, kNone},   {"", kNone, kNone},      {" 1", kNone, kNone},
        {"1 ", kNone, kNone},  {"1,5", kNone, kNone},   {"inf", kNone, kNone},
        {"nan", kNone, kNone}, {"1e999", kNone, kNone}, {"0x10", kNone, kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finiteNumber(c.text), c.refused) << c.text;
        EXPECT_EQ(finiteNumber(c.text, PlusSign::Taken), c.taken) << c.text;
    }
}

TEST(NumberRead, WholeNumbersFitTheirType) {
    EXPECT_EQ(wholeNumber<int>("999"), 999);
    EXPECT_EQ(wholeNumber<int>("-4"), -4);
    EXPECT_EQ(wholeNumber<int>("+4"), kNone);
    EXPECT_EQ(wholeNumber<long>("+4", PlusSign::Taken), 4);
    EXPECT_EQ(wholeNumber<long>("+-4", PlusSign::Taken), kNone);
    EXPECT_EQ(wholeNumber<int>("2147483648"), kNone);
    EXPECT_EQ(wholeNumber<std::int64_t>("2147483648"), 2147483648);
    EXPECT_EQ(wholeNumber<int>("1.0"), kNone);
    EXPECT_EQ(wholeNumber<int>("12abc"), kNone);
    EXPECT_EQ(wholeNumber<int>(""), kNone);
}

// The quick division for short numbers must round as the full conversion.
TEST(NumberRead, ProgramNumbersRoundAsTheFullConversion) {
    std::mt19937 random(20);
    for (int i = 0; i < 20000; ++i) {
        std::string digits;
        const int count = 1 + static_cast<int>(random() % 19);
        const int point = static_cast<int>(random() % static_cast<unsigned>(count + 1));
        for (int k = 0; k < count; ++k) {
            digits += k == point ? "." : "";
            digits += static_cast<char>('0' + random() % 10);
        }
        digits += point == count ? "." : "";
        const std::string padded = "0" + digits + (digits.back() == '.' ? "0" : "");
        double expected = 0.0;
        std::from_chars(padded.data(), padded.data() + padded.size(), expected);
        EXPECT_EQ(plainDecimal(digits), expected) << digits;
    }
    EXPECT_EQ(plainDecimal("5."), 5.0);
    EXPECT_EQ(plainDecimal(".25"), 0.25);
    EXPECT_EQ(plainDecimal(std::string(400, '9')), kNone) << "too large for a double";
}

}  // namespace
}  // namespace tesmara
