#pragma once
// The text box the section drawing loads a batch file into when no history
// file lies beside the SU file, and reads back whole. In the program it is
// the text editor window (p3::TextEditor, window/); PlainHistoryText reads the
// file as every text file of the suite is read, for drawings made without
// windows (the logic tests, the benchmark), and gives the same text.

#include <QString>

namespace p3 {

class HistoryText {
public:
    virtual ~HistoryText() = default;
    // Loads the file into the box; false (the box unchanged) when it cannot be read.
    virtual bool load(const QString& path) = 0;
    virtual QString plainText() const = 0;
};

class PlainHistoryText final : public HistoryText {
public:
    bool load(const QString& path) override;
    QString plainText() const override { return text_; }

private:
    QString text_;
};

} // namespace p3
