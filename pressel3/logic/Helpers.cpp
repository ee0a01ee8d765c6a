/*
 * Implements the small pressel3 helpers. Paths are split at whichever of '/' or '\' comes last. A
 * box outline and a rule are drawn into a PageDocument. Fixed display-type and language tables are
 * kept, and box numbers are rounded through suite's readNumber, roundHalfEven and plainNumberText.
 */
#include "pressel3/logic/Helpers.h"

#include "common/NumberText.h"
#include "pressel3/page/PageDocument.h"

#include <QPointF>

namespace p3 {

QString Folder_Of_Path(const QString& path)
{
    // The later of the two separators wins, so "a/b\c.su" cuts after the backslash and gives
    // "a/b\". With no separator, "C:x.su" gives "C:".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (cut < 0)
        return path.left(2);
    return path.left(cut + 1);
}

QString fileNamePart(const QString& path)
{
    // When there is no separator, cut is −1 and mid(0) returns the whole path; a trailing
    // separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

void Draw_Box(PageDocument& page, qint32 x, qint32 y, qint32 width, qint32 height)
{
    // The far edges are computed in double, so x + width cannot overflow qint32.
    const double r = double(x) + width, b = double(y) + height;
    const QPointF corners[4] = {{double(x), double(y)}, {r, double(y)}, {r, b}, {double(x), b}};
    page.drawPolygon(std::span<const QPointF>(corners, 4));
    page.drawLine(x, double(y) + 200, r, double(y) + 200);
}

const QStringList& displayTypeEntries()
{
    // These are function-local statics built once, and the entries share their indices with the
    // keyword list: index 3 is "Amplitude color" and "color".
    static const QStringList e = {
        QStringLiteral("Wiggle  + Area"), QStringLiteral("Wiggle"), QStringLiteral("Positive only"),
        QStringLiteral("Amplitude color"), QStringLiteral("Amplitude grey scale"),
        QStringLiteral("Amplitude color+ wiggle")};
    return e;
}

const QStringList& displayTypeKeywords()
{
    static const QStringList k = {QStringLiteral("normal"), QStringLiteral("wiggle"),
                                  QStringLiteral("area"),   QStringLiteral("color"),
                                  QStringLiteral("grey"),   QStringLiteral("wa")};
    return k;
}

int displayTypeIndex(const QString& keyword)
{
    // The match is case-sensitive, so "Normal" gives −1.
    return int(displayTypeKeywords().indexOf(keyword));
}

QString languageCaption(const QString& language)
{
    if (language == QLatin1String("F"))
        return QStringLiteral("Français");
    if (language == QLatin1String("I"))
        return QStringLiteral("Italian");
    if (language == QLatin1String("S"))
        return QStringLiteral("Espanol");
    if (language == QLatin1String("G"))
        return QStringLiteral("Deutsch");
    return QStringLiteral("English");
}

QString paperSizeText(double widthTwips, double heightTwips)
{
    // Each side is converted to millimetres and then rounded half to even, so 210.5 gives 210 and
    // 211.5 gives 212.
    const double w = suite::roundHalfEven(widthTwips / kTwipsPerMm);
    const double h = suite::roundHalfEven(heightTwips / kTwipsPerMm);
    return QLatin1Char(' ') + suite::plainNumberText(w) + QStringLiteral(" x ") + QLatin1Char(' ')
        + suite::plainNumberText(h);
}

double roundedNumber(const QString& text)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return suite::roundHalfEven(suite::readNumber(text));
}

QString roundedNumberText(const QString& text)
{
    return suite::plainNumberText(roundedNumber(text));
}

} // namespace p3
