// Grid CSV files on arbitrary bytes: the table reader, the separator rewrite,
// and the cell splitting and joining of every line, which must give back the
// cells it was given.
#include "fuzz/FuzzSupport.h"

#include "common/GridCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const bool semicolons = in.flag();
    const QByteArray bytes = in.rest();
    const QString path = fuzz::scratchFile(bytes, QStringLiteral("table.csv"));
    const QChar sep = semicolons ? QLatin1Char(';') : QLatin1Char(',');   // for the line checks

    QString error;
    const auto rows = suite::readCsvTable(path, &error);
    if (!rows) {
        FUZZ_CHECK(!error.isEmpty());
    } else {
        for (const QStringList& cells : *rows)
            FUZZ_CHECK(suite::csvSplit(suite::csvJoin(cells, sep), sep) == cells);
        // Written and read back: the same table, less trailing rows that are
        // written as blank lines (a blank last line is not a row).
        const QString copy = fuzz::scratchFolder() + QStringLiteral("/copy.csv");
        FUZZ_CHECK(suite::writeCsvTable(copy, *rows));
        QList<QStringList> expected = *rows;
        while (!expected.isEmpty() && suite::csvJoin(expected.last()).trimmed().isEmpty())
            expected.removeLast();
        const auto back = suite::readCsvTable(copy);
        if (expected.isEmpty())
            FUZZ_CHECK(!back);
        else
            FUZZ_CHECK(back == expected);
    }
    // The separator rewrite changes those bytes and no other, or nothing.
    const char from = semicolons ? ';' : ',', to = semicolons ? ',' : ';';
    QByteArray expected = bytes;
    if (suite::replaceCharInFile(path, QLatin1Char(from), QLatin1Char(to)))
        expected.replace(from, to);
    FUZZ_CHECK(fuzz::readAll(path) == expected);
    return 0;
}
