#pragma once
// The default printer of the system as a paint device for one print job.

#include <QPagedPaintDevice>

#include <memory>

namespace suite {

// A high-resolution printer on the system's default printer; nullptr when the
// system has no printer (the caller says so).
std::unique_ptr<QPagedPaintDevice> openDefaultPrinter();

} // namespace suite
