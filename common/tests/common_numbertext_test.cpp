// Number texts as the suite writes them, and the reading rule.

#include "common/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace suite;

TEST(NumberText, WrittenForms)
{
    // The signed form puts a blank before non-negative values and drops the zero before the point.
    // Fifteen significant digits are kept: 123456789012345 stays plain, while 1e15 (sixteen
    // digits) and anything below 0.0001 switch to an exponent with a sign and two digits.
    struct Case { double v; const char* plain; const char* sign; const char* two; } cases[] = {
        {0, "0", " 0", "0.00"},
        {0.5, "0.5", " .5", "0.50"},
        {-0.5, "-0.5", "-.5", "-0.50"},
        {1, "1", " 1", "1.00"},
        {0.012, "0.012", " .012", "0.01"},
        {12.5, "12.5", " 12.5", "12.50"},
        {-0.25, "-0.25", "-.25", "-0.25"},
        {12.345, "12.345", " 12.345", "12.35"},
        {2.675, "2.675", " 2.675", "2.68"},    // typed decimal, not its binary neighbour
        {-0.001, "-0.001", "-.001", "0.00"},   // no "-0.00"
        {99.995, "99.995", " 99.995", "100.00"},
        {1234567.25, "1234567.25", " 1234567.25", "1234567.25"},
        {0.1 + 0.2, "0.3", " .3", "0.30"},     // 15 significant digits
        {0.0001, "0.0001", " .0001", "0.00"},
        {0.00001, "1E-05", " 1E-05", "0.00"},
        {-1.5e-7, "-1.5E-07", "-1.5E-07", "0.00"},
        {1e15, "1E+15", " 1E+15", "1000000000000000.00"},
        {123456789012345.0, "123456789012345", " 123456789012345", "123456789012345.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainNumberText(c.v).toStdString(), c.plain) << c.v;
        EXPECT_EQ(signedNumberText(c.v).toStdString(), c.sign) << c.v;
        EXPECT_EQ(twoDecimalText(c.v).toStdString(), c.two) << c.v;
    }
    // A halfway value rounds away from zero, so -1.5 with no decimals gives -2.
    EXPECT_EQ(fixedText(-1.5, 0), "-2");
    EXPECT_EQ(fixedText(50, 1), "50.0");
}

// Precision::Single keeps seven significant digits. 12345678 has eight, so it switches to exponent
// form and rounds to 1.234568E+07.
TEST(NumberText, SinglePrecisionKeepsSevenDigits)
{
    // a depth read from an sdepth float: 12.3f is 12.30000019... as a double
    EXPECT_EQ(plainNumberText(double(12.3f), Precision::Single), "12.3");
    EXPECT_EQ(plainNumberText(double(12.3f)), "12.3000001907349");
    EXPECT_EQ(signedNumberText(0.25, Precision::Single), " .25");
    EXPECT_EQ(plainNumberText(12345678.0, Precision::Single), "1.234568E+07");
}

TEST(NumberText, IndependentOfTheLocale)
{
    const QLocale before;
    // The German locale uses a decimal comma. Writing and reading must still use the point. The
    // old default is restored at the end, because EXPECT failures do not stop the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(signedNumberText(-2.5), "-2.5");
    EXPECT_EQ(twoDecimalText(1234.5), "1234.50");
    EXPECT_DOUBLE_EQ(readNumber("2.5"), 2.5);
    QLocale::setDefault(before);
}

// readNumber returns the leading number, or 0 when there is none. leadingNumber gives no value at
// all in that case. For example, "- 5" reads as -5 because blanks are skipped, while "-" alone
// gives 0 and no value. "1e400" overflows to infinity but still counts as a number.
TEST(NumberText, ReadingRule)
{
    struct Case { const char* text; double v; bool any; } cases[] = {
        {"25abc", 25, true},
        {"abc", 0, false},
        {"", 0, false},
        {"  12.5", 12.5, true},
        {" .5", 0.5, true},
        {"-.25", -0.25, true},
        {"+3", 3, true},
        {"1.2.3", 1.2, true},      // one point only
        {"1,5", 1, true},          // a comma ends the number
        {"1E-05", 1e-5, true},
        {"2.5e3x", 2500, true},
        {"1D2", 100, true},        // the original also takes D as exponent mark
        {"7e", 7, true},           // an exponent without digits is not taken
        {"7e+", 7, true},
        {"1 2", 12, true},         // blanks inside are skipped as well
        {"\t-\n4", -4, true},
        {"-", 0, false},
        {".", 0, false},
        {"1e400", std::numeric_limits<double>::infinity(), true},
        {"+-5", 0, false},         // one sign only
        {"- 5", -5, true},
        {"5-3", 5, true},
        {"+.5", 0.5, true},
        {"5.", 5, true},
        {"0.30000000000000004", 0.30000000000000004, true},
        {"123456789012345678901234567890123456789012345678901234567890123456789.5", 1.2345678901234568e68, true},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(readNumber(QString::fromUtf8(c.text)), c.v) << c.text;
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)).has_value(), c.any) << c.text;
    }
}

TEST(NumberText, WholeNumbersRoundHalfToEven)
{
    // A result outside the type's range, or NaN, gives no value. For example, 2147483647.5 rounds
    // to the even 2147483648, one past the 32-bit maximum.
    struct Case { double v; std::optional<qint16> i16; std::optional<qint32> i32; } cases[] = {
        {12.5, 12, 12},
        {13.5, 14, 14},
        {2.5, 2, 2},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {2.7, 3, 3},
        {-0.4, 0, 0},
        {32767.4, 32767, 32767},
        {32767.5, std::nullopt, 32768},   // rounds to 32768: overflow in 16 bits
        {-32768.5, -32768, -32768},       // even neighbour stays in range
        {40000, std::nullopt, 40000},
        {-40000, std::nullopt, -40000},
        {2147483647.5, std::nullopt, std::nullopt},
        {std::nan(""), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInt16(c.v), c.i16) << c.v;
        EXPECT_EQ(roundToInt32(c.v), c.i32) << c.v;
    }
    // intPart rounds toward minus infinity, so -1.5 gives -2, not -1.
    EXPECT_EQ(intPart(-1.5), -2);
    EXPECT_EQ(intPart(3.99), 3);
    // This cuts to two decimals without rounding: 3666.6666 becomes 3666, then 36.66.
    EXPECT_EQ(intPart(100 * 36.666666) / 100, 36.66);
}
