// INI files on arbitrary bytes: every section and key is read, then one key
// is written. The written key reads back as written and every other key of
// the file keeps its value; a refused write leaves the file as it was.
#include "fuzz/FuzzSupport.h"

#include "common/IniFile.h"

#include <QMap>

namespace {

// Every (section, key) -> value of the file as the reader finds them.
QMap<QPair<QString, QString>, QString> values(const suite::IniFile& ini)
{
    QMap<QPair<QString, QString>, QString> out;
    for (const QString& s : ini.sections())
        for (const QString& k : ini.keys(s)) {
            FUZZ_CHECK(ini.contains(s, k));
            out.insert({s.toLower(), k.toLower()}, ini.readString(s, k));
            (void)ini.readNumber(s, k);
            (void)ini.readString(s, k, QString(), 3);
        }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t pick = in.byte();
    const uint8_t valueLength = in.byte() % 16;
    const QByteArray valueBytes = in.rest().left(valueLength);
    const QByteArray bytes = in.rest().mid(valueLength);
    const QString path = fuzz::scratchFile(bytes, QStringLiteral("fuzz.ini"));

    suite::IniFile ini(path);
    const auto before = values(ini);

    // The key to write: one of the file's, or a new one.
    QString section = QStringLiteral("Fuzz Section"), key = QStringLiteral("Fuzz_Key");
    if (!before.isEmpty() && (pick & 1)) {
        const auto it = std::next(before.begin(), pick % before.size());
        section = it.key().first;
        key = it.key().second;
    } else if (!ini.sections().isEmpty() && (pick & 2)) {
        section = ini.sections().at(pick % ini.sections().size());
    }
    const QString value = QString::fromUtf8(valueBytes).trimmed();

    QString error;
    if (!ini.writeString(section, key, value, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(fuzz::readAll(path) == bytes);
        return 0;
    }
    suite::IniFile again(path);
    const auto after = values(again);
    const QPair<QString, QString> written{section.trimmed().toLower(), key.trimmed().toLower()};
    // A value in matching quotes reads without them.
    const bool quoted = value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
                        && value.back() == value.front();
    if (!quoted)
        FUZZ_CHECK(again.readString(section, key) == value);
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key() != written && after.value(it.key()) != it.value()) {
            const auto shown = [](const QString& t) { return t.toUtf8().toPercentEncoding(" /=:,.;[]\"'"); };
            fprintf(stderr, "[%s] %s was \"%s\", now \"%s\" after writing [%s] %s\n",
                    shown(it.key().first).constData(), shown(it.key().second).constData(),
                    shown(it.value()).constData(), shown(after.value(it.key())).constData(),
                    shown(section).constData(), shown(key).constData());
            FUZZ_CHECK(false);
        }
    return 0;
}
