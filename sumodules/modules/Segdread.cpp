// segdread: demultiplexed SEG-D (revisions 0 to 2) to SU traces.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <bit>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sumod {

namespace {

const char* const kUsage =
    "segdread - read a demultiplexed SEG-D file into SU traces\n"
    "\n"
    "  segdread tape=file.segd >out.su [use_stdio=1] [verbose=0]\n"
    "\n"
    "  tape=       the SEG-D file, read directly from disk (default: standard input);\n"
    "              use_stdio= is accepted and ignored\n"
    "  verbose=0   not 0: the number of records and traces on standard error\n"
    "\n"
    "  Reads records until the end of the file: general header 1 (BCD; FF and FFFF\n"
    "  fields continue in general header 2), the channel set descriptors, and skips\n"
    "  skew, extended, external and trailer blocks by their counts. Sample codes 8015\n"
    "  (20-bit, four exponents per four samples), 8036 (24-bit), 8038 (32-bit integers)\n"
    "  and 8058 (IEEE float); all big-endian. Only seismic channel sets are written.\n"
    "  Each trace: ns from trace header extension 1 (else from the channel set's\n"
    "  start and end times), fldr = file number, tracf = trace number, trid 1,\n"
    "  dt = base scan interval in microseconds, delrt = channel set start time, year\n"
    "  (below 30: 20xx), day, hour, minute, sec; every other word 0.\n"
    "  Errors (message on standard error, exit status 1): a file whose general\n"
    "  header 1 is not SEG-D (file number, sample code, date and time in BCD: \"not\n"
    "  a SEG-D record\"), any other sample code (\"SEG-D format NNNN not\n"
    "  supported\"; nothing written for either), other headers that are not SEG-D,\n"
    "  standard output on the file of the input (nothing written), a record cut\n"
    "  short (the whole traces before it are written, followed by one stray byte,\n"
    "  so that the next module of a pipe fails too).\n";

constexpr std::size_t kBlock = 32;
constexpr std::size_t kTraceHeader = 20;

// A decimal number of `digits` BCD nibbles from nibble `first` of p (two per byte,
// high one first). Nothing when a nibble is not a decimal digit.
std::optional<int> bcd(const unsigned char* p, int first, int digits) {
    int v = 0;
    for (int i = first; i < first + digits; ++i) {
        const int nibble = (p[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0xf;
        if (nibble > 9) return std::nullopt;
        v = v * 10 + nibble;
    }
    return v;
}

std::uint32_t be(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

struct ChannelSet {
    int startMs = 0, endMs = 0;
    int channels = 0;
    bool seismic = false;
};

class SegdReader {
public:
    SegdReader(InStream& in, OutStream& out) : input_(in), writer_(out) {}

    void run() {
        while (input_.fill(1)) readRecord();
        writer_.finish();
    }
    int records() const { return records_; }
    std::int64_t traces() const { return written_; }

private:
    [[noreturn]] void cut(const std::string& where, std::size_t need) {
        writer_.flush();
        throw ModuleError("record " + std::to_string(records_) + " is cut short inside " + where +
                          ": " + std::to_string(input_.available()) + " of " +
                          std::to_string(need) + " bytes (truncated file)");
    }
    [[noreturn]] void notSegd(const std::string& what) {
        writer_.flush();
        throw ModuleError("record " + std::to_string(records_) + " is not a SEG-D record: " + what);
    }
    const unsigned char* take(std::size_t n, const std::string& where) {
        if (!input_.fill(n)) cut(where, n);
        const unsigned char* p = input_.data();
        input_.consume(n);
        return p;
    }
    void skip(std::uint64_t n, const std::string& where) {
        while (n > 0) {
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(n, 1u << 20));
            take(step, where);
            n -= step;
        }
    }
    int field(const unsigned char* p, int firstNibble, int digits, const char* name) {
        const auto v = bcd(p, firstNibble, digits);
        if (!v) notSegd(std::string(name) + " is not a BCD number");
        return *v;
    }

    void readRecord();
    void readTrace(std::int64_t number);

    BufferedInput input_;
    TraceWriter writer_;
    int records_ = 0;
    std::int64_t written_ = 0;
    // The record in hand.
    int format_ = 0, fileNumber_ = 0, dtUs_ = 0;
    int year_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
    std::map<std::pair<int, int>, ChannelSet> sets_;  // by scan type and set number
    std::vector<float> samples_;
    std::vector<float> pending_;  // samples referenced by the writer until its flush
};

void SegdReader::readRecord() {
    ++records_;
    unsigned char gh1[kBlock];
    std::memcpy(gh1, take(kBlock, "general header 1"), kBlock);
    const int additional = gh1[11] >> 4;
    std::vector<unsigned char> more(static_cast<std::size_t>(additional) * kBlock);
    if (additional > 0)
        std::memcpy(more.data(), take(more.size(), "the general headers"), more.size());
    const unsigned char* gh2 = additional > 0 ? more.data() : nullptr;
    auto escaped = [&](const char* name) -> const unsigned char* {
        if (!gh2) notSegd(std::string(name) + " continues in general header 2, which is missing");
        return gh2;
    };

    // A record is known by general header 1: its file number, sample code, date and
    // time in BCD; only a record so known is refused for its sample code.
    if (!(gh1[0] == 0xff && gh1[1] == 0xff)) field(gh1, 0, 4, "the file number");
    const int format = field(gh1, 4, 4, "the sample code");
    if (format == 0) notSegd("the sample code is 0000");
    const int yy = field(gh1, 20, 2, "the year");
    year_ = yy < 30 ? 2000 + yy : 1900 + yy;
    day_ = field(gh1, 23, 3, "the day");
    hour_ = field(gh1, 26, 2, "the hour");
    minute_ = field(gh1, 28, 2, "the minute");
    second_ = field(gh1, 30, 2, "the second");
    if (day_ > 366 || hour_ > 23 || minute_ > 59 || second_ > 60) {
        char when[40];
        std::snprintf(when, sizeof when, "day %d, %02d:%02d:%02d", day_, hour_, minute_, second_);
        notSegd(std::string("the time of recording reads ") + when);
    }
    if (format != 8015 && format != 8036 && format != 8038 && format != 8058) {
        std::string code = std::to_string(format);
        code.insert(0, code.size() < 4 ? 4 - code.size() : 0, '0');
        writer_.flush();
        throw ModuleError("SEG-D format " + code + " not supported");
    }
    format_ = format;
    fileNumber_ = gh1[0] == 0xff && gh1[1] == 0xff
                      ? static_cast<int>(be(escaped("the file number"), 3))
                      : field(gh1, 0, 4, "the file number");
    dtUs_ = (gh1[22] * 1000 + 8) / 16;  // base scan interval in 1/16 ms
    const int scanTypes = field(gh1, 54, 2, "the scan types per record");
    const int setsPerScan = gh1[28] == 0xff ? static_cast<int>(be(escaped("the channel sets") + 3, 2))
                                            : field(gh1, 56, 2, "the channel sets per scan type");
    const int skewBlocks = field(gh1, 58, 2, "the skew blocks");
    const int extendedBlocks = gh1[30] == 0xff
                                   ? static_cast<int>(be(escaped("the extended header") + 5, 2))
                                   : field(gh1, 60, 2, "the extended header blocks");
    const int externalBlocks = gh1[31] == 0xff
                                   ? static_cast<int>(be(escaped("the external header") + 7, 2))
                                   : field(gh1, 62, 2, "the external header blocks");
    const int trailerBlocks = gh2 ? static_cast<int>(be(gh2 + 12, 2)) : 0;

    sets_.clear();
    std::int64_t traces = 0;
    for (int s = 0; s < scanTypes; ++s) {
        for (int c = 0; c < setsPerScan; ++c) {
            const unsigned char* d = take(kBlock, "a channel set descriptor");
            ChannelSet set;
            set.startMs = 2 * static_cast<int>(be(d + 2, 2));
            set.endMs = 2 * static_cast<int>(be(d + 4, 2));
            set.channels = field(d, 16, 4, "the channel count");
            set.seismic = (d[10] >> 4) == 1;
            const int scan = field(d, 0, 2, "the scan type");
            const int number = d[1] == 0xff ? static_cast<int>(be(d + 28, 2))
                                             : field(d, 2, 2, "the channel set number");
            sets_[{scan, number}] = set;
            traces += set.channels;
        }
        skip(static_cast<std::uint64_t>(skewBlocks) * kBlock, "the skew blocks");
    }
    skip(static_cast<std::uint64_t>(extendedBlocks) * kBlock, "the extended header");
    skip(static_cast<std::uint64_t>(externalBlocks) * kBlock, "the external header");
    for (std::int64_t t = 1; t <= traces; ++t) readTrace(t);
    skip(static_cast<std::uint64_t>(trailerBlocks) * kBlock, "the general trailer");
}

void SegdReader::readTrace(std::int64_t number) {
    const std::string where = "trace " + std::to_string(number);
    unsigned char th[kTraceHeader];
    std::memcpy(th, take(kTraceHeader, where + "'s header"), kTraceHeader);
    const int scan = field(th, 4, 2, "the trace's scan type");
    const int setNumber = th[3] == 0xff ? static_cast<int>(be(th + 15, 2))
                                        : field(th, 6, 2, "the trace's channel set");
    const int traceNumber = field(th, 8, 4, "the trace number");
    const int extensions = th[9];
    const auto found = sets_.find({scan, setNumber});
    if (found == sets_.end())
        notSegd(where + " belongs to channel set " + std::to_string(setNumber) + " of scan type " +
                std::to_string(scan) + ", which has no descriptor");
    const ChannelSet& set = found->second;

    std::int64_t ns = 0;
    if (extensions > 0) {
        const unsigned char* ext = take(kBlock, where + "'s header extension");
        ns = be(ext + 7, 3);
        skip(static_cast<std::uint64_t>(extensions - 1) * kBlock, where + "'s header extensions");
    }
    if (ns == 0) {
        if (dtUs_ <= 0) notSegd("the base scan interval is 0");
        ns = (static_cast<std::int64_t>(set.endMs - set.startMs) * 1000) / dtUs_ + 1;
    }
    if (ns < 1 || ns > 65535)
        notSegd(where + " has " + std::to_string(ns) + " samples (an SU trace holds 1 to 65535)");
    const std::size_t n = static_cast<std::size_t>(ns);
    const std::size_t bytes = format_ == 8015 ? (n + 3) / 4 * 10 : format_ == 8036 ? 3 * n : 4 * n;
    if (!input_.fill(bytes)) cut(where + "'s samples", bytes);
    const unsigned char* p = input_.data();
    if (set.seismic) {
        samples_.resize(n);
        switch (format_) {
        case 8058:
            for (std::size_t i = 0; i < n; ++i) samples_[i] = std::bit_cast<float>(be(p + 4 * i, 4));
            break;
        case 8038:
            for (std::size_t i = 0; i < n; ++i)
                samples_[i] = static_cast<float>(static_cast<std::int32_t>(be(p + 4 * i, 4)));
            break;
        case 8036:
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint32_t v = be(p + 3 * i, 3);
                samples_[i] = static_cast<float>(static_cast<std::int32_t>(v << 8) >> 8);
            }
            break;
        default:  // 8015: per four samples, 2 bytes of exponents, then four 16-bit words
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned char* g = p + i / 4 * 10;
                const int k = static_cast<int>(i % 4);
                const int exponent = (g[k / 2] >> (k % 2 == 0 ? 4 : 0)) & 0xf;
                int word = static_cast<std::int16_t>(be(g + 2 + 2 * k, 2));
                if (word < 0) ++word;  // one's complement
                samples_[i] = std::ldexp(static_cast<float>(word), exponent - 15);
            }
            break;
        }
        unsigned char h[kHeaderBytes] = {};
        putI32(h + 8, fileNumber_);
        putI32(h + 12, traceNumber);
        putI16(h + 28, 1);
        putI16(h + kDelrtByte, static_cast<std::int16_t>(set.startMs));
        putU16(h + kNsByte, static_cast<std::uint16_t>(n));
        putU16(h + kDtByte, static_cast<std::uint16_t>(std::min(dtUs_, 65535)));
        putI16(h + 156, static_cast<std::int16_t>(year_));
        putI16(h + 158, static_cast<std::int16_t>(day_));
        putI16(h + 160, static_cast<std::int16_t>(hour_));
        putI16(h + 162, static_cast<std::int16_t>(minute_));
        putI16(h + 164, static_cast<std::int16_t>(second_));
        writer_.flush();  // the samples buffer is reused for every trace
        pending_.swap(samples_);
        writer_.put(h, reinterpret_cast<const unsigned char*>(pending_.data()), 4 * n);
        ++written_;
    }
    input_.consume(bytes);
}

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"tape", "use_stdio", "verbose"});
    std::unique_ptr<InStream> file;
    InStream* in = &io.in;
    if (const auto tape = params.text("tape")) {
        file = io.files.openRead(*tape, "tape=" + *tape);
        in = file.get();
    } else if (io.in.isTerminal()) {
        throw ModuleError("no tape= and standard input is a terminal: give tape=file.segd");
    }
    SegdReader reader(*in, io.out);
    reader.run();
    if (reader.records() == 0) throw ModuleError("no input: the SEG-D file is empty");
    if (params.integer("verbose").value_or(0) != 0)
        io.err.write("segdread: " + std::to_string(reader.records()) + " record(s), " +
                     std::to_string(reader.traces()) + " trace(s)\n");
    return 0;
}

}  // namespace

const ModuleInfo kSegdread{"segdread", kUsage, run};

}  // namespace sumod
