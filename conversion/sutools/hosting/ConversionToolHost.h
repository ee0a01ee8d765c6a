#pragma once
// The conversion utility's side of the SU tool windows: Global_State, the
// program's titles and prompts, Work_Folder for the dialogs, Run_Batch for the
// module batches, the Hub's hourglass and the registry's editor window.

#include "conversion/sutools/windows/SuToolHost.h"

namespace conv { class Hub; }

namespace sutools {

class ConversionToolHost final : public SuToolHost {
public:
    explicit ConversionToolHost(conv::Hub& hub) : hub_(hub) {}

    Flavour flavour() const override { return Flavour::Conversion; }
    suite::Prompts& prompts() override;
    QString messageTitle() const override;
    QString untitledTitle() const override;
    QString dialogFolder() const override;
    QString lineBreak() const override;
    QWidget* owner() const override;

    QString text(TextField field) const override;
    void setText(TextField field, const QString& value) override;
    qint64 number(NumberField field) const override;
    void setNumber(NumberField field, qint64 value) override;
    QStringList list(ListField field) const override;
    void setList(ListField field, const QStringList& value) override;

    std::optional<int> recordChannels(const QString& path) override;
    void Check_Folder_Name(const QString& path) override;
    void setBusy(bool busy) override;
    bool refuseWhenBusy() override;
    suite::BatchResult runBatch(const QString& batchFile, int showMode) override;
    bool canShowEditor() const override;
    void showEditor() override;

private:
    conv::Hub& hub_;
};

} // namespace sutools

namespace conv {
class Registry;
// Registers the SU tool windows with the conversion utility's main window.
void registerSuTools(Registry& registry);
} // namespace conv
