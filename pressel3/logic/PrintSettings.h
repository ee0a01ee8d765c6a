#pragma once
// PRESSEL3.ini, section [Draw_Parameter], and the language letter of the
// suite's Visual_RASK.ini, section [VISUAL_RASK]. Both live in the settings
// folder. Values are read whole (no length cap).

#include <QPair>
#include <QString>
#include <QVector>

namespace p3 {

inline const QString kSettingsFile = QStringLiteral("PRESSEL3.ini");
inline const QString kSettingsSection = QStringLiteral("Draw_Parameter");
inline const QString kSuiteFile = QStringLiteral("Visual_RASK.ini");
inline const QString kSuiteSection = QStringLiteral("VISUAL_RASK");

using Setting = QPair<QString, QString>;   // key as the program spells it, value

// Every key of [Draw_Parameter] in reading order with its value, or its
// default text when the key (or the file) is missing.
QVector<Setting> readDrawParameters(const QString& iniPath);

// The default text of a key ("" for an unknown key).
QString drawParameterDefault(const QString& key);

// The check-box keys in order, with the control each one belongs to.
struct CheckKey {
    const char* key;
    const char* control;
};
const QVector<CheckKey>& checkBoxKeys();

// The keys in the order Save_Print_Settings writes them.
const QStringList& drawParameterWriteOrder();

// Writes the values (missing keys added) in the write order; values whose
// key is not in `values` are left alone. Errors are not reported.
void writeDrawParameters(const QString& iniPath, const QVector<Setting>& values);

// The Langue letter of Visual_RASK.ini ("E" when missing).
QString readLanguage(const QString& suiteIniPath);

} // namespace p3
