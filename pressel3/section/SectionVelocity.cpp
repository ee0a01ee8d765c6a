// The velocity model panel above the section: a marked, framed table of
// times, NMO and interval velocities per velocity function, from a VEL
// table (converted first from an NMO parameter file when need be).

#include "common/FileHelpers.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "common/TextFile.h"
#include "common/ReplacementFile.h"
#include "pressel3/logic/Helpers.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/section/SectionDrawing.h"
#include "pressel3/section/SectionMath.h"
#include "pressel3/section/TraceSource.h"
#include "pressel3/section/VelocityModel.h"

#include <QFile>

namespace p3 {

void SectionDrawing::Conversion_NMO()
{
    const QString path = b_->Text21;
    const std::optional<QStringList> lines = suite::readTextLines(path);
    const QString first = lines && !lines->isEmpty() ? lines->first() : QString();
    NmoTable table = st_.NMO_Table;
    parseNmoLine(first, table);
    st_.NMO_Table = table;
    const QString vel = path.left(std::max<qsizetype>(0, path.size() - 3)) + QStringLiteral("VEL");
    if (suite::replaceFileWith(vel, velTableText(table)))
        b_->Text21 = vel;
}

void SectionDrawing::Affichage_model_vitesse()
{
    st_.Section_Top = r16(number(b_->Text9) * kTwipsPerMm + marginTop(), st_.Section_Top);
    const double ST = st_.Section_Top;
    const QString su = st_.SU_File;
    st_.Velocity_File = b_->Text21.size() > 5
        ? b_->Text21
        : su.left(std::max<qsizetype>(0, su.size() - 2)) + QStringLiteral("vel");
    if (suite::FileExists(st_.Velocity_File) == 0) {
        prompts_.message(kTitle, QStringLiteral("You must locate your velocity model file"),
                         suite::Icon::Information);
        const std::optional<QString> chosen = prompts_.openFile(
            QStringLiteral("Velocity model selection"), st_.SU_File_Folder,
            QStringLiteral("SU VEL velocity model (*.NMO *.nmo);;VEL file (*.VEL *.vel);;All files (*)"));
        if (!chosen)
            return;                            // no panel; the page goes on
        st_.Velocity_File = *chosen;
        b_->Text21 = *chosen;
        if (suite::FileExists(st_.Velocity_File) == 0)
            return;
    }
    if (st_.Velocity_File.right(3).compare(QLatin1String("VEL"), Qt::CaseInsensitive) != 0) {
        Conversion_NMO();
        st_.Velocity_File = b_->Text21;
    }
    QFile f(st_.Velocity_File);
    if (!f.open(QIODevice::ReadOnly))
        return;
    VelTable t = readVelTable(f.readAll());
    f.close();

    const QString font = page_.fontName();
    page_.setFontName(QStringLiteral("Arial"));
    TraceSource source(st_.SU_File, st_.SU_ns);
    double next = 0;
    std::optional<double> latest;              // the last interval velocity computed in this panel
    for (qint32 c = st_.First_Printed_Trace; c <= st_.Last_Printed_Trace; ++c) {
        const qint64 pos = position(c);
        const double cdp = source.int32Of(pos, suite::su::Cdp);
        if (c < st_.Last_Printed_Trace)
            next = source.int32Of(pos + 1, suite::su::Cdp);
        for (auto& row : t) {
            // columns 1..31 of the table are row[0..30]
            if (row[0] == 0 || !(cdp <= row[0] && row[0] < next))
                continue;
            const double x = centre(c);
            page_.drawLine(x, ST, x, ST - 1200);
            int K = 10;
            for (int k = 2; k <= 9; ++k)
                if (row[size_t(k + 10 - 1)] == 0) {
                    K = k;
                    break;
                }
            Draw_Box(page_, qint32(x), r32(ST - 1700), 1300, 160 * K - 80);
            page_.setFontSize(7);
            page_.setFontBold(true);
            print(x + 100, ST - 1670, QStringLiteral("  ms Vnmo  Vint "));
            page_.setFontBold(false);
            row[21] = row[11];                     // T(i,22) = T(i,12)
            for (int j = 3; j <= 9; ++j) {
                if (row[size_t(j - 1)] == 0)
                    continue;
                const DixResult d = DIX(row[size_t(j + 9 - 1)], row[size_t(j + 10 - 1)],
                                        row[size_t(j - 1 - 1)], row[size_t(j - 1)]);
                if (d.vint)
                    latest = d.vint;
                else
                    prompts_.message(kTitle, d.message, suite::Icon::Warning);
                row[size_t(j + 20 - 1)] = latest.value_or(0);
            }
            for (int n = 2; n <= 9; ++n) {
                if (row[size_t(n + 10 - 1)] == 0)
                    continue;
                print(x + 100, ST - 1700 + 100 + 150 * (n - 1),
                      panelValue(row[size_t(n - 1)]) + QLatin1Char(' ') + panelValue(row[size_t(n + 10 - 1)])
                          + QLatin1Char(' ') + panelValue(row[size_t(n + 20 - 1)]));
            }
        }
    }
    page_.setFontName(font);
}

} // namespace p3
