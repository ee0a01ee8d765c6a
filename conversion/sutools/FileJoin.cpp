#include "conversion/sutools/FileJoin.h"

#include "common/FileHelpers.h"
#include "common/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>

namespace sutools {

JoinResult joinFiles(const QStringList& inputs, const QString& output, bool deleteInputs, const Progress& progress)
{
    JoinResult r;
    if (inputs.isEmpty()) {
        r.error = QStringLiteral("No file selected");
        return r;
    }
    if (output.trimmed().isEmpty()) {
        r.error = QStringLiteral("No output file selected");
        return r;
    }
    for (const QString& in : inputs)
        if (auto missing = missingInput(in)) {
            r.error = *missing;
            return r;
        }
    if (namesAnInput(output, inputs)) {
        r.error = output + QStringLiteral(" is one of the files to append: choose another output file");
        return r;
    }
    suite::ReplacementFile out(output);
    if (!out.open(&r.error))
        return r;
    qint64 sum = 0;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (progress)
            progress(i + 1, inputs.size());
        QFile in(inputs[i]);
        if (!in.open(QIODevice::ReadOnly)) {
            r.error = QStringLiteral("%1 cannot be read (%2); nothing has been written").arg(inputs[i], in.errorString());
            return r;
        }
        sum += in.size();
        if (!suite::copyBytes(in, out.device(), in.size(), &r.error))
            return r;
    }
    const qint64 written = out.device().size();
    if (written != sum) {
        r.error = QStringLiteral("%1: %2 bytes written, %3 expected").arg(output).arg(written).arg(sum);
        return r;
    }
    if (!out.commit(&r.error))
        return r;
    r.outputBytes = QFileInfo(output).size();
    r.ok = true;
    if (deleteInputs && r.outputBytes == sum) {
        for (const QString& in : inputs) {
            if (QFile::remove(in))
                r.deleted << in;
            else
                r.notDeleted << in;
        }
        if (!r.notDeleted.isEmpty())
            r.error = QStringLiteral("These files could not be deleted: ") + r.notDeleted.join(QStringLiteral(", "));
    }
    return r;
}

AdditionList splitAdditionList(const QString& list)
{
    AdditionList a;
    QString rest = list;
    for (int piece = 1; piece <= 20; ++piece) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            a.names << rest;
            rest.clear();
            for (int k = piece + 1; k <= 20; ++k)
                a.names << QString();
            break;
        }
        a.names << rest.left(blank);
        rest = rest.mid(blank + 1);
    }
    const QString folder = a.names.value(0);
    for (qsizetype k = 1; k < a.names.size() && !a.names[k].isEmpty(); ++k) {
        QString path = folder + QLatin1Char('/') + a.names[k];
        suite::Replace_All(path, QStringLiteral("//"), QStringLiteral("/"));
        a.paths << path;
    }
    return a;
}

} // namespace sutools
