/*
 * Checks the Money type: reading database values into whole cents, parsing typed text, formatting
 * and arithmetic. The cases fix rounding half away from zero at every step. They also show that a
 * double such as 2.675, held in binary just under the half cent, still reads as 268 cents.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

namespace medvale {
namespace {

TEST(MoneyTest, ReadsDatabaseValuesExactly) {
    struct Case {
        QVariant value;
        qint64 cents;
    };
    // A null value reads as zero cents. Integers are whole units, so 12 becomes 1200. Text is read
    // digit by digit, so "0.125" rounds up to 13 and "-0.125" down to -13.
    for (const Case& c : {Case{QVariant(), 0}, Case{QVariant(12), 1200}, Case{QVariant(qint64(-7)), -700},
                          Case{QVariant(0.1), 10}, Case{QVariant(2.675), 268}, Case{QVariant(-2.675), -268},
                          Case{QVariant(1.005), 101}, Case{QVariant("1234567890123.45"), 123456789012345},
                          Case{QVariant("0.125"), 13}, Case{QVariant("-0.125"), -13},
                          Case{QVariant("7"), 700}, Case{QVariant(".5"), 50}})
        EXPECT_EQ(Money::fromSql(c.value).cents(), c.cents) << c.value.toString().toStdString();
    // Text that is not a number throws rather than reading as zero.
    EXPECT_THROW(Money::fromSql(QVariant("abc")), std::invalid_argument);
}

TEST(MoneyTest, ParsesTypedAmounts) {
    EXPECT_EQ(Money::parse(" 12.5 ")->cents(), 1250);
    EXPECT_EQ(Money::parse("+3")->cents(), 300);
    // Each of these yields an empty result: an empty string, a lone sign or point, an exponent,
    // non-ASCII digits, and a whole part whose cents (about 1e19) would overflow qint64.
    for (const char* bad : {"", "-", ".", "1.2.3", "12a", "1e5", "١٢", "99999999999999999"})
        EXPECT_FALSE(Money::parse(bad)) << bad;
}

TEST(MoneyTest, FormatsAndRounds) {
    EXPECT_EQ(Money::fromCents(123450).toString(), "1234.50");
    EXPECT_EQ(Money::fromCents(-5).toString(), "-0.05");
    struct Whole {
        qint64 cents;
        const char* text;
    };
    // Whole units round half away from zero: 350 gives "4", -350 gives "-4", and -49 gives "0"
    // with no minus sign.
    for (const Whole& w :
         {Whole{350, "4"}, Whole{349, "3"}, Whole{-350, "-4"}, Whole{-49, "0"}, Whole{0, "0"}})
        EXPECT_EQ(Money::fromCents(w.cents).toWholeString(), w.text) << w.cents;
    // Typed form drops the decimals only when the cents are zero.
    for (const Whole& w : {Whole{15000, "150"}, Whole{1250, "12.50"}, Whole{0, "0"}})
        EXPECT_EQ(Money::fromCents(w.cents).toTypedString(), w.text) << w.cents;
    EXPECT_EQ(Money::fromCents(333).times(3).cents(), 999);
    // Half a cent rounds away from zero, so 1 × 0.5 gives 1 cent.
    EXPECT_EQ(Money::fromCents(1).times(0.5).cents(), 1);
    EXPECT_EQ((Money::fromWhole(5) - Money::fromCents(1)).toString(), "4.99");
}

} // namespace
} // namespace medvale
