#include "pressel3/section/HistoryText.h"

#include "common/TextFile.h"

namespace p3 {

bool PlainHistoryText::load(const QString& path)
{
    const std::optional<QString> text = suite::readTextFile(path);
    if (!text)
        return false;
    text_ = *text;
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

} // namespace p3
