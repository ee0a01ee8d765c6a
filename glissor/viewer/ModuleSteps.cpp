#include "glissor/viewer/ModuleSteps.h"

#include "common/BatchScript.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace gls {

using suite::Icon;

QString moduleOutputName(const QString& input, const QString& suffix)
{
    if (!input.endsWith(QLatin1String(".su"), Qt::CaseInsensitive))
        return QString();
    return input.left(input.size() - 3) + suffix + QStringLiteral(".su");
}

namespace {
std::optional<double> wholeNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);   // C locale: '.' only
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
} // namespace

std::optional<double> agcWindow(const QString& answer)
{
    const auto v = wholeNumber(answer);
    if (!v || *v == 0)
        return std::nullopt;
    return v;
}

std::optional<std::array<double, 4>> filterCorners(const QString& answer)
{
    const QStringList parts = answer.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> f{};
    for (int i = 0; i < 4; ++i) {
        const auto v = wholeNumber(parts[i]);
        if (!v || *v < 0 || (i > 0 && *v < f[i - 1]))
            return std::nullopt;
        f[i] = *v;
    }
    return f;
}

ModuleSteps::ModuleSteps(Viewer_State& state, suite::Prompts& prompts, const QString& programFolder)
    : st_(state), prompts_(prompts), folder_(programFolder)
{
}

QString ModuleSteps::busyMessage()
{
    return QStringLiteral("A module is still running on the file: wait for its end.");
}

bool ModuleSteps::ready()
{
    if (st_.SU_Path.isEmpty())
        return false;   // no file open: nothing to do
    if (busy_) {
        prompts_.message(kViewerTitle, busyMessage(), Icon::Information);
        return false;
    }
    return true;
}

bool ModuleSteps::Apply_AGC()
{
    if (!ready())
        return false;
    std::optional<double> window;
    while (!window) {
        const auto answer = prompts_.input(kViewerTitle, QStringLiteral("Enter AGC windows (Seconds)"),
                                           QStringLiteral("0"));
        if (!answer)
            return false;   // Cancel ends the step
        window = agcWindow(*answer);
    }
    return run(QStringLiteral("agc.sh"), QStringLiteral("_agc"), QStringLiteral("sugain"),
               {{QStringLiteral("panel"), QStringLiteral("1")},
                {QStringLiteral("agc"), QStringLiteral("1")},
                {QStringLiteral("wagc"), suite::plainNumberText(*window)}});
}

bool ModuleSteps::Apply_Filter()
{
    if (!ready())
        return false;
    const auto answer = prompts_.input(kViewerTitle, QStringLiteral("Enter 4 Frequency values"),
                                       QStringLiteral("5,15,50,60"));
    if (!answer)
        return false;
    const auto f = filterCorners(*answer);
    if (!f) {
        prompts_.message(kViewerTitle,
                         QStringLiteral("The filter needs 4 frequencies in Hz separated by commas, none "
                                        "negative and each at least the one before (for example 5,15,50,60)."),
                         Icon::Critical);
        return false;
    }
    QStringList list;
    for (double v : *f)
        list << suite::plainNumberText(v);
    return run(QStringLiteral("filter.sh"), QStringLiteral("_fil"), QStringLiteral("sufilter"),
               {{QStringLiteral("f"), list.join(QLatin1Char(','))}});
}

bool ModuleSteps::run(const QString& scriptName, const QString& suffix, const QString& module,
                      const QList<QPair<QString, QString>>& params)
{
    const QString input = st_.SU_Path;
    const QString output = moduleOutputName(input, suffix);
    if (output.isEmpty())
        return false;
    const auto in = suite::readSuSampling(input);
    if (!in) {
        prompts_.message(kViewerTitle, QStringLiteral("Input file ") + input + QStringLiteral(" cannot be read"),
                         Icon::Critical);
        return false;
    }
    // the module writes a fresh file beside the output, which replaces the
    // output once it holds what was expected
    suite::ReplacementFile result(output);
    {
        QString error;
        if (!result.openForProgram(&error)) {
            prompts_.message(kViewerTitle, error, Icon::Critical);
            return false;
        }
    }
    const QString temp = result.path();
    suite::ModuleCall call(module);
    call.input(input).output(temp);
    for (const auto& [k, v] : params)
        call.param(k, v);
    suite::BatchScript script(folder_);
    script.module(call);
    lastScript_ = QDir(folder_).filePath(scriptName);
    QString error;
    if (!script.write(lastScript_, &error)) {
        prompts_.message(kViewerTitle, error, Icon::Critical);
        return false;
    }

    busy_ = true;
    const suite::BatchResult r = runner_.runAndWait(lastScript_, folder_, timeoutMs_);
    busy_ = false;

    QString problem;
    if (!r.ok()) {
        problem = r.describe();
    } else {
        const qint64 wholeInput = in->fileSize / suite::suTraceLength(in->ns);
        QString why;
        const auto out = suite::readSuSampling(temp, &why);
        if (!out)
            problem = QStringLiteral("%1 wrote no SU traces (%2)").arg(module, why);
        else if (out->ns < 1 || out->fileSize % suite::suTraceLength(out->ns) != 0)
            problem = QStringLiteral("%1 wrote a cut file (%2 bytes for traces of %3 samples)")
                          .arg(module)
                          .arg(out->fileSize)
                          .arg(out->ns);
        else if (out->ns != in->ns)
            problem = QStringLiteral("%1 wrote traces of %2 samples, the input has %3")
                          .arg(module)
                          .arg(out->ns)
                          .arg(in->ns);
        else if (out->fileSize / suite::suTraceLength(out->ns) != wholeInput)
            problem = QStringLiteral("%1 wrote %2 traces, the input has %3")
                          .arg(module)
                          .arg(out->fileSize / suite::suTraceLength(out->ns))
                          .arg(wholeInput);
    }
    if (problem.isEmpty())
        result.commit(&problem);
    if (!problem.isEmpty()) {
        prompts_.message(kViewerTitle, problem, Icon::Critical);
        return false;
    }
    prompts_.message(kViewerTitle, QStringLiteral("Now, you can display the new SU file"), Icon::Information);
    if (!result.isStream())   // a pipe's data is gone to its reader: there is nothing to display
        st_.SU_Path = output;
    return true;
}

} // namespace gls
