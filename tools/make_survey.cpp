// make_survey: writes a synthetic borehole field record as an SU file.
//
//   make_survey OUT.su [key=value ...]
//   make_survey --help
//
// The model, the travel-time formula and the wavelets are described in
// tellurix/project/SyntheticSurvey.h. Keys (all optional):
//   depths=START,STEP,COUNT   receiver depths in m             (default 2,2,25)
//   depthlist=D1,D2,...       explicit depths instead
//   types=P,S11,S12,S21,S22   trace types per depth (Null P S11 S12 S21 S22)
//   order=depth|type          traces per depth, or all of one type first
//   ns=1000 dt=250            samples per trace, sample interval in microseconds
//   delrt=0                   recording delay in ms
//   fldr=1000                 first record number; 0 leaves fldr 0 in every trace
//   channels=0                traces per record (0 = number of types)
//   duse=types|p|zero         duse: type codes, 1 everywhere, or 0
//   sdepth=1                  write depth*100 into sdepth (0: leave 0)
//   scalel=0 selev=0          values for every trace
//   distance=5                shot-to-well distance in m
//   fp=150 fs=80              Ricker peak frequencies in Hz
//   amp=1 spreading=0 pons=0 noise=0 seed=1
//   table=FILE.csv            also write the table of traces and expected arrivals
//                             ("-" prints it on standard output)
#include "tellurix/project/SyntheticSurvey.h"
#include "tools/ToolArgs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tlx::synth;

namespace {

const char* const kUsage =
    "usage: make_survey OUT.su [depths=START,STEP,COUNT] [depthlist=D1,D2,...]\n"
    "       [types=P,S11,S12,S21,S22] [order=depth|type] [ns=1000] [dt=250]\n"
    "       [delrt=0] [fldr=1000] [channels=0] [duse=types|p|zero] [sdepth=1]\n"
    "       [scalel=0] [selev=0] [distance=5] [fp=150] [fs=80] [amp=1]\n"
    "       [spreading=0] [pons=0] [noise=0] [seed=1] [table=FILE.csv|-]\n"
    "Writes a synthetic borehole field record (SU). An OUT.su that starts with '-'\n"
    "follows \"--\".\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(item);
    return out;
}

bool toDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

bool toInt(const std::string& s, int& v) {
    double d = 0;
    if (!toDouble(s, d) || d != static_cast<long long>(d)) return false;
    v = static_cast<int>(d);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tools::ToolArgs args("make_survey", kUsage, argc, argv, -1);
    if (args.exitStatus()) return *args.exitStatus();
    const std::vector<std::string>& words = args.positional();
    if (words.empty() || words[0].find('=') != std::string::npos) return usage();
    const std::string out = words[0];
    Model model = Model::standard();
    Options o;
    o.depths = Options::depthRange(2.0, 2.0, 25);
    std::string table;

    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& arg = words[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos) return usage();
        const std::string key = arg.substr(0, eq), val = arg.substr(eq + 1);
        bool ok = true;
        int n = 0;
        double d = 0;
        if (key == "depths") {
            const auto p = split(val);
            double a = 0, b = 0;
            ok = p.size() == 3 && toDouble(p[0], a) && toDouble(p[1], b) && toInt(p[2], n) && n > 0;
            if (ok) o.depths = Options::depthRange(a, b, n);
        } else if (key == "depthlist") {
            o.depths.clear();
            for (const auto& p : split(val)) {
                ok = ok && toDouble(p, d);
                o.depths.push_back(d);
            }
            ok = ok && !o.depths.empty();
        } else if (key == "types") {
            static const std::map<std::string, int> codes{
                {"Null", Null}, {"NULL", Null}, {"P", P}, {"S11", S11},
                {"S12", S12}, {"S21", S21}, {"S22", S22}};
            o.types.clear();
            for (const auto& p : split(val)) {
                const auto it = codes.find(p);
                ok = ok && it != codes.end();
                if (it != codes.end()) o.types.push_back(it->second);
            }
            ok = ok && !o.types.empty();
        } else if (key == "order") {
            ok = val == "depth" || val == "type";
            o.order = val == "type" ? Order::ByType : Order::ByDepth;
        } else if (key == "duse") {
            ok = val == "types" || val == "p" || val == "zero";
            o.duse = val == "p" ? DuseMode::AllP : val == "zero" ? DuseMode::Zero : DuseMode::Types;
        } else if (key == "ns") ok = toInt(val, o.ns);
        else if (key == "dt") ok = toInt(val, o.dtMicro);
        else if (key == "delrt") ok = toInt(val, o.delrtMs);
        else if (key == "fldr") ok = toInt(val, o.firstRecord);
        else if (key == "channels") ok = toInt(val, o.channels) && o.channels >= 0;
        else if (key == "sdepth") { ok = toInt(val, n); o.writeDepth = n != 0; }
        else if (key == "scalel") ok = toInt(val, o.scalel);
        else if (key == "selev") ok = toInt(val, o.selev);
        else if (key == "distance") ok = toDouble(val, model.wellDistance);
        else if (key == "fp") ok = toDouble(val, o.fP);
        else if (key == "fs") ok = toDouble(val, o.fS);
        else if (key == "amp") ok = toDouble(val, o.amplitude);
        else if (key == "spreading") { ok = toInt(val, n); o.spreading = n != 0; }
        else if (key == "pons") ok = toDouble(val, o.pOnS);
        else if (key == "noise") ok = toDouble(val, o.noise);
        else if (key == "seed") { ok = toInt(val, n); o.seed = unsigned(n); }
        else if (key == "table") table = val;
        else {
            std::cerr << "make_survey: unknown parameter " << key << "\n";
            return usage();
        }
        if (!ok) {
            std::cerr << "make_survey: bad value for " << key << ": " << val << "\n";
            return 2;
        }
    }

    std::string error;
    if (!writeSurvey(out, model, o, &error)) {
        std::cerr << "make_survey: " << error << "\n";
        return 1;
    }
    if (!table.empty()) {
        const std::string text = layoutTable(layout(model, o));
        if (table == "-") {
            std::cout << text;
        } else {
            std::ofstream t(table, std::ios::trunc);
            t << text;
            if (!t) {
                std::cerr << "make_survey: cannot write " << table << "\n";
                return 1;
            }
        }
    }
    return 0;
}
