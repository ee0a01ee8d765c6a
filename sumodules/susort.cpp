// susort: orders all traces by one or more header words.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    "  Errors (message on standard error, exit status 1, nothing written): an\n"
    "  unknown key, a key=value word, an empty input, a trace cut short, traces of\n"
    "  unequal ns.\n";

// Small enough to stay in the processor cache between the copy in and the copy out.
constexpr std::size_t kBuffer = 512u << 10;

struct SortKey {
    const sumod::HeaderWord* word;
    bool descending;
};

// The input as a seekable file: standard input itself when it is a regular file,
// otherwise (a pipe) an unlinked temporary file that the input is copied into.
class Input {
public:
    Input() {
        struct stat st {};
        if (::fstat(0, &st) != 0) failRead();
        if (S_ISREG(st.st_mode)) {
            const off_t at = ::lseek(0, 0, SEEK_CUR);
            start_ = at > 0 ? at : 0;
            size_ = st.st_size > start_ ? static_cast<std::size_t>(st.st_size - start_) : 0;
            return;
        }
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir && *dir ? dir : "/tmp") + "/susort.XXXXXX";
        fd_ = ::mkstemp(path.data());
        if (fd_ < 0)
            throw sumod::ModuleError("cannot create a temporary file " + path + ": " +
                                     std::strerror(errno));
        ::unlink(path.c_str());
        std::vector<unsigned char> buf(kBuffer);
        while (true) {
            const ssize_t got = ::read(0, buf.data(), buf.size());
            if (got == 0) break;
            if (got < 0) {
                if (errno == EINTR) continue;
                failRead();
            }
            sumod::writeAll(fd_, buf.data(), static_cast<std::size_t>(got),
                            "cannot write the temporary file");
            size_ += static_cast<std::size_t>(got);
        }
    }
    ~Input() {
        if (fd_ > 0) ::close(fd_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    std::size_t size() const { return size_; }

    // Reads n bytes at offset `at` of the input.
    void read(std::size_t at, unsigned char* into, std::size_t n) const {
        while (n > 0) {
            const ssize_t got = ::pread(fd_, into, n, static_cast<off_t>(start_ + at));
            if (got > 0) {
                into += got;
                at += static_cast<std::size_t>(got);
                n -= static_cast<std::size_t>(got);
            } else if (got == 0) {
                throw sumod::ModuleError("the input file shrank while it was read");
            } else if (errno != EINTR) {
                failRead();
            }
        }
    }

private:
    [[noreturn]] static void failRead() {
        throw sumod::ModuleError(std::string("cannot read standard input: ") +
                                 std::strerror(errno));
    }
    int fd_ = 0;
    off_t start_ = 0;
    std::size_t size_ = 0;
};

// -1, 0, 1; NaN sorts after every number.
int compareValues(double x, double y) {
    const bool nx = std::isnan(x), ny = std::isnan(y);
    if (nx || ny) return nx == ny ? 0 : (nx ? 1 : -1);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int run(int argc, char** argv) {
    sumod::Params params(argc, argv, true);
    for (int i = 1; i < argc; ++i)
        if (std::strchr(argv[i], '='))
            throw sumod::ModuleError(std::string("unexpected parameter '") + argv[i] +
                                     "': susort takes header words, such as: susort fldr tracf");
    std::vector<SortKey> keys;
    for (const std::string& word : params.bareWords()) {
        std::string name = word;
        bool descending = false;
        if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
            descending = name.front() == '-';
            name.erase(0, 1);
        }
        keys.push_back({&sumod::headerWord(name), descending});
    }
    if (keys.empty()) keys.push_back({&sumod::headerWord("cdp"), false});

    if (sumod::stdinIsTerminal())
        throw sumod::ModuleError("standard input is a terminal: give the SU traces with <file or a pipe");
    const Input input;
    const std::size_t size = input.size();
    if (size == 0) throw sumod::ModuleError("no input: standard input is empty");
    if (size < sumod::kHeaderBytes)
        throw sumod::ModuleError("input ends inside the first trace header (" +
                                 std::to_string(size) + " of 240 bytes)");
    unsigned char h[sumod::kHeaderBytes];
    input.read(0, h, sumod::kHeaderBytes);
    const int ns = sumod::getU16(h + sumod::kNsByte);
    if (ns == 0) throw sumod::ModuleError("first trace header has ns = 0: not an SU trace stream");
    const std::size_t traceBytes = sumod::kHeaderBytes + 4u * static_cast<std::size_t>(ns);
    const std::size_t ntr = size / traceBytes;
    if (size % traceBytes != 0)
        throw sumod::ModuleError("trace " + std::to_string(ntr + 1) + " is cut short: " +
                                 std::to_string(size % traceBytes) + " of " +
                                 std::to_string(traceBytes) + " bytes (truncated input)");

    // First pass: every header, checked, its keys kept.
    const std::size_t nk = keys.size();
    std::vector<double> values(ntr * nk);
    for (std::size_t i = 0; i < ntr; ++i) {
        input.read(i * traceBytes, h, sumod::kHeaderBytes);
        const int nsHere = sumod::getU16(h + sumod::kNsByte);
        if (nsHere != ns)
            throw sumod::ModuleError("trace " + std::to_string(i + 1) + " has ns = " +
                                     std::to_string(nsHere) + ", the first trace has ns = " +
                                     std::to_string(ns));
        for (std::size_t k = 0; k < nk; ++k) values[i * nk + k] = sumod::getWord(h, *keys[k].word);
    }

    std::vector<std::uint32_t> order(ntr);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t p, std::uint32_t q) {
        for (std::size_t k = 0; k < nk; ++k) {
            int c = compareValues(values[p * nk + k], values[q * nk + k]);
            if (keys[k].descending) c = -c;
            if (c != 0) return c < 0;
        }
        return false;
    });

    // Second pass: the traces in sorted order, renumbered.
    sumod::TraceWriter out;
    std::vector<unsigned char> buf(std::max(kBuffer, traceBytes));
    std::size_t used = 0;
    for (std::size_t rank = 0; rank < ntr; ++rank) {
        if (buf.size() - used < traceBytes) {
            out.flush();
            used = 0;
        }
        unsigned char* t = buf.data() + used;
        input.read(std::size_t(order[rank]) * traceBytes, t, traceBytes);
        const auto number = static_cast<std::int32_t>(rank + 1);
        sumod::putI32(t + sumod::kTraclByte, number);
        sumod::putI32(t + sumod::kTracrByte, number);
        out.put(t, t + sumod::kHeaderBytes, traceBytes - sumod::kHeaderBytes);
        used += traceBytes;
    }
    out.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return sumod::runModule("susort", kUsage, argc, argv, run); }
