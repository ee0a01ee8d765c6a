#include "conversion/exchange/window/BoxFilter.h"

#include "common/FileHelpers.h"
#include "conversion/hub/Global.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace conv {

void filterKeys(QLineEdit* box, Hub& hub, const QString& allowed)
{
    suite::filterTypedKeys(box, [&hub, allowed](int code) { return Key_Filter(hub, code, allowed, true) != 0; });
    const QString pattern = QStringLiteral("[") + QRegularExpression::escape(allowed) + QStringLiteral("]*");
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

} // namespace conv
