/*
 * Helpers for the view-option panel: stepping the gain and clicking a gain box, proposing picture
 * names, reading the time-line spacing answer, and exporting a screen image as a bitmap through a
 * replacement file that takes the place of the target only at commit.
 */
#include "tellurix/screens/ViewOptions.h"

#include "common/NumberText.h"
#include "common/ReplacementFile.h"

#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace tlx {

std::optional<double> steppedGain(double gain, double factor)
{
    // The product counts tenths and must fit a qint16: 1 × 20 = 20 gives 2.0, while 2000 × 20 =
    // 40000 gives nullopt.
    const std::optional<qint16> tenths = suite::roundToInt16(gain * factor);
    if (!tenths)
        return std::nullopt;
    return *tenths / 10.0;
}

std::optional<double> clickedGain(double gain, bool leftButton)
{
    const double g = gain * (leftButton ? 1.5 : 0.5);
    // An overflow to infinity or a NaN input gives nullopt.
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
    // The last two characters are dropped whatever they are: "rec.su" becomes "rec.bmp", and a
    // text shorter than two characters gives "bmp".
    QString name = fileBox.left(std::max<qsizetype>(0, fileBox.size() - 2)) + QStringLiteral("bmp");
    if (complete && !hasBmpExtension(name))
        name += QStringLiteral(".bmp");
    return name;
}

std::optional<qint16> timeLineSpacingFrom(const std::optional<QString>& answer)
{
    // An empty answer or Cancel gives 0 rather than an error.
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
    // Nothing replaces path before commit, so any failure below leaves an existing file as it was.
    suite::ReplacementFile file(path, suite::ReplacementFile::Sync::ToDisk);
    QString why;
    if (!file.open(&why))
        return fail(why);
    QImageWriter writer(&file.device(), QByteArrayLiteral("bmp"));
    if (!writer.write(image))
        return fail(file.device().errorNumber() != 0 ? file.device().errorString() : writer.errorString());
    if (!file.commit(&why))
        return fail(why);
    return true;
}

} // namespace tlx
