/*
 * Builds the hub's shared services and keeps a nesting count for the busy pointer, which
 * quitProgram unwinds when it ends the program.
 */
#include "conversion/hub/Hub.h"

#include "common/BatchRunner.h"
#include "common/Prompts.h"
#include "conversion/hub/Registry.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace conv {

void Workspace::setText(const QString& text, bool bringForward)
{
    text_ = text;
    emit textChanged(text_, bringForward);
}

Hub::Hub(suite::Prompts& prompts)
    : prompts_(prompts),
      dialog_(prompts),
      runner_(std::make_unique<suite::BatchRunner>()),
      workspace_(std::make_unique<Workspace>()),
      quit_([] { QCoreApplication::quit(); }),
      registry_(std::make_unique<Registry>(*this))
{
}

Hub::~Hub() = default;

void Hub::setBusy(bool busy)
{
    // Without a QGuiApplication, as in logic tests, only the count changes.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (busy) {
        if (busyDepth_++ == 0 && gui)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0 && gui)
            QGuiApplication::restoreOverrideCursor();
    }
}

void Hub::quitProgram()
{
    if (runner_->isBusy())
        runner_->kill();
    registry_->closeAll();
    // Drops every open level so the arrow returns.
    while (busyDepth_ > 0)
        setBusy(false);
    if (quit_)
        quit_();
}

} // namespace conv
