// The seismograph record decoders on arbitrary bytes. The first byte picks the
// decoder, the next seven its parameters (kept small so a run stays fast);
// the rest is the file: probed as a header file, decoded as a list entry and
// asked its frame.
//
//   byte 0     decoder: 0 ABEM, 1 Ambrogeo, 2 Bison 5000, 3 PASI, 4 McSEIS-3,
//              5 Dolang, 6 ES-1225, 7 OYO, 8 raw (modulo 9)
//   byte 1     channels - 1 (modulo 32)
//   bytes 2-3  samples - 1 (little-endian, modulo 4096)
//   byte 4     sample type (modulo 3: int16, int32, float)
//   bytes 5-6  file header size (little-endian)
//   byte 7     trace header size
#include "RecorderFuzz.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include <cstddef>
#include <cstdint>

using fuzz::CountingSink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    static const rec::AbemDecoder abem;
    static const rec::AmbrogeoDecoder ambrogeo;
    static const rec::Bison5000Decoder bison;
    static const rec::PasiDecoder pasi;
    static const rec::McSeis3Decoder mcseis;
    static const rec::DolangDecoder dolang;
    static const rec::Es1225Decoder es1225;
    static const rec::OyoDecoder oyo;
    static const rec::RawDecoder raw;
    static const rec::RecordDecoder* const decoders[] = {&abem, &ambrogeo, &bison, &pasi, &mcseis,
                                                         &dolang, &es1225, &oyo, &raw};
    const rec::RecordDecoder& d = *decoders[data[0] % 9];
    rec::DecodeParams p;
    p.channels = 1 + data[1] % 32;
    p.samples = 1 + (data[2] | data[3] << 8) % 4096;
    p.type = static_cast<rec::SampleType>(data[4] % 3);
    p.fileHeader = data[5] | data[6] << 8;
    p.traceHeader = data[7];
    p.interval = 500;
    p.stamp = QDateTime(QDate(2003, 12, 25), QTime(14, 7));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 8), qsizetype(size - 8));

    const rec::Proposal proposal = d.probe(bytes);
    if (proposal.headerSize && *proposal.headerSize >= 0 && *proposal.headerSize < 65536)
        p.fileHeader = *proposal.headerSize;
    CountingSink sink;
    const rec::DecodeResult r = d.decode(bytes, p, rec::EntryPlace{3, 2}, sink);
    // a record that fits its layout gives all its traces
    if (r.ok() && r.traces != (d.entry() == rec::RecordDecoder::Entry::Channel ? 1 : p.channels))
        __builtin_trap();
    (void)d.frame(bytes, p);
    return 0;
}
