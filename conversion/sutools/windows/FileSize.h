#pragma once
// "SU or SEG-Y File size": the size of an SU or SEG-Y file from the layout of a
// recording, the recording time of a trace and the Nyquist frequency.

#include "conversion/sutools/windows/ToolWindow.h"

namespace sutools {

class FileSize : public ToolWindow {
    Q_OBJECT
public:
    explicit FileSize(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void calculB();

    QRadioButton* Option1 = nullptr;   // SU
    QRadioButton* Option2 = nullptr;   // SEG-Y
    QLineEdit* Text1 = nullptr;        // traces / shot
    QLineEdit* Text2 = nullptr;        // shots
    QLineEdit* Text3 = nullptr;        // bytes / sample
    QLineEdit* Text4 = nullptr;        // samples / trace
    QLineEdit* Text6 = nullptr;        // sample rate (ms)
    QLineEdit* Text5 = nullptr;        // total bytes
    QLabel* Label7 = nullptr;          // recording time
    QLabel* Label8 = nullptr;          // Nyquist frequency
};

} // namespace sutools
