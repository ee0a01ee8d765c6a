#pragma once
// A small survey for the record-screen tests, written into a folder:
//
//   rec.su       field record, 15 traces: per depth (1, 2, 3) the types
//                P, S11, S12, S21, S22; cdp = own position, duse = type
//   rec_P.su     the P traces (field traces 1, 6, 11: cdp 1, 6, 11)
//   rec_S11.su   the S11 traces (field traces 2, 7, 12)
//   rec_S.su, rec_S1.su, rec_S2.su   summed S files: copies of the S11
//                traces with tracl = tracr = tracf = cdp = own position, fldr 1
//
// ns = 400, dt = 250 us. Every trace holds one wavelet: a positive
// half-sine of 10 samples starting at sample 40 + 20 * depth, then a
// negative one. P trace 2 (field trace 6) carries the pick word 125 (12.5 ms).

#include "common/SuFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <vector>

namespace screens_fixture {

constexpr int kNs = 400;
constexpr int kDt = 250;

inline suite::SuTrace makeTrace(int tracl, int cdp, int duse, int depth, float scale = 1.0f, int ns = kNs,
                                int dt = kDt)
{
    suite::SuTrace t;
    t.setInt32(suite::su::Tracl, tracl);
    t.setInt32(suite::su::Tracr, tracl);
    t.setInt32(suite::su::Fldr, 1000);
    t.setInt32(suite::su::Tracf, tracl);
    t.setInt32(suite::su::Cdp, cdp);
    t.setInt16(suite::su::Duse, static_cast<qint16>(duse));
    t.setFloat(suite::su::Sdepth, depth * 100.0f);
    t.setInt16(suite::su::Ns, static_cast<qint16>(ns));
    t.setInt16(suite::su::Dt, static_cast<qint16>(dt));
    t.samples.assign(static_cast<size_t>(ns), 0.0f);
    const int start = 40 + 20 * depth;   // 1-based sample of the arrival
    for (int j = 0; j < 20 && start + j <= ns; ++j)
        t.samples[static_cast<size_t>(start + j - 1)] =
            scale * static_cast<float>(std::sin(3.14159265358979 * j / 10.0));
    return t;
}

inline bool writeTraces(const QString& path, const std::vector<suite::SuTrace>& traces)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    suite::SuTraceWriter w(f, path);
    for (const suite::SuTrace& t : traces)
        if (!w.write(t))
            return false;
    return true;
}

struct Survey {
    QString raw, p, s11, s, s1, s2;
};

inline Survey makeSurvey(const QString& dir)
{
    Survey sv;
    sv.raw = dir + "/rec.su";
    sv.p = dir + "/rec_P.su";
    sv.s11 = dir + "/rec_S11.su";
    sv.s = dir + "/rec_S.su";
    sv.s1 = dir + "/rec_S1.su";
    sv.s2 = dir + "/rec_S2.su";
    std::vector<suite::SuTrace> field, p, s11, sum;
    int index = 0;
    for (int depth = 1; depth <= 3; ++depth) {
        for (int type = 1; type <= 5; ++type) {
            ++index;
            suite::SuTrace t = makeTrace(index, index, type, depth, type >= 4 ? -1.0f : 1.0f);
            if (type == 1 && depth == 2)
                t.setInt16(suite::su::FirstBreak, 125);
            field.push_back(t);
            if (type == 1)
                p.push_back(t);
            if (type == 2)
                s11.push_back(t);
        }
    }
    for (size_t k = 0; k < s11.size(); ++k) {
        suite::SuTrace t = s11[k];
        const int i = static_cast<int>(k) + 1;
        for (int b : {suite::su::Tracl, suite::su::Tracr, suite::su::Tracf, suite::su::Cdp})
            t.setInt32(b, i);
        t.setInt32(suite::su::Fldr, 1);
        for (float& v : t.samples)
            v *= 4.0f;
        sum.push_back(t);
    }
    writeTraces(sv.raw, field);
    writeTraces(sv.p, p);
    writeTraces(sv.s11, s11);
    writeTraces(sv.s, sum);
    writeTraces(sv.s1, sum);
    writeTraces(sv.s2, sum);
    return sv;
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline qint16 wordOf(const QString& path, qint64 trace)
{
    suite::SuFile f;
    if (!f.open(path))
        return -1;
    return f.readInt16(trace, suite::su::FirstBreak).value_or(-1);
}

} // namespace screens_fixture
