#include "tellurix/screens/ViewOptions.h"

#include "common/NumberText.h"

#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace tlx {

std::optional<double> steppedGain(double gain, double factor)
{
    const std::optional<qint16> tenths = suite::roundToInt16(gain * factor);
    if (!tenths)
        return std::nullopt;
    return *tenths / 10.0;
}

std::optional<double> clickedGain(double gain, bool leftButton)
{
    const double g = gain * (leftButton ? 1.5 : 0.5);
    if (!std::isfinite(g))
        return std::nullopt;
    return g;
}

bool hasBmpExtension(const QString& name)
{
    return name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
}

QString proposedBmpName(const QString& fileBox, bool complete)
{
    QString name = fileBox.left(std::max<qsizetype>(0, fileBox.size() - 2)) + QStringLiteral("bmp");
    if (complete && !hasBmpExtension(name))
        name += QStringLiteral(".bmp");
    return name;
}

std::optional<qint16> timeLineSpacingFrom(const std::optional<QString>& answer)
{
    if (!answer || answer->isEmpty())
        return qint16(0);
    return suite::roundToInt16(suite::readNumber(*answer));
}

bool writeBmp(const QImage& image, const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("the screen holds no picture"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, QByteArrayLiteral("bmp"));
    if (!writer.write(image)) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace tlx
