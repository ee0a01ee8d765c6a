// The sample-table and radar decoders on arbitrary bytes. The first byte
// picks the decoder, the next seven its parameters (kept small so a run stays
// fast); the rest is the file.
//
//   byte 0     decoder (modulo 5): 0 one value a line, 1 comma table, 2 EKKO DT1,
//              3 RAMAC, 4 GSSI DZT (the header read and proposed first)
//   byte 1     traces - 1 (modulo 64)
//   bytes 2-3  samples - 1 (little-endian, modulo 2048)
//   byte 4     time zero (modulo samples; DT1 and RAMAC)
//   byte 5     bit 0: radar / DZT box of the tables; bits 1-2: DZT sample
//              bytes (1, 2, 4, 3 = the header's)
//   byte 6     DZT divisor (signed; 0 -> 1)
//   byte 7     trace spacing in tenths (signed)
#include "RecorderFuzz.h"
#include "conversion/recorders/decoders/RadarDecoders.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using fuzz::CountingSink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 8), qsizetype(size - 8));
    const int traces = 1 + data[1] % 64;
    const int ns = 1 + (data[2] | data[3] << 8) % 2048;
    const bool box = data[5] & 1;
    CountingSink sink;

    switch (data[0] % 5) {
    case 0:
    case 1: {
        rec::DecodeParams p;
        p.channels = data[0] % 5 == 0 ? 1 : traces;
        p.samples = ns;
        p.interval = 100;
        const rec::AsciiColumnDecoder column(box);
        const rec::CommaTableDecoder table(box);
        const rec::RecordDecoder& d = data[0] % 5 == 0 ? static_cast<const rec::RecordDecoder&>(column) : table;
        d.decode(bytes, p, rec::EntryPlace{traces, 1}, sink);
        rec::countTableItems(bytes);
        rec::countColumnItems(bytes);
        return 0;
    }
    default:
        break;
    }

    rec::ProfileParams p;
    p.traces = traces;
    p.samples = ns;
    p.timeZero = data[4] % ns;
    p.interval = 400;
    p.spacing = static_cast<std::int8_t>(data[7]) / 10.0;
    p.stamp = QDateTime(QDate(2024, 3, 15), QTime(10, 42));
    const rec::Dt1Decoder dt1;
    const rec::RamacDecoder ramac;
    const rec::DztDecoder dzt;
    const rec::ProfileDecoder* d = &dt1;
    if (data[0] % 5 == 3) {
        d = &ramac;
    } else if (data[0] % 5 == 4) {
        d = &dzt;
        p.timeZero = 0;
        static const int widths[] = {1, 2, 4, 0};
        p.sampleBytes = widths[(data[5] >> 1) & 3];
        p.divisor = static_cast<std::int8_t>(data[6]) == 0 ? 1 : static_cast<std::int8_t>(data[6]);
        if (const auto header = rec::readDztHeader(bytes)) {
            header->interval();
            header->spacing();
            if (const auto proposal = rec::proposeDzt(*header, bytes.size())) {
                if (p.sampleBytes == 0)
                    p.sampleBytes = proposal->sampleBytes;
                if (proposal->traces >= 1 && proposal->traces <= 64 && header->samples <= 2048) {
                    p.traces = proposal->traces;
                    p.samples = header->samples;
                }
            }
        }
        if (p.sampleBytes == 0)
            p.sampleBytes = 2;
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    d->needed(p);
    d->decode(in, p, sink, [](qint64) {});
    return 0;
}
