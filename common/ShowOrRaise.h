#pragma once
// One modeless window per run: the first call makes it (through `make`), later
// calls bring the open window forward. The window deletes itself on close, which
// clears the slot, so the next call makes a fresh one.

#include <QPointer>
#include <QWidget>

namespace suite {

// Returns the window and whether it was made by this call.
template <class W, class Make>
std::pair<W*, bool> showOrRaise(QPointer<W>& slot, Make&& make)
{
    if (slot) {
        if (slot->isMinimized())
            slot->showNormal();
        slot->show();
        slot->raise();
        slot->activateWindow();
        return {slot.data(), false};
    }
    W* w = make();
    w->setAttribute(Qt::WA_DeleteOnClose);
    slot = w;
    w->show();
    return {w, true};
}

} // namespace suite
