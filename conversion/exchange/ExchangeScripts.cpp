#include "conversion/exchange/ExchangeScripts.h"

namespace conv::scripts {

using suite::BatchScript;
using suite::ModuleCall;

namespace {

QString binFolder(const QString& programFolder)
{
    return programFolder + QStringLiteral("/bin");
}

} // namespace

ModuleCall segyread(const QString& record, const SegyRead& p)
{
    ModuleCall c(QStringLiteral("segyread"));
    c.param(QStringLiteral("tape"), record)
        .param(QStringLiteral("conv"), p.conv)
        .param(QStringLiteral("over"), p.over)
        .param(QStringLiteral("endian"), p.endian);
    if (p.ns != 0)
        c.param(QStringLiteral("ns"), p.ns);
    if (p.hasRange())
        c.param(QStringLiteral("trmin"), p.trmin).param(QStringLiteral("trmax"), p.trmax);
    return c;
}

BatchScript probe(const QString& suFolder, const QString& record, int endian, const QString& out)
{
    BatchScript s(suFolder);
    s.module(ModuleCall(QStringLiteral("segyread"))
                 .param(QStringLiteral("tape"), record)
                 .param(QStringLiteral("endian"), endian)
                 .param(QStringLiteral("conv"), 1)
                 .param(QStringLiteral("over"), 0)
                 .param(QStringLiteral("trmax"), 1)
                 .output(out));
    return s;
}

BatchScript oneRecord(const QString& programFolder, const QString& suFolder, const QString& record,
                      const SegyRead& p, const QString& out)
{
    BatchScript s(suFolder);
    s.pipeline({segyread(record, p).folder(binFolder(programFolder)),
                ModuleCall(QStringLiteral("segyclean")).output(out)});
    return s;
}

BatchScript severalRecords(const QString& suFolder, const QString& record, const SegyRead& p,
                           const QString& tempo)
{
    BatchScript s(suFolder);
    s.pipeline({segyread(record, p), ModuleCall(QStringLiteral("segyclean")).output(tempo)});
    return s;
}

BatchScript addRecord(const QString& tempo, const QString& target, bool deleteTempo)
{
    BatchScript s;
    s.append({tempo}, target);
    if (deleteTempo)
        s.remove(tempo);
    return s;
}

BatchScript quick(const QString& suFolder, const QString& in, const QString& out)
{
    BatchScript s(suFolder);
    s.module(ModuleCall(QStringLiteral("rask/quickflip")).input(in).output(out));
    return s;
}

BatchScript test(const QString& programFolder, const QString& record, int conv, int over, int endian,
                 const QString& out)
{
    BatchScript s(binFolder(programFolder));
    s.module(ModuleCall(QStringLiteral("segyread"))
                 .param(QStringLiteral("tape"), record)
                 .param(QStringLiteral("conv"), conv)
                 .param(QStringLiteral("over"), over)
                 .param(QStringLiteral("endian"), endian)
                 .output(out));
    return s;
}

BatchScript suToSegyWindow(const QString& programFolder, const QString& in, const QString& out,
                           const SegyWrite& p)
{
    BatchScript s(binFolder(programFolder));
    // segyhdrs copies its input to a file or pipe on standard output: not wanted here.
    s.module(ModuleCall(QStringLiteral("segyhdrs")).input(in).output(QStringLiteral("/dev/null")));
    ModuleCall w(QStringLiteral("segywrite"));
    w.input(in)
        .param(QStringLiteral("tape"), out)
        .param(QStringLiteral("conv"), p.conv)
        .param(QStringLiteral("trmin"), p.trmin)
        .param(QStringLiteral("trmax"), p.trmax)
        .param(QStringLiteral("endian"), p.endian)
        .param(QStringLiteral("buffer"), p.buffer)
        .param(QStringLiteral("errmax"), p.errmax);
    if (p.conv == QLatin1String("0"))
        w.param(QStringLiteral("format"), 5);
    s.module(w);
    return s;
}

BatchScript segdToSu(const QString& suFolder, const QString& in, const QString& out)
{
    BatchScript s(suFolder);
    s.module(ModuleCall(QStringLiteral("segdread")).param(QStringLiteral("tape"), in).output(out));
    return s;
}

BatchScript segyToSu(const QString& suFolder, const QString& in, bool littleEndian, const QString& out)
{
    BatchScript s(suFolder);
    s.pipeline({ModuleCall(QStringLiteral("segyread"))
                    .param(QStringLiteral("tape"), in)
                    .param(QStringLiteral("endian"), littleEndian ? 1 : 0),
                ModuleCall(QStringLiteral("segyclean")).output(out)});
    return s;
}

BatchScript suToSegy(const QString& suFolder, const QString& folder, const QString& in, int ns, int dt,
                     const QString& out)
{
    BatchScript s(suFolder);
    s.module(ModuleCall(QStringLiteral("segyhdrs"))
                 .input(in)
                 .param(QStringLiteral("ns"), ns)
                 .param(QStringLiteral("dt"), dt)
                 .param(QStringLiteral("bfile"), QStringLiteral("binary"))
                 .param(QStringLiteral("hfile"), QStringLiteral("header"))
                 .param(QStringLiteral("format"), 5)
                 .output(QStringLiteral("/dev/null")));
    s.concat({folder + QStringLiteral("/header"), folder + QStringLiteral("/binary"), in}, out);
    return s;
}

} // namespace conv::scripts
