/*
 * Keeps Program_State in step with one INI section through suite::IniFile. Load_Settings reads
 * each key with its default. Save_Settings and Save_Data_Folder write values back after iniValue
 * has quoted any the reader would alter. Apply_Settings_Fallbacks mends values that came back zero
 * or empty.
 */
#include "tellurix/project/Settings.h"

#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"

namespace tlx {

namespace {
const QString kSection = QString::fromLatin1(kSettingsSection);
const QString kFiles[5] = {QStringLiteral("files1"), QStringLiteral("files2"),
                           QStringLiteral("files3"), QStringLiteral("files4"),
                           QStringLiteral("files5")};
// The reader trims a value and removes one pair of enclosing quotes, as
// Windows INI readers do. A value that would lose something that way (blanks
// at either end, as the unit labels have, or its own enclosing quotes) is
// written in double quotes; every other value is written as it stands.
QString iniValue(const QString& value)
{
    // An empty value is returned at once, since the checks below read front() and back().
    if (value.isEmpty())
        return value;
    const QChar first = value.front(), last = value.back();
    const bool blankEnds = first.isSpace() || last.isSpace();
    // A lone quote mark cannot be its own enclosing pair, so a one-character value such as "'" is
    // written bare.
    const bool quoted = value.size() >= 2 && first == last
                        && (first == QLatin1Char('"') || first == QLatin1Char('\''));
    // Example: " m/s" starts with a blank, so it is written as "\" m/s\"" and the reader gives
    // back the blank; "25" is written bare.
    return blankEnds || quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

QString Settings_Path()
{
    return suite::settingsFile(QString::fromLatin1(kSettingsFileName));
}

QString Default_Recent_Project()
{
    return suite::programFolder() + QStringLiteral("/data/demo1.tlx");
}

int16_t Spacing_From_Text(const QString& text)
{
    return suite::roundToInt16(suite::readNumber(text)).value_or(0);
}

void Load_Settings(Program_State& s)
{
    const suite::IniFile ini(Settings_Path());
    // Only files1 has a default, so with no file the list holds the demo project and four empty
    // entries.
    for (int i = 0; i < 5; ++i)
        s.Recent_Files[i] = ini.readString(kSection, kFiles[i],
                                           i == 0 ? Default_Recent_Project() : QString());
    s.Data_Folder = ini.readString(kSection, QStringLiteral("data"), QString());
    // The default "25" goes through Spacing_From_Text like a stored text, so a missing key gives
    // 25 and a text with no number gives 0, which Apply_Settings_Fallbacks later turns into 25.
    s.Time_Line_Spacing =
        Spacing_From_Text(ini.readString(kSection, QStringLiteral("space"), QStringLiteral("25")));
    s.Velocity_Unit = ini.readString(kSection, QStringLiteral("Unit"), QStringLiteral(" m/s"));
    s.Depth_Unit = ini.readString(kSection, QStringLiteral("Unit2"), QStringLiteral("  m."));
}

bool Save_Settings(const Program_State& s)
{
    suite::IniFile ini(Settings_Path());
    bool ok = true;
    for (int i = 0; i < 5; ++i)
        ok = ini.writeString(kSection, kFiles[i], iniValue(s.Recent_Files[i])) && ok;
    ok = ini.writeString(kSection, QStringLiteral("data"), iniValue(s.Data_Folder)) && ok;
    ok = ini.writeString(kSection, QStringLiteral("space"), QString::number(s.Time_Line_Spacing)) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Unit"), iniValue(s.Velocity_Unit)) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Unit2"), iniValue(s.Depth_Unit)) && ok;
    return ok;
}

bool Save_Data_Folder(const Program_State& s)
{
    suite::IniFile ini(Settings_Path());
    return ini.writeString(kSection, QStringLiteral("data"), iniValue(s.Data_Folder));
}

void Apply_Settings_Fallbacks(Program_State& s)
{
    if (s.Time_Line_Spacing == 0)
        s.Time_Line_Spacing = 25;
    if (s.Velocity_Unit.isEmpty())
        s.Velocity_Unit = QStringLiteral("  m/s");
    if (s.Depth_Unit.isEmpty())
        s.Depth_Unit = QStringLiteral(" m. ");
}

} // namespace tlx
