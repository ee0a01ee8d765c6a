// susort: orders all traces by one or more header words.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

namespace sumod {

namespace {

// Orders all traces by header keys in two passes over a randomly readable Input. The first pass
// reads and checks every header and keeps its key values as doubles in a flat table. A stable sort
// of trace indices then orders them, and the second pass copies each trace in that order through a
// buffer, renumbering tracl and tracr. Input hides whether reads go to the stream itself or to a
// temporary copy of a pipe. Every check happens before anything is written.
const char* const kUsage =
    "susort - sort traces by header words\n"
    "\n"
    "  susort <in.su >out.su [[+|-]key1 [+|-]key2 ...]\n"
    "\n"
    "  Orders all traces by key1, then key2 ... (default: cdp), each ascending\n"
    "  (+, the default) or descending (-), comparing the words in their header\n"
    "  types. Traces with equal keys keep their input order. In the output, tracl\n"
    "  and tracr are renumbered 1, 2, 3 ... in output order; nothing else changes.\n"
    "  Reads a file or a pipe (a pipe is first copied into a temporary file in\n"
    "  $TMPDIR or /tmp). The whole input is checked before anything is written.\n"
    "  Negative values sort before positive ones, also for the default key cdp.\n"
    "  Errors (message on standard error, exit status 1, nothing written): an\n"
    "  unknown key, a key=value word, an empty input, a trace cut short, traces of\n"
    "  unequal ns, a big-endian file (one that reads as whole traces byte-swapped),\n"
    "  standard output on the file of the input.\n"
    "  Stricter than Seismic Unix on purpose: unknown keys are refused; an empty or\n"
    "  cut input fails with nothing written; a descending key (-duse) keeps the\n"
    "  most negative value (-32768 of a 16-bit word) last, where Seismic Unix\n"
    "  overflows.\n";

// Small enough to stay in the processor cache between the copy in and the copy out.
constexpr std::size_t kBuffer = 512u << 10;

// Holds one sort key and its direction, taken from an optional leading + or - on the word.
struct SortKey {
    const HeaderWord* word;
    bool descending;
};

// The input read at any position: the input itself when it allows that (a regular
// file, a memory buffer), otherwise (a pipe) an unlinked temporary file in $TMPDIR or
// /tmp that the input is copied into first.
class Input {
public:
    // When the stream reports a size for random access it is read directly. Otherwise the whole
    // stream is copied into the temporary file first.
    explicit Input(InStream& in) {
        if (const auto size = in.randomAccessSize()) {
            source_ = &in;
            size_ = *size;
            return;
        }
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir && *dir ? dir : "/tmp") + "/susort.XXXXXX";
        int fd = -1;
        {
            // Gone from its folder before a stop signal can leave it there.
            const StopSignalsHeld held;
            const int made = ::mkstemp(path.data());
            fd = clearOfStandardStreams(made);
            // errno is saved and restored around unlink so that the message below reports the
            // failure of mkstemp or clearOfStandardStreams.
            const int e = errno;
            if (made >= 0) ::unlink(path.c_str());
            errno = e;
        }
        if (fd < 0)
            throw ModuleError("cannot create a temporary file " + path + ": " +
                              std::strerror(errno));
        temp_ = std::make_unique<FdInStream>(fd, true, "the temporary file");
        Scratch<unsigned char> buf(kBuffer);
        // Reads until read returns 0, adding up the bytes copied into size_.
        while (const std::size_t got = in.read(buf.data(), buf.size())) {
            writeAll(fd, buf.data(), got, "cannot write the temporary file");
            size_ += got;
        }
        ::lseek(fd, 0, SEEK_SET);
        temp_->randomAccessSize();
        source_ = temp_.get();
    }

    std::uint64_t size() const { return size_; }
    // Reads are positional, so traces can be fetched in any order.
    void read(std::uint64_t at, unsigned char* into, std::size_t n) const {
        source_->readAt(at, into, n);
    }

private:
    std::unique_ptr<FdInStream> temp_;
    InStream* source_ = nullptr;
    std::uint64_t size_ = 0;
};

// -1, 0, 1; NaN sorts after every number.
int compareValues(double x, double y) {
    const bool nx = std::isnan(x), ny = std::isnan(y);
    // Two NaNs compare equal, which keeps the ordering consistent for std::stable_sort.
    if (nx || ny) return nx == ny ? 0 : (nx ? 1 : -1);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int run(ModuleIo& io) {
    const Params params(io, true);
    // Any word with '=' is refused before the keys are parsed, because susort takes bare header
    // words only.
    for (const std::string& word : io.args)
        if (word.find('=') != std::string::npos)
            throw ModuleError("unexpected parameter '" + word +
                              "': susort takes header words, such as: susort fldr tracf");
    std::vector<SortKey> keys;
    for (const std::string& word : params.bareWords()) {
        std::string name = word;
        bool descending = false;
        // A leading '-' marks a descending key and '+' an ascending one. For example, -offset
        // sorts on offset, largest first.
        if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
            descending = name.front() == '-';
            name.erase(0, 1);
        }
        keys.push_back({&headerWord(name), descending});
    }
    if (keys.empty()) keys.push_back({&headerWord("cdp"), false});

    // A terminal is refused before Input would start copying from it.
    if (io.in.isTerminal())
        throw ModuleError("standard input is a terminal: give the SU traces with <file or a pipe");
    const Input input(io.in);
    const std::uint64_t size = input.size();
    if (size == 0) throw ModuleError("no input: standard input is empty");
    if (size < kHeaderBytes)
        throw ModuleError("input ends inside the first trace header (" + std::to_string(size) +
                          " of 240 bytes)");
    unsigned char h[kHeaderBytes];
    input.read(0, h, kHeaderBytes);
    const int ns = getU16(h + kNsByte);
    if (ns == 0) throw ModuleError("first trace header has ns = 0: not an SU trace stream");
    // All traces must share the first trace's ns. For example, ns=1000 gives 240 + 4000 = 4240
    // bytes per trace.
    const std::size_t traceBytes = kHeaderBytes + 4u * static_cast<std::size_t>(ns);
    const std::size_t ntr = size / traceBytes;
    // A big-endian file reads as nonsense: it is named so rather than as cut.
    auto bigEndian = [&]() -> int {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(size, 2 * kHeaderBytes + 4u * 65535));
        std::vector<unsigned char> start(n);
        input.read(0, start.data(), n);
        return otherByteOrderNs(start.data(), n, n == size);
    };
    if (size % traceBytes != 0) {
        if (const int other = bigEndian()) throw bigEndianInput(other);
        throw ModuleError("trace " + std::to_string(ntr + 1) + " is cut short: " +
                          std::to_string(size % traceBytes) + " of " + std::to_string(traceBytes) +
                          " bytes (truncated input)");
    }

    // First pass: every header, checked, its keys kept.
    const std::size_t nk = keys.size();
    // Row-major: trace i's key k is at i*nk + k.
    std::vector<double> values(ntr * nk);
    for (std::size_t i = 0; i < ntr; ++i) {
        input.read(i * traceBytes, h, kHeaderBytes);
        const int nsHere = getU16(h + kNsByte);
        if (nsHere != ns) {
            if (const int other = bigEndian()) throw bigEndianInput(other);
            throw ModuleError("trace " + std::to_string(i + 1) + " has ns = " +
                                     std::to_string(nsHere) + ", the first trace has ns = " +
                                     std::to_string(ns));
        }
        for (std::size_t k = 0; k < nk; ++k) values[i * nk + k] = getWord(h, *keys[k].word);
    }

    std::vector<std::uint32_t> order(ntr);
    std::iota(order.begin(), order.end(), 0u);
    // Equal keys keep their input order because the sort is stable. A descending key negates the
    // result, so there NaN comes first instead of last.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t p, std::uint32_t q) {
        for (std::size_t k = 0; k < nk; ++k) {
            int c = compareValues(values[p * nk + k], values[q * nk + k]);
            if (keys[k].descending) c = -c;
            if (c != 0) return c < 0;
        }
        return false;
    });

    // Second pass: the traces in sorted order, renumbered.
    TraceWriter out(io.out);
    // The buffer holds at least one trace even when a trace is larger than kBuffer.
    Scratch<unsigned char> buf(std::max(kBuffer, traceBytes));
    std::size_t used = 0;
    for (std::size_t rank = 0; rank < ntr; ++rank) {
        // The buffer starts over at its beginning only after the writer has been flushed.
        if (buf.size() - used < traceBytes) {
            out.flush();
            used = 0;
        }
        unsigned char* t = buf.data() + used;
        input.read(std::size_t(order[rank]) * traceBytes, t, traceBytes);
        // Numbering follows the output order from 1, whatever the input numbers were.
        const auto number = static_cast<std::int32_t>(rank + 1);
        putI32(t + kTraclByte, number);
        putI32(t + kTracrByte, number);
        out.putWhole(t, traceBytes);
        used += traceBytes;
    }
    // finish runs after the last trace has been handed to the writer.
    out.finish();
    return 0;
}

}  // namespace

const ModuleInfo kSusort{"susort", kUsage, run};

}  // namespace sumod
