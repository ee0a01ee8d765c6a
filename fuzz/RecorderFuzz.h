#pragma once
// A trace sink for the record decoders' fuzz targets: counts what it gets.

#include "conversion/recorders/decoders/RecordDecoder.h"

#include <QByteArray>

#include <vector>

namespace fuzz {

class CountingSink final : public rec::TraceSink {
public:
    bool put(const QByteArray& header, const std::vector<float>& samples) override
    {
        bytes += header.size() + 4 * qint64(samples.size());
        return true;
    }
    qint64 bytes = 0;
};

} // namespace fuzz
