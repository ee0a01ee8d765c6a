// The trace display program's reading of an SU file: the scan of the first
// trace and of the channel numbers, then one display of the first record in
// a wiggle mode and an amplitude mode, from whatever bytes the file holds.
#include "glissor/viewer/Display.h"
#include "glissor/viewer/SuOpening.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.su"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const gls::SuScan sc = gls::scanSuFile(path);
    if (!sc.ok || sc.ns > 4096)
        return 0;
    for (int mode : {int(gls::ModeWiggleArea), int(gls::ModeColor), int(gls::ModeAmplitudeColorWiggle)}) {
        gls::Viewer_State st;
        st.setStartDefaults();
        st.SU_Path = path;
        st.Trace_Count = sc.traceCount;
        st.Traces_Per_Record = sc.tracesPerRecord;
        st.Samples_Per_Trace = sc.ns;
        st.Display_Mode = mode;
        st.Time_Line_Interval = 10;
        QImage ecran(120, 90, QImage::Format_RGB32);
        QImage echelle(10, 90, QImage::Format_RGB32);
        gls::TraceDisplay d(st);
        d.Display_Traces({QStringLiteral("1"), QStringLiteral("0")}, ecran, echelle);
    }
    return 0;
}
