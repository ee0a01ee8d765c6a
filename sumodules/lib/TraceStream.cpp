#include "sumodules/lib/TraceStream.h"

#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

namespace sumod {

namespace {
// Small enough to stay in the processor cache between the copy in and the copy out.
constexpr std::size_t kReadBuffer = 512u << 10;
constexpr std::size_t kMaxIov = 1024;       // IOV_MAX on Linux
constexpr std::size_t kHeaderSlots = 500;  // traces per gather write at most
constexpr std::size_t kFirstHeaderSlots = 8;  // doubled up to kHeaderSlots as traces come
}  // namespace

bool BufferedInput::fill(std::size_t want) {
    if (end_ - begin_ >= want) return true;
    // Before the buffered bytes move, and before a caller reports the end or a cut
    // (the input may have ended while reading ahead).
    if (hook_) hook_();
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buf_.size() == 0) {
        // A short file or memory input needs no more than itself.
        std::size_t size = kReadBuffer;
        if (const auto left = in_.randomAccessSize()) size = std::min<std::uint64_t>(size, *left);
        buf_.resize(std::max(size, want));
    }
    while (end_ < want && !eof_) {
        if (end_ == buf_.size()) buf_.resize(std::min(want, 2 * buf_.size()));
        const std::size_t got = in_.read(buf_.data() + end_, buf_.size() - end_);
        if (got > 0) end_ += got;
        else eof_ = true;
    }
    return end_ >= want;
}

TraceReader::TraceReader(InStream& in) : in_(in), input_(in) {}

TraceReader::TraceReader(InStream& in, std::string file)
    : in_(in), input_(in), file_(std::move(file)) {}

TraceReader::~TraceReader() = default;

void TraceReader::start() {
    if (started_) return;
    started_ = true;
    if (in_.isTerminal())
        throw ModuleError(file_.empty()
                              ? "standard input is a terminal: give the SU traces with <file or a pipe"
                              : file_ + " is a terminal, not an SU file");
    if (!input_.fill(kHeaderBytes)) {
        if (input_.available() == 0)
            throw ModuleError(file_.empty() ? "no input: standard input is empty" : file_ + " is empty");
        throw named(ModuleError("input ends inside the first trace header (" +
                                std::to_string(input_.available()) + " of 240 bytes)"));
    }
    const unsigned char* h = input_.data();
    ns_ = getU16(h + kNsByte);
    if (ns_ == 0) throw named(ModuleError("first trace header has ns = 0: not an SU trace stream"));
    traceBytes_ = kHeaderBytes + 4u * static_cast<std::size_t>(ns_);
    first_.assign(h, h + kHeaderBytes);
    const bool whole = input_.fill(traceBytes_);
    // A stream written big-endian reads as nonsense here; whether it reads as SU traces
    // in the other byte order is found now, while its first bytes are at hand, and
    // told instead of the cut or unequal trace it leads to.
    if (const int other = swappedNs(input_.data())) {
        const std::size_t otherHeader = kHeaderBytes + 4u * static_cast<std::size_t>(other);
        const bool more = input_.fill(otherHeader + kHeaderBytes);
        otherOrderNs_ = otherByteOrderNs(input_.data(), input_.available(), !more);
        // When the stream does not read as traces of ns_ either, it is refused now,
        // before a module passes on a trace of nonsense.
        if (otherOrderNs_ > 0) {
            const bool second = input_.fill(traceBytes_ + kHeaderBytes);
            const bool fits = second ? getU16(input_.data() + traceBytes_ + kNsByte) == ns_
                                     : input_.available() % traceBytes_ == 0;
            if (!fits) throw named(bigEndianInput(otherOrderNs_));
        }
    }
    // A first trace cut short is told before a module sizes anything on its ns.
    if (!whole) throw cutShort();
}

int swappedNs(const unsigned char* header) {
    const int ns = getU16(header + kNsByte);
    const int other = __builtin_bswap16(static_cast<std::uint16_t>(ns));
    return other == ns ? 0 : other;
}

int otherByteOrderNs(const unsigned char* bytes, std::size_t n, bool whole) {
    if (n < kHeaderBytes) return 0;
    const int other = swappedNs(bytes);
    if (other == 0) return 0;
    const std::size_t trace = kHeaderBytes + 4u * static_cast<std::size_t>(other);
    if (n >= trace + kHeaderBytes)
        return __builtin_bswap16(getU16(bytes + trace + kNsByte)) == other ? other : 0;
    return whole && n >= trace && n % trace == 0 ? other : 0;
}

ModuleError bigEndianInput(int otherNs) {
    return ModuleError("the input looks big-endian: convert it first (read byte-swapped, its "
                       "traces have ns = " + std::to_string(otherNs) + ")");
}

ModuleError TraceReader::named(const ModuleError& e) const {
    return file_.empty() ? e : ModuleError(file_ + ": " + e.what());
}

ModuleError TraceReader::unequalNs(int ns) const {
    if (otherOrderNs_ > 0) return named(bigEndianInput(otherOrderNs_));
    return named(ModuleError("trace " + std::to_string(count_ + 1) + " has ns = " + std::to_string(ns) +
                             ", the first trace has ns = " + std::to_string(ns_)));
}

ModuleError TraceReader::cutShort() const {
    if (otherOrderNs_ > 0) return named(bigEndianInput(otherOrderNs_));
    return named(ModuleError("trace " + std::to_string(count_ + 1) + " is cut short: " +
                             std::to_string(input_.available()) + " of " +
                             std::to_string(traceBytes_) + " bytes (truncated input)"));
}

const unsigned char* TraceReader::next() { return nextMutable(); }

unsigned char* TraceReader::nextMutable() {
    start();
    if (!input_.fill(traceBytes_)) {
        if (input_.available() == 0) return nullptr;
        throw cutShort();
    }
    unsigned char* t = input_.mutableData();
    const int ns = getU16(t + kNsByte);
    if (ns != ns_) throw unequalNs(ns);
    input_.consume(traceBytes_);
    ++count_;
    return t;
}

void writeAll(int fd, const void* data, std::size_t n, const char* what) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put > 0) {
            p += put;
            n -= static_cast<std::size_t>(put);
        } else if (put == 0) {
            throw ModuleError(std::string(what) + ": nothing was written");
        } else if (errno != EINTR) {
            throw ModuleError(std::string(what) + ": " + std::strerror(errno));
        }
    }
}

TraceWriter::TraceWriter(int fd)
    : owned_(std::make_unique<FdOutStream>(fd)), out_(*owned_), headers_(kFirstHeaderSlots * kHeaderBytes) {}

TraceWriter::TraceWriter(OutStream& out) : out_(out), headers_(kFirstHeaderSlots * kHeaderBytes) {}

TraceWriter::~TraceWriter() {
    if (wrote_ && !finished_) {
        try {
            const unsigned char stray = 0;
            out_.write(&stray, 1);
        } catch (const std::exception&) {
        }
    }
}

void TraceWriter::finish() {
    flush();
    finished_ = true;
}

void TraceWriter::add(const void* p, std::size_t n) {
    if (n == 0) return;
    if (!iov_.empty()) {
        iovec& last = iov_.back();
        if (static_cast<const char*>(last.iov_base) + last.iov_len == p) {
            last.iov_len += n;
            return;
        }
    }
    iov_.push_back({const_cast<void*>(p), n});
}

void TraceWriter::put(const unsigned char* header, const unsigned char* samples, std::size_t n,
                      std::size_t zeroBytes) {
    if (headersUsed_ * kHeaderBytes == headers_.size() || iov_.size() + 3 > kMaxIov) {
        flush();
        // Nothing refers to the slots now: a long stream gets more of them.
        if (headers_.size() < kHeaderSlots * kHeaderBytes)
            headers_.resize(std::min(2 * headers_.size(), kHeaderSlots * kHeaderBytes));
    }
    if (zeros_.size() < zeroBytes) {
        flush();
        zeros_.assign(zeroBytes, 0);
    }
    unsigned char* h = headers_.data() + headersUsed_++ * kHeaderBytes;
    std::memcpy(h, header, kHeaderBytes);
    add(h, kHeaderBytes);
    add(samples, n);
    add(zeros_.data(), zeroBytes);
}

void TraceWriter::putWhole(const unsigned char* bytes, std::size_t n) {
    if (iov_.size() + 1 > kMaxIov) flush();
    add(bytes, n);
}

void TraceWriter::flush() {
    if (!iov_.empty()) {
        wrote_ = true;
        out_.write(iov_.data(), static_cast<int>(iov_.size()));
    }
    iov_.clear();
    headersUsed_ = 0;
}

}  // namespace sumod
