#pragma once
// The text box the section drawing loads a batch file into when no history
// file lies beside the SU file, and reads back whole. It stands for the text
// editor window's rich text box: the editor, once the program has one, takes
// this place (load a file, give the whole text); until then PlainHistoryText
// reads the file as every text file of the suite is read.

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
