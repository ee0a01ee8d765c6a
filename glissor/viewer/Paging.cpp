#include "glissor/viewer/Paging.h"

#include "common/NumberText.h"

#include <algorithm>

namespace gls {

using suite::plainNumberText;
using suite::readNumber;
using suite::roundHalfEven;

namespace {
qint64 wholeOf(const QString& t)
{
    return qint64(std::clamp(roundHalfEven(readNumber(t)), -9.0e15, 9.0e15));
}
QString text(double v) { return plainNumberText(v); }
// The trace numbers a page gives, to nine significant digits: a page of
// 100 / 24 (4.16666666666667) gives traces 77 and 100 again, not 77.0000000000001.
QString traceText(double v) { return plainNumberText(QString::number(v, 'g', 9).toDouble()); }
} // namespace

void Text7_Change(PageBoxes& b, qint64 n)
{
    const double i = readNumber(b.Text2);
    if (i < 1)
        return;
    const double p = readNumber(b.Text7);
    b.Text1 = traceText((p - 1) * i + 1);
    b.Text3 = traceText(i * p);
    // the boxes are compared as they read
    if (readNumber(b.Text3) > double(n)) {
        b.Text3 = text(double(n));
        b.Text1 = text(double(n) - i);
    }
    if (readNumber(b.Text1) < 1) {
        b.Text3 = text(i);
        b.Text1 = text(1);
    }
}

bool Move_Left(PageBoxes& b, qint64 n)
{
    const qint64 i = wholeOf(b.Text2), f = wholeOf(b.Text1);
    if (i < 1)
        return false;
    const qint64 f2 = std::max<qint64>(1, f - i);
    b.Text1 = text(double(f2));
    b.Text3 = text(double(f2 + i - 1));
    b.Text7 = text(double(f2 + i - 1) / double(i));
    Text7_Change(b, n);
    return true;
}

bool Move_Right(PageBoxes& b, qint64 n)
{
    const qint64 i = wholeOf(b.Text2), l = wholeOf(b.Text3);
    if (i < 1)
        return false;
    const qint64 l2 = std::min<qint64>(l + i, n);
    b.Text1 = text(double(l2 - i + 1));
    b.Text3 = text(double(l2));
    b.Text7 = text(double(l2) / double(i));
    Text7_Change(b, n);
    return true;
}

QString factorBoxText(double factor)
{
    return suite::signedNumberText(factor).left(4);
}

QString factorPlus(const QString& text4)
{
    return factorBoxText(readNumber(text4) * 2);
}

QString factorMinus(const QString& text4)
{
    double f = readNumber(text4) * 0.75;
    if (f <= 0)
        f = 0.0001;
    return factorBoxText(f);
}

double factorAfterKey(double factor, int key)
{
    if (key == 109 || key == 77)
        factor *= 0.75;
    if (factor <= 0)
        factor = 0.0001;
    if (key == 107 || key == 80)
        factor *= 2;
    return factor;
}

} // namespace gls
