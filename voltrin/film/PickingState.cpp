#include "voltrin/film/PickingState.h"

namespace voltrin {

QString messageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Information: return QStringLiteral("Information");
    }
    return QString();
}

} // namespace voltrin
