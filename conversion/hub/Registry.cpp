/*
 * Keeps the name-to-factory and name-to-action tables and tracks each shown window by a guarded
 * pointer, so a window deleted since its last show is made again.
 */
#include "conversion/hub/Registry.h"

#include "common/ShowOrRaise.h"

namespace conv {

Registry::~Registry()
{
    // Entries whose window is already gone hold null, and deleting null does nothing.
    for (const QPointer<QWidget>& w : std::as_const(open_))
        delete w.data();
}

void Registry::registerWindow(const QString& name, WindowFactory make)
{
    factories_.insert(name, std::move(make));
    emit changed();
}

void Registry::registerAction(const QString& name, Action run)
{
    actions_.insert(name, std::move(run));
    emit changed();
}

QWidget* Registry::show(const QString& name)
{
    const auto f = factories_.constFind(name);
    if (f == factories_.constEnd())
        return nullptr;
    QPointer<QWidget>& slot = open_[name];
    QWidget* made = nullptr;
    // The slot was inserted empty on first use. The factory runs only for an empty slot; otherwise
    // made stays null and showOrRaise reuses the open window.
    if (!slot) {
        made = (*f)(hub_);
        if (!made)
            return nullptr;
        if (made->objectName().isEmpty())
            made->setObjectName(name);
    }
    const auto [w, fresh] = suite::showOrRaise(slot, [made] { return made; });
    emit windowShown(name, w, fresh);
    return w;
}

QWidget* Registry::window(const QString& name) const
{
    return open_.value(name).data();
}

bool Registry::run(const QString& name)
{
    const auto a = actions_.constFind(name);
    if (a == actions_.constEnd())
        return false;
    const Action action = *a;   // a copy: the action may register things
    action(hub_);
    return true;
}

void Registry::closeAll()
{
    for (const QPointer<QWidget>& w : std::as_const(open_))
        if (w)
            w->hide();
}

} // namespace conv
