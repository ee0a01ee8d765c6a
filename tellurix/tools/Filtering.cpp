/*
 * Helpers for the filtering tool: default corner frequencies and gain window from a record's
 * sampling, checks on the entered boxes, and the sufilter/sugain calls that checkFilterStart's
 * request turns into. The calls go through commandLine to become one shell pipeline, and
 * incompleteOutput then checks that the written file holds as many whole traces as the input.
 */
#include "tellurix/tools/Filtering.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/SuFile.h"

#include <QFileInfo>

#include <cmath>

namespace tlx {

std::optional<int16_t> nyquistFrequency(int16_t dt)
{
    // Doubled in int so the range test sees the product before it is narrowed; zero or an
    // out-of-range product gives no frequency.
    const int twice = 2 * int(dt);
    if (dt == 0 || twice > INT16_MAX || twice < INT16_MIN)
        return std::nullopt;
    // 1000 / (2 * dt / 1000), so dt 250 gives 1000 / 0.5 = 2000.
    return suite::roundToInt16(1000.0 / (twice / 1000.0));
}

std::array<QString, 4> defaultCorners(int16_t nyquist)
{
    const double n = nyquist;
    // Corners at 10, 15, 45 and 50 % of the Nyquist value: 2000 gives 200, 300, 900, 1000.
    return {suite::plainNumberText(n * 0.1), suite::plainNumberText(n * 0.15),
            suite::plainNumberText(n * 0.45), suite::plainNumberText(n * 0.5)};
}

QString defaultAgcWindow(int16_t dt, int32_t ns)
{
    // Record length dt / 1000 * ns, e.g. 250 and 201 give 50.25, rounded to 50; a length that does
    // not fit int16 gives "0".
    const std::optional<int16_t> length = suite::roundToInt16((dt / 1000.0) * ns);
    if (!length)
        return QStringLiteral("0");
    // Half the length, rounded half to even: 50 gives 25.
    return QString::number(qint64(suite::roundHalfEven(*length / 2.0)));
}

QString agcSeconds(double ms)
{
    // The sign is dropped, so -25 ms and 25 ms give the same text.
    return suite::signedNumberText(std::fabs(ms) / 1000.0).trimmed();
}

QString filteredOutputName(const QString& input)
{
    // The last three characters are cut whatever they are, so "line.su" becomes "line_flt.su".
    if (QFileInfo(input).fileName().size() < 3)
        return QString();
    return input.left(input.size() - 3) + QStringLiteral("_flt.su");
}

FilterCheck checkFilterStart(const FilterBoxes& boxes, int16_t nyquist)
{
    FilterCheck c;
    const QString& in = boxes.input;
    const QString& out = boxes.output;
    // Checks run in this order and the first failure returns at once, leaving the request partly
    // filled and its paths empty.
    if (out.trimmed().isEmpty() || in.trimmed().isEmpty()) {
        c.problem = QStringLiteral("File name missing");
        return c;
    }
    if (suite::FileExists(in) == 0) {
        c.problem = QStringLiteral("Input file ") + in + QStringLiteral(" does not exist !");
        return c;
    }
    if (QFileInfo(in).size() <= 0) {
        c.problem = QStringLiteral("Input file ") + in + QStringLiteral(" is empty !");
        return c;
    }
    FilterRequest& r = c.request;
    r.ll = suite::readNumber(boxes.ll);
    r.lr = suite::readNumber(boxes.lr);
    r.hl = suite::readNumber(boxes.hl);
    r.hr = suite::readNumber(boxes.hr);
    // The gain window goes through its seconds text and back, so the request holds the value as
    // that text reads.
    r.agcSeconds = suite::readNumber(agcSeconds(suite::readNumber(boxes.agcMs)));
    r.filterType = boxes.filterType;
    if (r.hr > nyquist) {
        c.problem = QStringLiteral("High Cut value > Nyquist frequency ") + suite::signedNumberText(nyquist)
                    + QStringLiteral(" Hz");
        return c;
    }
    // Equal corners pass; only a left corner above its right one is refused.
    if (r.ll > r.lr || r.hl > r.hr) {
        c.problem = QStringLiteral("Wrong filter parameters");
        return c;
    }
    // The output is emptied by the redirection before the module reads: it must
    // not be the input.
    if (suite::sameFile(in, out)) {
        c.problem = QStringLiteral("Output file ") + out + QStringLiteral(" is the input file !");
        return c;
    }
    // Paths are made absolute only once every check has passed.
    r.input = QFileInfo(in).absoluteFilePath();
    r.output = QFileInfo(out).absoluteFilePath();
    return c;
}

QList<suite::ModuleCall> filterCalls(const FilterRequest& r)
{
    using suite::ModuleCall;
    const QString w = agcSeconds(r.agcSeconds * 1000.0);
    const auto number = [](double v) { return suite::plainNumberText(v); };
    // A low-left corner of 0 means no filtering: one sugain call reads the input and writes the
    // output itself.
    if (r.ll == 0) {
        ModuleCall gain(QStringLiteral("sugain"));
        gain.input(r.input).output(r.output);
        if (r.agcSeconds != 0)
            gain.param(QStringLiteral("agc"), 1).param(QStringLiteral("panel"), 1)
                .param(QStringLiteral("pbal"), 1).param(QStringLiteral("wagc"), w);
        else
            gain.param(QStringLiteral("panel"), 1).param(QStringLiteral("agc"), 0)
                .param(QStringLiteral("pbal"), 1);
        return {gain};
    }

    ModuleCall filter(QStringLiteral("sufilter"));
    filter.input(r.input);
    switch (r.filterType) {
    case LowCut:
        filter.param(QStringLiteral("f"), QStringList{number(r.ll), number(r.lr)})
            .param(QStringLiteral("amps"), QStringLiteral("0,1"));
        break;
    case HighCut:
        filter.param(QStringLiteral("f"), QStringList{number(r.hl), number(r.hr)})
            .param(QStringLiteral("amps"), QStringLiteral("1,0"));
        break;
    // Band types take all four corners; only BandReject sets amps, the others keep the module's
    // own.
    default:
        filter.param(QStringLiteral("f"),
                     QStringList{number(r.ll), number(r.lr), number(r.hl), number(r.hr)});
        if (r.filterType == BandReject)
            filter.param(QStringLiteral("amps"), QStringLiteral("1,0,0,1"));
        break;
    }
    // Without gain the filter writes the output; with gain the sugain call has no input path and
    // takes the filter's output through the pipe.
    if (r.agcSeconds == 0) {
        filter.output(r.output);
        return {filter};
    }
    ModuleCall gain(QStringLiteral("sugain"));
    gain.output(r.output)
        .param(QStringLiteral("pbal"), 1)
        .param(QStringLiteral("agc"), 1)
        .param(QStringLiteral("wagc"), w);
    return {filter, gain};
}

QString commandLine(const QList<suite::ModuleCall>& calls, const QString& moduleFolder)
{
    QStringList stages;
    for (const suite::ModuleCall& c : calls) {
        // The bare command of the name alone; the redirections go after it and the parameters,
        // taken as the rest of the full command text, after them.
        const QString command = suite::ModuleCall(c.name()).commandText(moduleFolder, false);
        QString stage = command;
        if (!c.inputPath().isEmpty())
            stage += QStringLiteral(" <") + suite::shellQuote(c.inputPath());
        if (!c.outputPath().isEmpty())
            stage += QStringLiteral(" >") + suite::shellQuote(c.outputPath());
        stage += c.commandText(moduleFolder, false).mid(command.size());
        stages << stage;
    }
    return stages.join(QStringLiteral(" | "));
}

std::optional<QString> incompleteOutput(const QString& input, const QString& output)
{
    const QFileInfo out(output);
    if (!out.exists())
        return output + QStringLiteral(" was not written.");
    QString why;
    const std::optional<suite::SuSampling> in = suite::readSuSampling(input, &why);
    // Without a readable input sampling the output cannot be measured, so the reason from the
    // reader is passed on.
    if (!in || in->ns < 1)
        return QStringLiteral("The input file cannot be read again to check the output: ") + why;
    const qint64 length = suite::suTraceLength(in->ns);
    // Only whole input traces count: an input of 3.5 traces expects the output to hold exactly 3.
    const qint64 whole = in->fileSize / length;
    if (out.size() != whole * length)
        return QStringLiteral("%1 is incomplete: %2 bytes, where the %3 traces of the input make %4.")
            .arg(output)
            .arg(out.size())
            .arg(whole)
            .arg(whole * length);
    return std::nullopt;
}

} // namespace tlx
