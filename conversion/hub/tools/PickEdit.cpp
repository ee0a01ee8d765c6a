#include "conversion/hub/tools/PickEdit.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "common/SuRewrite.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

namespace conv {

namespace fbp {

Choice choiceFrom(const QString& answer)
{
    if (answer == QLatin1String("1"))
        return Choice::RemoveBelow;
    if (answer == QLatin1String("2"))
        return Choice::Scale;
    if (answer == QLatin1String("3"))
        return Choice::Shift;
    return Choice::None;
}

QString choicePrompt()
{
    return QStringLiteral("Choose what to do with the first break picks (FBP):") + tools::kCrLf
        + QStringLiteral("1 = remove all FBP below a time in milliseconds") + tools::kCrLf
        + QStringLiteral("2 = scale all FBP by a factor") + tools::kCrLf
        + QStringLiteral("3 = add (or remove) a time in milliseconds to all FBP") + tools::kCrLf
        + QStringLiteral("0 = exit");
}

QString valuePrompt(Choice choice)
{
    switch (choice) {
    case Choice::RemoveBelow:
        return QStringLiteral(" Enter the limit (ms), all smaller FBP will be removed ");
    case Choice::Scale:
        return QStringLiteral(" Enter the scale factor to apply to all FBP values ");
    case Choice::Shift:
        return QStringLiteral(" Enter the value (ms) to add or remove (negative) to all FBP");
    case Choice::None:
        break;
    }
    return choicePrompt();
}

qint16 editWord(Choice choice, double value, qint16 w)
{
    qint16 out = w;
    switch (choice) {
    case Choice::RemoveBelow:
        return w / 10.0 < value ? 0 : w;
    case Choice::Scale:
        out = suite::roundToInt16(value * w).value_or(w);
        break;
    case Choice::Shift:
        out = suite::roundToInt16(w + 10.0 * value).value_or(w);
        break;
    case Choice::None:
        return w;
    }
    return out < 0 ? 0 : out;
}

EditResult writeFirstBreaks(const QString& path, const WordChanges& changes)
{
    EditResult r;
    if (changes.empty()) {
        r.ok = true;
        return r;
    }
    qint64 k = 0;
    auto next = changes.begin();
    const suite::HeaderRewrite w = suite::rewriteHeaders(path, [&](QByteArray& header) {
        ++k;
        if (next != changes.end() && next->first == k) {
            suite::putInt16LE(header, suite::su::FirstBreak, next->second);
            ++next;
        }
    }, false);
    if (!w.ok) {
        r.error = w.error;
        return r;
    }
    r.ok = true;
    r.traces = w.traces;
    r.changed = qint64(changes.size());
    return r;
}

EditResult editPicks(Global_State& g, const QString& path, Choice choice, double value)
{
    EditResult r;
    {
        suite::SuFile f;
        if (!f.open(path) || !f.plausible()) {
            r.error = f.errorString();
            return r;
        }
        g.SU_ns = f.ns();
        g.SU_ntr = static_cast<qint32>(qMin<qint64>(f.traceCount(), INT32_MAX));
        r.traces = f.fileSize() / f.traceLength();
        g.SU_Trace_Pos = f.traceOffset(std::max<qint64>(r.traces, 1));
    }
    if (choice == Choice::None) {
        r.ok = true;
        return r;
    }
    // one pass: every word edited as the file is rewritten
    const suite::HeaderRewrite w = suite::rewriteHeaders(path, [&](QByteArray& header) {
        const qint16 old = suite::getInt16LE(header, suite::su::FirstBreak);
        const qint16 edited = editWord(choice, value, old);
        if (edited != old) {
            suite::putInt16LE(header, suite::su::FirstBreak, edited);
            ++r.changed;
        }
    }, false);
    if (!w.ok) {
        r.error = w.error;
        r.changed = 0;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace fbp

void Command8_Click(Hub& hub)
{
    suite::Prompts& p = hub.prompts();
    Global_State& g = hub.state();
    // flags and filter index stay as the previous user left them
    const QString path = tools::showDialog(
        hub, {QStringLiteral("SU file selection"), QStringLiteral("Record |*.SU|"), QStringLiteral("*.SU*"), g.Work_Folder});
    if (path.isEmpty())
        return;
    g.Input_File = path;
    const QString choiceText = p.input(kMessageTitle, fbp::choicePrompt(), QStringLiteral("0")).value_or(QString());
    if (choiceText == QLatin1String("0"))
        return;
    const fbp::Choice choice = fbp::choiceFrom(choiceText);
    const auto valueText = p.input(kMessageTitle, fbp::valuePrompt(choice), QStringLiteral("0"));
    const double value = valueText ? suite::readNumber(*valueText) : 0.0;
    if (value == 0)
        return;
    fbp::EditResult r;
    {
        BusyPointer busy(hub);
        r = fbp::editPicks(g, g.Input_File, choice, value);
    }
    if (!r.ok) {
        p.message(kMessageTitle, r.error + tools::kCrLf + QStringLiteral("No pick has been changed."),
                  suite::Icon::Critical);
        return;
    }
    p.message(kMessageTitle, QStringLiteral("OK, done"), suite::Icon::Warning);
}

} // namespace conv
