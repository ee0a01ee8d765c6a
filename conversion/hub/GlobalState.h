#pragma once
// Global_State: the conversion utility's one record of program-wide state.
//
// One instance per run, owned by the Hub (Hub::state()); every window and tool
// reads and writes it, and that is how one tool hands a file, a folder, a trace
// count or a conversion choice to the next. Texts start empty, numbers at 0;
// nothing is saved between runs and nothing clears it. The windows are
// modeless, so a field may change between two actions of one window.
//
// Paths use '/'; folders set by Check_Folder_Name end with '/'. Buffers are
// std::vectors indexed from 0 (sample i of a trace is Trace_Float[i - 1]);
// each user sizes them before use.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <vector>

namespace conv {

// A samples x traces table of 32-bit floats (one record or one file).
struct FloatMatrix {
    int rows = 0;      // samples
    int columns = 0;   // traces
    std::vector<float> values;   // row-major: values[row * columns + column]

    void resize(int r, int c)
    {
        rows = qMax(0, r);
        columns = qMax(0, c);
        values.assign(size_t(rows) * size_t(columns), 0.0f);
    }
    float& at(int r, int c) { return values[size_t(r) * size_t(columns) + size_t(c)]; }
    float at(int r, int c) const { return values[size_t(r) * size_t(columns) + size_t(c)]; }
};

struct Global_State {
    // --- handed from window to window --------------------------------------
    QString Current_File;     // the file handed from one window to the next
    QString Work_Folder;      // initial folder of CmDialog2; folder of Convert's convert.sh
    QString Input_File;       // input of the tool in use
    QString Output_File;      // output of the tool in use
    QString Editor_File;      // the file the text editor window opens
    QString Batch_File;       // path of a batch file being written
    QString SU_Folder;        // module folder (ends with '/'); set only by Find_SU_Folder
    QString Line_Break;       // "\r\n", set when Utility loads
    QString Conversion_Code;  // "SEGY2SU", "KGSI2SU", "KGS2SU", "SU2KGS", "SEGD2SU" ("SU2SEGY" is read, never set)

    // --- sampling of the SU file in hand -------------------------------------
    qint32 SU_ns = 0;         // 16-bit word at byte 114 of the first trace, sign-extended
    qint16 SU_dt = 0;         // 16-bit word at byte 116 of the first trace (microseconds)
    qint32 SU_ntr = 0;        // trace count: file length / (240 + 4 x ns), rounded
    qint64 SU_Trace_Pos = 0;  // 0-based byte offset of the current trace
    qint16 Nb_Channels = 0;   // channels (traces) per record
    qint32 First_Trace = 0;   // range to export or reverse
    qint32 Last_Trace = 0;
    qint32 Nb_Traces = 0;     // trace count typed into the text converters (OYO: output index)
    qint16 Nb_Files = 0;      // files of the last multiple selection

    // --- scratch buffers -------------------------------------------------------
    std::vector<qint16> Trace_Int16;
    std::vector<qint32> Trace_Int32;
    std::vector<float> Trace_Float;
    std::vector<float> Trace_Float2;
    QByteArray Header_Bytes;       // a raw header block (240 bytes for an SU trace)
    FloatMatrix Trace_Matrix;      // samples x traces
    // (the comma-separated ASCII converter holds its table as floats in its
    // decoder, rec::CommaTableDecoder, for the length of one conversion)

    // --- file lists of the appending and extraction windows --------------------
    qint16 Nb_SU_Files = 0;        // files of the SU appending window's selection
    QStringList Addition_Names;    // the addition list's pieces (folder, then names)
    QStringList Addition_Paths;    // the full paths of the files to add

    // --- digitizer --------------------------------------------------------------
    qint16 Digit_Decimals = 0;
    qint16 Digit_Line_Width = 0;
    qint32 Digit_Line_Color = 0;   // R + 256 G + 65536 B
    qint16 Digit_Running = 0;      // 1 while a digitizing run is open
    qint32 Digit_Count = 0;        // points taken in the current run (no upper limit)
    std::vector<QPointF> Digit_Points;   // point n is Digit_Points[n - 1]
    float Digit_Last_X = 0;
    float Digit_Last_Y = 0;
    double Digit_Z_Value = 0;
    QString Digit_XYZ_File;
};

} // namespace conv
