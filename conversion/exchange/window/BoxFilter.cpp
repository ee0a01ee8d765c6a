#include "conversion/exchange/window/BoxFilter.h"

#include "common/FileHelpers.h"
#include "conversion/hub/Global.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace conv {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, Hub& hub, const QString& allowed) : QObject(parent), hub_(hub), allowed_(allowed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int code = suite::typedKeyCode(static_cast<QKeyEvent*>(event));
            if (code != 0 && Key_Filter(hub_, code, allowed_, true) == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Hub& hub_;
    QString allowed_;
};

} // namespace

void filterKeys(QLineEdit* box, Hub& hub, const QString& allowed)
{
    box->installEventFilter(new KeyFilter(box, hub, allowed));
    const QString pattern = QStringLiteral("[") + QRegularExpression::escape(allowed) + QStringLiteral("]*");
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

} // namespace conv
