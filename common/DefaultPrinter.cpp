/*
 * Opens the system's default printer at high resolution, or gives nullptr when none is configured
 * or Qt cannot use it.
 */
#include "common/DefaultPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace suite {

std::unique_ptr<QPagedPaintDevice> openDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return nullptr;
    return printer;
}

} // namespace suite
