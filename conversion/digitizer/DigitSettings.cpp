#include "conversion/digitizer/DigitSettings.h"

#include "common/IniFile.h"
#include "common/NumberText.h"

#include <QLocale>

#include <optional>

namespace conv {

namespace {

constexpr int kRecentLength = 99;
constexpr int kValueLength = 49;

// A whole setting value: the whole text (blanks around it aside) is a number.
std::optional<double> settingNumber(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

const QStringList& recentKeys()
{
    static const QStringList keys{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};
    return keys;
}

} // namespace

QString digitSettingsPath()
{
    return suite::settingsFile(kDigitSettingsFile);
}

bool Load_Digit_Settings(const QString& path, DigitBoxes& boxes, Global_State& state)
{
    const suite::IniFile ini(path);
    boxes.recent = QStringList();
    for (const QString& key : recentKeys())
        boxes.recent << ini.readString(kDigitSection, key, kDefaultRecentPicture, kRecentLength);
    auto value = [&](const char* key, const char* fallback) {
        return ini.readString(kDigitSection, QLatin1String(key), QLatin1String(fallback), kValueLength);
    };
    boxes.xMin = value("P2", "0");
    boxes.yMin = value("P3", "0");
    boxes.xMax = value("P4", "100");
    boxes.yMax = value("P5", "100");

    const auto decimals = settingNumber(value("P6", "3"));
    const auto d16 = decimals ? suite::roundToInt16(*decimals) : std::nullopt;
    if (!d16)
        return false;
    state.Digit_Decimals = *d16;
    const auto width = settingNumber(value("P7", "2"));
    const auto w16 = width ? suite::roundToInt16(*width) : std::nullopt;
    if (!w16)
        return false;
    state.Digit_Line_Width = *w16;
    const auto color = settingNumber(value("P8", "0"));
    const auto c32 = color ? suite::roundToInt32(*color) : std::nullopt;
    if (!c32)
        return false;
    state.Digit_Line_Color = *c32;
    return true;
}

bool Save_Digit_Settings(const QString& path, const DigitBoxes& boxes, const Global_State& state,
                         QString* error)
{
    suite::IniFile ini(path);
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("F1"), boxes.recent.value(0)},
        {QStringLiteral("F2"), boxes.recent.value(1)},
        {QStringLiteral("F3"), boxes.recent.value(2)},
        {QStringLiteral("P2"), boxes.xMin},
        {QStringLiteral("P3"), boxes.yMin},
        {QStringLiteral("P4"), boxes.xMax},
        {QStringLiteral("P5"), boxes.yMax},
        {QStringLiteral("P6"), QString::number(state.Digit_Decimals)},
        {QStringLiteral("P7"), QString::number(state.Digit_Line_Width)},
        {QStringLiteral("P8"), QString::number(state.Digit_Line_Color)},
    };
    for (const auto& [key, text] : values)
        if (!ini.writeString(kDigitSection, key, text, error))
            return false;
    return true;
}

void pushRecentPicture(QStringList& recent, const QString& path)
{
    while (recent.size() < 3)
        recent << QString();
    recent.insert(0, path);
    while (recent.size() > 3)
        recent.removeLast();
}

} // namespace conv
