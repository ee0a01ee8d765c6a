#pragma once
// The file size calculator: the size of an SU or SEG-Y file from the layout
// of a recording, the recording time of one trace and the Nyquist frequency.

#include <QString>

namespace sutools {

struct SizeInputs {
    double tracesPerShot = 0;
    double shots = 0;
    double bytesPerSample = 0;
    double samples = 0;
    double rateMs = 0;
    bool segy = false;
};

struct SizeTexts {
    QString total;       // "1248768"
    QString recording;   // "Recording time=  1.024 s"
    QString nyquist;     // "Nyquist frequency= 500 Hz"; no number at rate 0
};

SizeTexts computeFileSize(const SizeInputs& in);

} // namespace sutools
