// pressel3's section page on any SU file and any box texts: the first trace
// header read as the Parameters window reads it, then the page laid out
// (labels, fold, topography, elevation and statics diagrams, time lines,
// traces) in the display type the input picks, and drawn small.
//
//   byte 0       display type (-1 none, 0 to 5)
//   bytes 1, 2   check boxes (one bit each)
//   bytes 3-17   the boxes' texts, each an index into a table of texts
//   bytes 18-19  the answers to the first two prompts (same table)
//   the rest     the SU file
#include "common/Prompts.h"
#include "fuzz/FuzzSupport.h"
#include "pressel3/logic/PrintState.h"
#include "pressel3/logic/SuHeader.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/page/PageRenderer.h"
#include "pressel3/section/HistoryText.h"
#include "pressel3/section/ParameterBoxes.h"
#include "pressel3/section/SectionDrawing.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {

// Plain, odd and out-of-range numbers. The trace range keeps to small ones:
// the page has a label and a trace for every trace of the range, inside the
// file or beyond it, so a range of 2^31 traces runs for hours.
const char* const kTexts[] = {"", "0", "1", "2", "3", "5", "10", "24", "-1", "100", "180", "250", "1000",
                              "0.5", "1e999", "-5", "abc", "32767", "2147483648", "7.5", "-1e308", "60"};
const char* const kTraces[] = {"1", "2", "3", "6", "12", "24", "0", "-1", "abc", "", "40", "2.5"};

template <size_t N>
QString pick(fuzz::Input& in, const char* const (&table)[N])
{
    return QString::fromLatin1(table[in.byte() % N]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TELLURIX_CONFIG_DIR", fuzz::scratchFolder().toUtf8());   // the colour settings
    static QGuiApplication app(*argc, *argv);                          // fonts for the page
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    p3::ParameterBoxes b;
    b.combo1 = int(in.byte() % 7) - 1;
    const uint8_t f1 = in.byte(), f2 = in.byte();
    b.Egal = f1 & 1;
    b.Inverse_trace = (f1 >> 1) & 1;
    b.CDP = (f1 >> 2) & 1;
    b.fold = (f1 >> 3) & 1;
    b.topo = (f1 >> 4) & 1;
    b.Alti = (f1 >> 5) & 1;
    b.Statik = (f1 >> 6) & 1;
    b.time = (f1 >> 7) & 1;
    b.Station = f2 & 1;
    b.Dead = (f2 >> 1) & 1;
    b.prn = (f2 >> 2) & 1;
    b.Text1 = QStringLiteral("fuzz");
    b.Text2 = pick(in, kTraces);
    b.Text3 = pick(in, kTraces);
    b.Text4 = pick(in, kTexts);
    b.Text5 = pick(in, kTexts);
    b.Text6 = pick(in, kTexts);
    b.Text7 = pick(in, kTexts);
    b.Text9 = pick(in, kTexts);
    b.Text10 = pick(in, kTexts);
    b.Text12 = pick(in, kTexts);
    b.Text15 = pick(in, kTexts);
    b.Text17 = pick(in, kTexts);
    b.Text18 = pick(in, kTexts);
    b.Text19 = pick(in, kTexts);
    b.Text20 = pick(in, kTexts);
    b.Text22 = pick(in, kTexts);
    b.Text13 = QStringLiteral("West");
    b.Text14 = QStringLiteral("East");
    suite::ScriptedPrompts prompts;
    prompts.inputs = {pick(in, kTexts), pick(in, kTexts)};

    p3::Print_State st;
    st.SU_File = fuzz::scratchFile(in.rest(), QStringLiteral("section.su"));
    st.Language = QStringLiteral("E");
    st.Display_Type = QStringLiteral("normal");
    st.Line_Width = 1;
    st.Topo_Line_Width = 1;
    const std::optional<p3::SuHeaderValues> v = p3::readSuHeaderValues(st.SU_File, prompts);
    if (!v || v->ns > 4096)
        return 0;
    st.SU_ns = v->ns;
    st.SU_dt = v->dt;
    st.Elevation_Scale = v->elevationScale;
    st.SU_ntr = v->ntr;
    (void)p3::readFirstLabel(st.SU_File, st.SU_ns, 1, b.CDP == 1);

    p3::PageDocument page;
    p3::PlainHistoryText history;
    p3::SectionDrawing drawing(st, page, prompts, history);
    if (drawing.DoDocument(b) == p3::SectionDrawing::Outcome::Drawn)
        (void)p3::renderPageImage(page, 6, 6);
    return 0;
}
