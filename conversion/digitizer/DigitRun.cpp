#include "conversion/digitizer/DigitRun.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"

#include <QFileInfo>

#include <cmath>

namespace conv {

QString xyzFileName(double z)
{
    QString name = suite::signedNumberText(z) + QStringLiteral(".dat");
    suite::Replace_All(name, QStringLiteral(" "), QString());
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('0'));
    return name;
}

double Truncate_Decimals(float value, int decimals)
{
    decimals = qMax(0, decimals);
    const QString t = suite::signedNumberText(value, suite::Precision::Single);
    if (!std::isfinite(value))
        return double(value);
    if (t.contains(QLatin1Char('E'))) {
        // no decimals to cut by text: cut the 7-digit value by arithmetic
        const double v = suite::readNumber(t);
        const double f = std::pow(10.0, qMin(decimals, 300));
        const double cut = std::trunc(v * f) / f;
        return std::isfinite(cut) ? cut + 0.0 : v;
    }
    const QString whole = suite::signedNumberText(std::floor(double(value)));
    const qsizetype k = whole.size() + 1;
    return suite::readNumber(t.left(k + decimals)) + 0.0;
}

QString xyzLine(double x, double y, double z)
{
    return suite::printZoneLine({suite::zoneNumber(x), suite::zoneNumber(y), suite::zoneNumber(z)});
}

QString DigitRun::outputPath(double z) const
{
    return state_.Work_Folder + xyzFileName(z);
}

bool DigitRun::start(double z, const QString& path, QString* error)
{
    if (file_.isOpen())
        file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file_.errorString();
        return false;
    }
    state_.Digit_Running = 1;
    state_.Digit_Z_Value = z;
    state_.Digit_XYZ_File = QFileInfo(path).absoluteFilePath();   // no picture yet: the current folder
    state_.Digit_Count = 0;
    state_.Digit_Points.clear();
    return true;
}

DigitRun::Point DigitRun::add(float x, float y, double z, QString* error)
{
    Global_State& g = state_;
    Point p;
    p.n = ++g.Digit_Count;
    p.x = Truncate_Decimals(x, g.Digit_Decimals);
    p.y = Truncate_Decimals(y, g.Digit_Decimals);
    g.Digit_Points.emplace_back(p.x, p.y);
    g.Digit_Z_Value = z;

    const QByteArray line = xyzLine(p.x, p.y, z).toUtf8();
    p.written = file_.isOpen() && file_.write(line) == line.size() && file_.flush();
    if (!p.written && error)
        *error = file_.isOpen() ? file_.errorString() : QStringLiteral("the file is not open");

    if (p.n > 1 && x != 0 && y != 0) {
        p.draw = true;
        p.line = QLineF(g.Digit_Last_X, g.Digit_Last_Y, x, y);
    }
    g.Digit_Last_X = x;
    g.Digit_Last_Y = y;
    return p;
}

QString DigitRun::end()
{
    if (file_.isOpen())
        file_.close();
    state_.Digit_Running = 0;
    return state_.Digit_XYZ_File;
}

} // namespace conv
