// quellmar: one Bison-2 seismograph record on standard input, its SU traces on
// standard output, the record's header summary and every message on standard error.
#include "quellmar/Bison2Decoder.h"

#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/TraceStream.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include <unistd.h>

namespace {

const char* const kUsage =
    "quellmar - one Bison-2 seismograph record to SU traces\n"
    "\n"
    "  quellmar [swap] <record.dat >record.su\n"
    "\n"
    "  Reads the record on standard input and writes one SU trace per channel on\n"
    "  standard output (little-endian); the summary of the record header and every\n"
    "  message go to standard error. A first argument exactly \"swap\" reads the\n"
    "  sample data big-endian; other arguments are ignored.\n"
    "  Exit status: 0 converted; 1 nothing written (a record cut before its\n"
    "  samples, no channels, more than 8192 samples per channel, a sample interval\n"
    "  outside 1 to 32767 microseconds) or a failed read or write; 2 every trace\n"
    "  written but samples missing (the record is cut inside its samples, or the\n"
    "  sample format is not W, S or F): zeros stand in for them.\n";

class StdinSource final : public quellmar::ByteSource {
public:
    std::size_t read(unsigned char* dst, std::size_t n) override {
        std::size_t got = 0;
        while (got < n && !eof_) {
            const ssize_t r = ::read(0, dst + got, n - got);
            if (r > 0) got += static_cast<std::size_t>(r);
            else if (r == 0) eof_ = true;
            else if (errno != EINTR)
                throw sumod::ModuleError(std::string("cannot read standard input: ") +
                                         std::strerror(errno));
        }
        return got;
    }

private:
    bool eof_ = false;
};

class StdoutSink final : public quellmar::TraceSink {
public:
    void write(const unsigned char* header, const unsigned char* samples,
               std::size_t sampleBytes) override {
        out_.put(header, samples, sampleBytes);
        out_.flush();  // the sample bytes are reused for the next trace
    }
    void finish() { out_.finish(); }

private:
    sumod::TraceWriter out_{1};
};

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is a failed write with a message, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    if (::isatty(0) == 1) {
        std::fputs(kUsage, stderr);
        return quellmar::kRefused;
    }
    const bool swapped = argc > 1 && std::strcmp(argv[1], "swap") == 0;
    if (swapped) std::cerr << "bytes are swapped !\n";
    try {
        StdinSource in;
        StdoutSink out;
        const int status = quellmar::convertRecord(in, out, std::cerr, swapped);
        out.finish();
        return status;
    } catch (const sumod::ModuleError& e) {
        std::cerr << "quellmar: " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << "quellmar: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "quellmar: internal error: " << e.what() << '\n';
    }
    return quellmar::kRefused;
}
