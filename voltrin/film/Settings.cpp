/*
 * Reads and writes the VOLTRIN.INI profile through suite::IniFile, mapping each key of the [Tools]
 * and [Options] sections onto a VoltrinSettings field. Integer keys are read as numbers. Each
 * value is then clamped to its range or checked against its allowed set; a value outside the set
 * becomes nullopt. Writing fills each nullopt field with its default, so the file always gets a
 * concrete value. autoOptionKey supplies the key names shared by readSettings, writeSettings and
 * writeAutoOption.
 */
#include "voltrin/film/Settings.h"

#include "common/IniFile.h"

#include <algorithm>
#include <cmath>

namespace voltrin {

namespace {

const QString kTools = QStringLiteral("Tools");
const QString kOptions = QStringLiteral("Options");

// An integer key as the profile reads it: the leading number, the default
// when the key is missing.
int readInt(const suite::IniFile& ini, const QString& section, const QString& key, int def)
{
    const double v = ini.readNumber(section, key, def);
    if (!std::isfinite(v))
        return def;
    // Truncates toward zero and then clamps to the int range, so 12.7 reads as 12, -3.9 as -3, and
    // 1e12 as 2147483647.
    return int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Returns nullopt for any value outside `allowed`; readSettings stores this as "no change" in the
// optional settings.
std::optional<int> oneOf(int v, std::initializer_list<int> allowed)
{
    if (std::find(allowed.begin(), allowed.end(), v) != allowed.end())
        return v;
    return std::nullopt;
}

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

QString autoOptionKey(AutoOption option)
{
    switch (option) {
    case AutoOption::SaveFbp: return QStringLiteral("Save_FBP_Auto");
    case AutoOption::SaveFilm: return QStringLiteral("Save_Film_Auto");
    case AutoOption::KillTraces: return QStringLiteral("Kill_Traces_Auto");
    }
    // Reached only for a value outside the three enumerators; the key is then empty.
    return QString();
}

VoltrinSettings readSettings(const QString& path)
{
    const suite::IniFile ini(path);
    VoltrinSettings s;
    // A stored 0 becomes 1 and 5000 becomes 999; a missing key gives 10.
    s.Gain = std::clamp(readInt(ini, kTools, QStringLiteral("Gain"), 10), 1, 999);
    // Any nonzero number reads as true, for example 2 or -1.
    s.Zoom = readInt(ini, kTools, QStringLiteral("Zoom"), 0) != 0;
    s.Limited_Area = readInt(ini, kTools, QStringLiteral("Limited_Area"), 0) != 0;
    s.Polarity = oneOf(readInt(ini, kTools, QStringLiteral("Polarity"), 0), {0, 1, 2, 3});
    s.Zoom_Window_Size = oneOf(readInt(ini, kOptions, QStringLiteral("Zoom_Window_Size"), 1), {0, 1});
    s.Zoom_Size = std::clamp(readInt(ini, kOptions, QStringLiteral("Zoom_Size"), 2), 2, 10);
    s.Zoom_Vertical_Axe = readInt(ini, kOptions, QStringLiteral("Zoom_Vertical_Axe"), 1) != 0;
    s.Display = oneOf(readInt(ini, kOptions, QStringLiteral("Display"), 2), {1, 2, 5});
    s.Film_Ratio = oneOf(readInt(ini, kOptions, QStringLiteral("Film_Ratio"), 2), {1, 2});
    s.Save_FBP_Auto = readInt(ini, kOptions, autoOptionKey(AutoOption::SaveFbp), 0) != 0;
    s.Save_Film_Auto = readInt(ini, kOptions, autoOptionKey(AutoOption::SaveFilm), 0) != 0;
    s.Kill_Traces_Auto = readInt(ini, kOptions, autoOptionKey(AutoOption::KillTraces), 0) != 0;
    return s;
}

bool writeSettings(const QString& path, const VoltrinSettings& s, QString* error)
{
    suite::IniFile ini(path);
    // Each nullopt setting is written as its default: Display 2, Polarity 0, Film_Ratio 2 and
    // Zoom_Window_Size 1.
    const int display = s.Display.value_or(2);
    // The section entries refer to the namespace-level kTools and kOptions strings, which outlive
    // the array. The rows fix the order in which keys are written.
    const std::pair<const QString&, std::pair<QString, QString>> keys[] = {
        {kTools, {QStringLiteral("Gain"), QString::number(s.Gain)}},
        {kTools, {QStringLiteral("Zoom"), flag(s.Zoom)}},
        {kTools, {QStringLiteral("Limited_Area"), flag(s.Limited_Area)}},
        {kTools, {QStringLiteral("Polarity"), QString::number(s.Polarity.value_or(0))}},
        {kOptions, {QStringLiteral("Display"), QString::number(display)}},
        {kOptions, {QStringLiteral("Film_Ratio"), QString::number(s.Film_Ratio.value_or(2))}},
        {kOptions, {autoOptionKey(AutoOption::SaveFbp), flag(s.Save_FBP_Auto)}},
        {kOptions, {autoOptionKey(AutoOption::SaveFilm), flag(s.Save_Film_Auto)}},
        {kOptions, {autoOptionKey(AutoOption::KillTraces), flag(s.Kill_Traces_Auto)}},
        {kOptions, {QStringLiteral("Zoom_Window_Size"), QString::number(s.Zoom_Window_Size.value_or(1))}},
        {kOptions, {QStringLiteral("Zoom_Size"), QString::number(s.Zoom_Size)}},
        {kOptions, {QStringLiteral("Zoom_Vertical_Axe"), flag(s.Zoom_Vertical_Axe)}},
    };
    // Stops at the first key whose write fails and returns false, with writeString's message in
    // *error; the keys after it are not attempted.
    for (const auto& [section, kv] : keys)
        if (!ini.writeString(section, kv.first, kv.second, error))
            return false;
    return true;
}

bool writeAutoOption(const QString& path, AutoOption option, bool on, QString* error)
{
    suite::IniFile ini(path);
    return ini.writeString(kOptions, autoOptionKey(option), flag(on), error);
}

} // namespace voltrin
