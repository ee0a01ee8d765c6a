// Number patterns ("###0.0", "0.00000000E+00" ...) and print-zone lines.

#include "common/NumberText.h"

#include <gtest/gtest.h>

using namespace suite;

TEST(NumberPatterns, FixedAndExponentForms)
{
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {0.1234, "###0.0000", "0.1234"},
        {123.44, "###0.0", "123.4"},
        {123.45, "###0.0", "123.5"},       // half away from zero
        {-0.04, "###0.0", "0.0"},          // no sign on a value shown as zero
        {-2.5, "####0", "-3"},
        {12345.6, "###0.0", "12345.6"},     // more digits than '#' are written
        {0.5, "#.00", ".50"},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {0.5, "0.00000000E+00", "5.00000000E-01"},
        {-1234.5, "0.00000000E+00", "-1.23450000E+03"},
        {0, "0.00000000E+00", "0.00000000E+00"},
        {9.9999999999, "0.00E+00", "1.00E+01"},   // rounding up carries into the exponent
        {1.5e-120, "0.0E+00", "1.5E-120"},
        {250, "0.0E-00", "2.5E02"},                // "E-": the sign only when negative
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.v, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.v << " " << c.pattern;
}

TEST(NumberPatterns, PrintZoneLines)
{
    EXPECT_EQ(printZoneLine({zoneNumber(5), zoneNumber(-.5), zoneNumber(.25)}),
              QStringLiteral(" 5") + QString(12, ' ') + QStringLiteral("-.5") + QString(11, ' ')
                  + QStringLiteral(" .25 \r\n"));
    // a field reaching past its zone pushes the next one to the following zone start
    const QString longText = QStringLiteral("a-long-text-field");   // 17 characters
    const QString line = printZoneLine({longText, zoneNumber(1)});
    EXPECT_EQ(line.indexOf(QStringLiteral(" 1 ")), 28);
    // single-precision values keep seven digits
    EXPECT_EQ(zoneNumber(1.0f / 3.0f, Precision::Single), QStringLiteral(" .3333333 "));
    EXPECT_EQ(printZoneLine({}), QStringLiteral("\r\n"));
}
