#include "conversion/hub/tools/HubTools.h"

#include "common/Prompts.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/Utility.h"
#include "conversion/hub/tools/TextExports.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPlainTextEdit>

namespace conv {

void registerHubTools(Registry& r)
{
    r.registerAction(target::Command19_Click, [](Hub& hub) { Command19_Click(hub); });
    r.registerAction(target::Command21_Click, [](Hub& hub) { Command21_Click(hub); });
    r.registerAction(target::Command11_Click, [](Hub& hub) { Command11_Click(hub); });
    r.registerAction(target::Command5_Click, [](Hub& hub) { Command5_Click(hub); });
    r.registerAction(target::Command6_Click, [](Hub& hub) { Command6_Click(hub); });
    r.registerAction(target::Command8_Click, [](Hub& hub) { Command8_Click(hub); });
    r.registerAction(target::Commandp2_Click, [](Hub& hub) { Commandp2_Click(hub); });
    r.registerAction(target::Commandp3_Click, [](Hub& hub) { Commandp3_Click(hub); });
    r.registerAction(target::Convert_2_X_Y_Z, [](Hub& hub) { Convert_2_X_Y_Z(hub); });
    r.registerAction(target::su2ascii2, [](Hub& hub) { su2ascii2(hub); });
    r.registerAction(target::su2Ascii, [](Hub& hub) { su2Ascii(hub); });
}

namespace tools {

QString showDialog(Hub& hub, const DialogSetup& setup, bool save)
{
    CmDialog2& d = hub.dialog();
    d.CancelError = setup.cancelError;
    d.DialogTitle = setup.title;
    d.Filter = setup.filter;
    d.FileName = setup.fileName;
    if (setup.initDir)
        d.InitDir = *setup.initDir;
    if (setup.flags)
        d.Flags = *setup.flags;
    if (setup.filterIndex)
        d.FilterIndex = *setup.filterIndex;
    return (save ? d.ShowSave() : d.ShowOpen()) ? d.FileName : QString();
}

bool readExactly(QIODevice& in, char* dst, qint64 count)
{
    qint64 got = 0;
    while (got < count) {
        const qint64 n = in.read(dst + got, count - got);
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

void showFailure(Hub& hub, const QString& reason)
{
    hub.prompts().message(kMessageTitle, reason + kCrLf + QStringLiteral("Nothing has been written."),
                          suite::Icon::Critical, suite::Buttons::Ok);
}

WindowProgress::WindowProgress(Hub& hub) : hub_(hub)
{
    hub_.setBusy(true);
    clock_.start();
    if (QWidget* w = hub_.mainWindow())
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isEnabled()) {
                b->setEnabled(false);
                disabled_.emplace_back(b);
            }
}

WindowProgress::~WindowProgress()
{
    for (const QPointer<QWidget>& b : disabled_)
        if (b)
            b->setEnabled(true);
    if (auto* u = qobject_cast<Utility*>(hub_.mainWindow()))
        u->Text1()->clear();
    hub_.setBusy(false);
}

void WindowProgress::show(const QString& text)
{
    if (auto* u = qobject_cast<Utility*>(hub_.mainWindow()))
        if (u->Text1()->toPlainText() != text)
            u->Text1()->setPlainText(text);
    yield();
}

void WindowProgress::yield()
{
    if (clock_.elapsed() < 50)
        return;
    clock_.restart();
    QCoreApplication::processEvents();
}

} // namespace tools
} // namespace conv
