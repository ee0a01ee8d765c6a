#pragma once
// What the filter window "Filter module" decides, without the window: the Nyquist
// frequency and default corners of a sample interval, the default AGC window,
// the output name, the checks of a start in their order, and the module calls of
// the four command shapes (filter, filter then gain, gain, balance only).

#include "common/BatchScript.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tlx {

// Filter types of the window's check boxes.
enum FilterType : int { BandPass = 1, BandReject = 2, LowCut = 3, HighCut = 4 };

// 500000 / dt rounded (half to even), with 2 x dt formed in 16 bits: nothing when
// dt is 0, when 2 x dt does not fit 16 bits or when the result does not.
std::optional<int16_t> nyquistFrequency(int16_t dt);

// The default corners .1, .15, .45 and .5 x the Nyquist frequency, as texts.
std::array<QString, 4> defaultCorners(int16_t nyquist);

// Half the record length (dt / 1000) x ns in ms, each rounded half to even; "0"
// when the record length does not fit 16 bits.
QString defaultAgcWindow(int16_t dt, int32_t ns);

// The AGC window of the command in seconds: |ms| / 1000 without sign and without
// a zero before the point (500 -> ".5", 1500 -> "1.5", 20 -> ".02", 0 -> "0").
QString agcSeconds(double ms);

// The input less its last three characters, followed by "_flt.su"; empty when
// the file name is shorter than three characters.
QString filteredOutputName(const QString& input);

// The boxes of a start, as typed.
struct FilterBoxes {
    QString input;    // Text1
    QString output;   // Text2
    QString ll, lr, hl, hr;   // Text3 .. Text6
    QString agcMs;    // Text7
    int filterType = BandPass;
};

// The numbers a start works with, read from the boxes.
struct FilterRequest {
    QString input, output;   // absolute paths
    double ll = 0, lr = 0, hl = 0, hr = 0;
    double agcSeconds = 0;   // W
    int filterType = BandPass;
};

// The checks of a start in their order (names, input file, Nyquist frequency,
// corner order, output = input): the message of the first that fails, or the
// request. Relative names are taken against the current folder.
struct FilterCheck {
    std::optional<QString> problem;
    FilterRequest request;
};
FilterCheck checkFilterStart(const FilterBoxes& boxes, int16_t nyquist);

// The module calls of a request: sufilter alone, sufilter | sugain, or sugain
// alone (AGC with balance, or balance only).
QList<suite::ModuleCall> filterCalls(const FilterRequest& request);

// The command line as the user reads it: `module <in params | module >out params`,
// with the module folder and shell quoting.
QString commandLine(const QList<suite::ModuleCall>& calls, const QString& moduleFolder);

// Why `output` is not the complete result of filtering `input` (whole traces, as
// many as the input holds), or nothing when it is.
std::optional<QString> incompleteOutput(const QString& input, const QString& output);

} // namespace tlx
