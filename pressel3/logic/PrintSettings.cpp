/*
 * Reads and writes the drawing parameters as key/value pairs in one section of an INI file.
 * readDrawParameters walks kKeys in order and takes each stored value or its default, while
 * drawParameterDefault looks a key up there regardless of case. writeDrawParameters writes in
 * drawParameterWriteOrder, which is 21 fixed keys followed by the twelve check-box keys, and
 * matches the given values case-insensitively. readLanguage reads Langue from a separate suite INI
 * file, defaulting to "E".
 */
#include "pressel3/logic/PrintSettings.h"

#include "common/IniFile.h"

#include <QStringList>

namespace p3 {

namespace {

struct KeyDefault {
    const char* key;
    const char* def;
};

// Reading order and defaults.
const KeyDefault kKeys[] = {
    {"line1", "1"},          {"line2", "1"},
    {"couleur1", "32768"},   {"couleur2", "255"},
    {"couleur3", "8388608"}, {"couleur4", "8421504"},
    {"pressel1", "65"},      {"pressel2", "40"},
    {"pressel3", "25"},      {"pressel4", "125"},
    {"Graphical_Prog", ""},  {"Large_plot", "2000"},
    {"Enlarge", "1"},        {"Haut_plot", "2000"},
    {"Time_plot", ""},       {"Time_Line", "100"},
    {"Label_Spacing", "5"},  {"Type_Display", "normal"},
    {"First_Label", "10"},   {"Orient1", "West"},
    {"Orient2", "East"},     {"egal", "1"},
    {"fold", "0"},           {"inverse", "0"},
    {"topo", "0"},           {"time", "0"},
    {"dead", "0"},           {"velocity", "0"},
    {"history", "0"},        {"cdp", "0"},
    {"station", "0"},        {"statics", "0"},
    {"elevation", "0"},
};

} // namespace

QVector<Setting> readDrawParameters(const QString& iniPath)
{
    const suite::IniFile ini(iniPath);
    QVector<Setting> out;
    // The result always holds one pair per kKeys entry (33 in all), in kKeys order.
    for (const KeyDefault& k : kKeys) {
        const QString key = QString::fromLatin1(k.key);
        out << Setting(key, ini.readString(kSettingsSection, key, QString::fromLatin1(k.def)));
    }
    return out;
}

QString drawParameterDefault(const QString& key)
{
    // The first key matching regardless of case wins; an unknown key gives an empty string.
    for (const KeyDefault& k : kKeys)
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(k.def);
    return {};
}

const QVector<CheckKey>& checkBoxKeys()
{
    static const QVector<CheckKey> keys = {
        {"egal", "Egal"},   {"fold", "fold"},         {"inverse", "Inverse_trace"},
        {"topo", "topo"},   {"time", "time"},         {"dead", "Dead"},
        {"velocity", "velocity"}, {"history", "prn"}, {"cdp", "CDP"},
        {"station", "Station"},   {"statics", "Statik"}, {"elevation", "Alti"},
    };
    return keys;
}

const QStringList& drawParameterWriteOrder()
{
    static const QStringList order = [] {
        // These spellings name the keys as they are written, so a value read as couleur1 is
        // written back as Couleur1.
        QStringList o = {"line1",      "line2",         "pressel1",    "pressel2",
                         "pressel3",   "pressel4",      "Couleur1",    "Couleur2",
                         "Couleur3",   "Couleur4",      "Graphical_Prog", "Enlarge",
                         "Large_plot", "Haut_plot",     "Time_plot",   "Time_Line",
                         "Label_Spacing", "First_Label", "Type_Display", "Orient1",
                         "Orient2"};
        // The check-box keys follow, in checkBoxKeys order.
        for (const CheckKey& c : checkBoxKeys())
            o << QString::fromLatin1(c.key);
        return o;
    }();
    return order;
}

void writeDrawParameters(const QString& iniPath, const QVector<Setting>& values)
{
    suite::IniFile ini(iniPath);
    for (const QString& key : drawParameterWriteOrder())
        for (const Setting& v : values)
            if (v.first.compare(key, Qt::CaseInsensitive) == 0) {
                ini.writeString(kSettingsSection, key, v.second);
                break;
            }
}

QString readLanguage(const QString& suiteIniPath)
{
    return suite::IniFile(suiteIniPath).readString(kSuiteSection, QStringLiteral("Langue"),
                                                   QStringLiteral("E"));
}

} // namespace p3
