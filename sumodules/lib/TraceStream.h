// Streaming SU trace input and output (standard input and output, or any InStream
// and OutStream). Every trace of a stream must have the ns of the first trace; a
// stream that ends inside a trace is an error.
//
// Input is read through a buffer small enough to stay in the processor cache; output
// is gathered (header copies plus references to the buffered samples) and written
// with one gather write, so sample bytes are never copied in user space.
#pragma once

#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/ModuleIo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/uio.h>

namespace sumod {

// A buffer whose elements start undefined: large buffers that are always written
// before they are read are not cleared first.
template <typename T>
class Scratch {
public:
    explicit Scratch(std::size_t n = 0)
        : p_(std::make_unique_for_overwrite<T[]>(n)), n_(n) {}
    T* data() { return p_.get(); }
    const T* data() const { return p_.get(); }
    std::size_t size() const { return n_; }
    // Keeps the first elements.
    void resize(std::size_t n) {
        auto q = std::make_unique_for_overwrite<T[]>(n);
        std::copy(p_.get(), p_.get() + std::min(n, n_), q.get());
        p_ = std::move(q);
        n_ = n;
    }

private:
    std::unique_ptr<T[]> p_;
    std::size_t n_;
};

// Bytes of an input read ahead into a buffer that grows as far as a caller needs
// contiguous bytes (and only as far as the input really has them).
class BufferedInput {
public:
    explicit BufferedInput(InStream& in) : in_(in) {}
    BufferedInput(const BufferedInput&) = delete;
    BufferedInput& operator=(const BufferedInput&) = delete;

    // True when n bytes are buffered from the current position; false when the input
    // ends before (available() tells how many it had).
    bool fill(std::size_t n);
    const unsigned char* data() const { return buf_.data() + begin_; }
    unsigned char* mutableData() { return buf_.data() + begin_; }
    std::size_t available() const { return end_ - begin_; }
    void consume(std::size_t n) {
        begin_ += n;
        consumed_ += n;
    }
    std::uint64_t consumed() const { return consumed_; }  // bytes consumed so far
    // Called before buffered bytes move, and before fill() reports that the input
    // ended: flush every reference to them.
    void setRefillHook(std::function<void()> hook) { hook_ = std::move(hook); }

private:
    InStream& in_;
    Scratch<unsigned char> buf_;
    std::size_t begin_ = 0, end_ = 0;
    std::uint64_t consumed_ = 0;
    bool eof_ = false;
    std::function<void()> hook_;
};

class TraceReader {
public:
    explicit TraceReader(InStream& in);
    // A file given by name (such as "sufile=pilot.su"): every message names it.
    TraceReader(InStream& in, std::string file);
    ~TraceReader();
    TraceReader(const TraceReader&) = delete;
    TraceReader& operator=(const TraceReader&) = delete;

    // Reads the first trace. Throws ModuleError on a terminal, an empty input, a cut
    // header, ns = 0 or a cut first trace. next() calls it when needed.
    void start();

    // The next complete trace (header and samples), or nullptr at the clean end of
    // the input. Throws ModuleError for a trace cut short or with another ns than
    // the first. The bytes stay valid until the reader refills its buffer, which it
    // announces through the refill hook first.
    const unsigned char* next();
    // The same, for a module that edits the trace where it lies before it passes it on
    // with TraceWriter::putWhole (no copy of the header).
    unsigned char* nextMutable();

    // Called before buffered traces move, and before the end of the input or a cut
    // trace is reported: flush every reference to them.
    void setRefillHook(std::function<void()> hook) { input_.setRefillHook(std::move(hook)); }

    int ns() const { return ns_; }  // after start()
    std::size_t traceBytes() const { return traceBytes_; }
    const unsigned char* firstHeader() const { return first_.data(); }  // after start()
    std::int64_t tracesRead() const { return count_; }

private:
    ModuleError cutShort() const;
    ModuleError unequalNs(int ns) const;
    ModuleError named(const ModuleError& e) const;  // "<file>: <text>" for a named file
    InStream& in_;
    BufferedInput input_;
    bool started_ = false;
    int ns_ = 0;
    std::size_t traceBytes_ = 0;
    std::int64_t count_ = 0;
    int otherOrderNs_ = 0;  // the ns of a stream that reads as big-endian, else 0
    std::vector<unsigned char> first_;
    std::string file_;  // empty: standard input
};

// The ns word of a trace header read byte-swapped; 0 when it reads the same both ways.
int swappedNs(const unsigned char* header);
// The ns of an SU stream read in the other byte order, when that reading fits what is
// known of it: its first n bytes (`bytes`), which are the whole stream when `whole`
// is set. A second trace header with the same byte-swapped ns, or a whole stream of a
// whole number of such traces, fits. 0 when it does not fit (or when ns reads the same
// both ways).
int otherByteOrderNs(const unsigned char* bytes, std::size_t n, bool whole);
// The refusal of a stream that reads as big-endian.
ModuleError bigEndianInput(int otherNs);

class TraceWriter {
public:
    explicit TraceWriter(int fd = 1);
    explicit TraceWriter(OutStream& out);
    // A writer dropped without finish() after part of the stream went out (a module
    // stopped by an error) ends the output with one stray byte, so that the stream
    // is visibly cut: a module reading it in a pipe fails as well, and the failure
    // reaches the pipeline's exit status.
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Queues one trace: the 240 header bytes are copied now; `samples` (n bytes) is
    // referenced until the next flush; zeroBytes zero bytes follow it.
    void put(const unsigned char* header, const unsigned char* samples, std::size_t n,
             std::size_t zeroBytes = 0);
    // Queues bytes passed on unchanged (referenced until the next flush).
    void putWhole(const unsigned char* bytes, std::size_t n);
    void flush();   // throws ModuleError when the output cannot be written
    void finish();  // flush at the successful end of the stream

private:
    void add(const void* p, std::size_t n);
    std::unique_ptr<OutStream> owned_;
    OutStream& out_;
    Scratch<unsigned char> headers_;
    std::size_t headersUsed_ = 0;
    std::vector<unsigned char> zeros_;
    std::vector<iovec> iov_;
    bool wrote_ = false, finished_ = false;
};

// Writes all n bytes (retrying short writes); throws ModuleError on failure.
void writeAll(int fd, const void* data, std::size_t n,
              const char* what = "cannot write standard output");

}  // namespace sumod
