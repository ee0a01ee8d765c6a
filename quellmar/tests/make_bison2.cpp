// make_bison2: writes a Bison-2 record for tests (the layout of README.md beside
// this file). Samples follow a fixed pattern (patternSample), so two runs with
// the same options write the same bytes.
#include "quellmar/tests/Bison2Writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const char* const kUsage =
    "make_bison2 - write a Bison-2 record (test data for quellmar)\n"
    "\n"
    "  make_bison2 [options] OUT      (OUT \"-\": standard output)\n"
    "\n"
    "  --format W|S|F     sample format letter (W); another letter is written as given\n"
    "  --channels N       number of channels (3)\n"
    "  --ns N             samples per channel (10)\n"
    "  --rate TEXT        sample rate in milliseconds, as text (0.5)\n"
    "  --delay N          delay (0)\n"
    "  --offset N         offset (0)\n"
    "  --record TEXT      record name (REC1; the number from its 4th byte is fldr)\n"
    "  --job TEXT --date TEXT --manufacturer TEXT --header-type TEXT\n"
    "  --stacked A,B,..   stacked-trace count text of each channel (1 each)\n"
    "  --big-endian       sample data big-endian (convert with \"quellmar swap\")\n"
    "  --cut BYTES        write only the first BYTES bytes\n"
    "\n"
    "  Sample j (from 0) of channel k (from 1): W 16*v + j%16, S 4096*v + k,\n"
    "  F v * 2^(j%12), with v = (7919*k + 104729*j) mod 4001 - 2000.\n";

int fail(const std::string& why) {
    std::cerr << "make_bison2: " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    quellmar::RecordDescription r;
    int channels = 3;
    r.ns = 10;
    std::string stacked;
    long long cut = -1;
    std::string out;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (a == "--format") {
                const std::string f = value();
                if (f.size() != 1) throw std::invalid_argument("--format takes one letter");
                r.format = f[0];
            } else if (a == "--channels") channels = std::stoi(value());
            else if (a == "--ns") r.ns = std::stoi(value());
            else if (a == "--rate") r.rate = value();
            else if (a == "--delay") r.delay = std::stoi(value());
            else if (a == "--offset") r.offset = std::stoll(value());
            else if (a == "--record") r.recordName = value();
            else if (a == "--job") r.job = value();
            else if (a == "--date") r.dateTime = value();
            else if (a == "--manufacturer") r.manufacturer = value();
            else if (a == "--header-type") r.headerType = value();
            else if (a == "--stacked") stacked = value();
            else if (a == "--big-endian") r.bigEndian = true;
            else if (a == "--cut") cut = std::stoll(value());
            else if (a == "-h" || a == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
                throw std::invalid_argument("unknown option " + a);
            } else if (out.empty()) out = a;
            else throw std::invalid_argument("more than one output: " + a);
        }
        if (out.empty()) {
            std::cerr << kUsage;
            return 1;
        }
        if (channels < 0 || r.ns < 0) throw std::invalid_argument("negative --channels or --ns");
        for (int k = 1; k <= channels; ++k) {
            quellmar::ChannelDescription c;
            for (int j = 0; j < r.ns; ++j) c.samples.push_back(quellmar::patternSample(r.format, k, j));
            r.channels.push_back(std::move(c));
        }
        for (std::size_t k = 0, from = 0; !stacked.empty() && from <= stacked.size(); ++k) {
            const std::size_t comma = std::min(stacked.find(',', from), stacked.size());
            if (k < r.channels.size()) r.channels[k].stacked = stacked.substr(from, comma - from);
            from = comma + 1;
        }
        std::string bytes = quellmar::writeBison2(r);
        if (cut >= 0 && static_cast<std::size_t>(cut) < bytes.size()) bytes.resize(static_cast<std::size_t>(cut));
        if (out == "-") {
            std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            std::cout.flush();
            return std::cout ? 0 : fail("cannot write standard output");
        }
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) return fail("cannot write " + out);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
