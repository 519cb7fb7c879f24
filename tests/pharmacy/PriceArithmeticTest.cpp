/*
 * Checks the pharmacy price arithmetic on decimal strings. It covers trade price as retail less
 * the company discount, cost as trade price less the extra discount, the reverse of each, rounding
 * to three places, and which inputs count as a price. Empty or unreadable input counts as zero,
 * and a zero divisor gives no value.
 */
#include "pharmacy/PriceArithmetic.h"

#include <gtest/gtest.h>

namespace medvale::test {
namespace {

using namespace medvale::pharmacy::prices;

TEST(PriceArithmeticTest, PricesFollowTheDiscountsExactlyAndNeverDivideByZero) {
    EXPECT_EQ(TradePrice("100", "15"), "85.000");
    EXPECT_EQ(CostPrice("85.000", "10"), "76.500");
    // 33.33 less 12.5% is 29.16375, rounded to 29.164.
    EXPECT_EQ(TradePrice("33.33", "12.5"), "29.164");
    EXPECT_EQ(TradePrice("", "10"), "0.000");
    EXPECT_EQ(TradePrice("abc", "10"), "0.000");
    EXPECT_EQ(CostPrice("10", ""), "10.000");

    EXPECT_EQ(RetailFromTradePrice("85", "15"), "100.000");
    EXPECT_EQ(RetailFromTradePrice("10", "100"), std::nullopt);
    EXPECT_EQ(ExtraDiscount("76.5", "85"), "10");
    EXPECT_EQ(ExtraDiscount("74.375", "85"), "12.5");
    EXPECT_EQ(ExtraDiscount("90", "85"), "-5.882");
    EXPECT_EQ(ExtraDiscount("10", "0"), std::nullopt);
    EXPECT_EQ(ExtraDiscount("10", ""), std::nullopt);

    EXPECT_EQ(Formatted("2.0005"), "2.001");
    // Halves round away from zero on both signs.
    EXPECT_EQ(Formatted("-2.0005"), "-2.001");
    EXPECT_TRUE(IsPrice(" "));
    EXPECT_TRUE(IsPrice("1000000000"));
    EXPECT_FALSE(IsPrice("1000000001"));
    EXPECT_FALSE(IsPrice("12,5"));
    EXPECT_FALSE(IsPrice("."));
}

} // namespace
} // namespace medvale::test
