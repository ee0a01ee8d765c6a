#pragma once
// The module scripts of the exchange windows, built as suite::BatchScripts:
// every path and value one quoted word, the module folder as prefix.
//
// Module folders: `suFolder` is SU_Folder (set by Find_SU_Folder before any
// script is built); `programFolder` is the program folder, whose "bin"
// subfolder some lines name.

#include "common/BatchScript.h"

#include <QString>

namespace conv::scripts {

// The segyread parameters that the SEG-Y window's boxes give.
struct SegyRead {
    int conv = 1;
    int over = 0;
    int endian = 1;
    int ns = 0;        // 0: no ns=
    qint32 trmin = 0;  // the range is given only when both are not 0
    qint32 trmax = 0;
    bool hasRange() const { return trmin != 0 && trmax != 0; }
};

// segyread tape=<record> conv= over= endian= [ns=] [trmin= trmax=]
suite::ModuleCall segyread(const QString& record, const SegyRead& p);

// The byte-order probe: segyread tape=R endian=E conv=1 over=0 trmax=1 >out
suite::BatchScript probe(const QString& suFolder, const QString& record, int endian, const QString& out);

// One record: <program>/bin/segyread ... | <suFolder>segyclean >out
suite::BatchScript oneRecord(const QString& programFolder, const QString& suFolder, const QString& record,
                             const SegyRead& p, const QString& out);

// One of several records: <suFolder>segyread ... | <suFolder>segyclean >tempo
suite::BatchScript severalRecords(const QString& suFolder, const QString& record, const SegyRead& p,
                                  const QString& tempo);

// The append of one record: cat -- tempo >>target [; rm -f -- tempo]
suite::BatchScript addRecord(const QString& tempo, const QString& target, bool deleteTempo);

// The quick conversion: <suFolder>rask/quickflip <in >out
suite::BatchScript quick(const QString& suFolder, const QString& in, const QString& out);

// The test: <program>/bin/segyread tape=R conv= over= endian= >out
suite::BatchScript test(const QString& programFolder, const QString& record, int conv, int over, int endian,
                        const QString& out);

// The SU to SEG-Y window: <program>/bin/segyhdrs <in, then
// <program>/bin/segywrite <in tape=out conv= trmin= trmax= endian= buffer= errmax=
// [format=5 when conv is 0]. An empty value is written as "key=" (not given).
struct SegyWrite {
    QString conv, trmin, trmax, endian, buffer, errmax;
};
suite::BatchScript suToSegyWindow(const QString& programFolder, const QString& in, const QString& out,
                                  const SegyWrite& p);

// The Conversion window's batches (convert.sh in `folder`, run there).
suite::BatchScript segdToSu(const QString& suFolder, const QString& in, const QString& out);
suite::BatchScript segyToSu(const QString& suFolder, const QString& in, bool littleEndian, const QString& out);
// segyhdrs <in ns= dt= bfile=binary hfile=header format=5, then
// cat -- <folder>/header <folder>/binary in >out: a SEG-Y of IEEE samples.
suite::BatchScript suToSegy(const QString& suFolder, const QString& folder, const QString& in, int ns, int dt,
                            const QString& out);

} // namespace conv::scripts
