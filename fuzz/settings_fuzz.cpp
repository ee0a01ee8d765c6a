// The programs' settings files read from any bytes: each reader turns the
// INI values into its numbers and choices (rounded, clamped or refused), and
// none may convert a value that does not fit.
//
//   byte 0     the reader: 0 the digitizer (Digit settings), 1 voltrin
//              (VOLTRIN.INI), 2 tellurix (Tellurix.INI), 3 pressel3
//              (PRESSEL3.ini and the language letter), 4 pressel3's amplitude
//              class colours (then one class looked up)
//   the rest   the file
#include "common/IniFile.h"
#include "conversion/digitizer/DigitSettings.h"
#include "fuzz/FuzzSupport.h"
#include "pressel3/logic/PrintSettings.h"
#include "pressel3/section/AmplitudeColors.h"
#include "tellurix/project/Settings.h"
#include "voltrin/film/Settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("TELLURIX_CONFIG_DIR", fuzz::scratchFolder().toUtf8());   // tellurix reads from there
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const int reader = in.byte() % 5;
    const QByteArray bytes = in.rest();
    switch (reader) {
    case 0: {
        conv::DigitBoxes boxes;
        conv::Global_State state;
        (void)conv::Load_Digit_Settings(fuzz::scratchFile(bytes, QStringLiteral("Digit.ini")), boxes, state);
        FUZZ_CHECK(boxes.recent.size() == 3);
        break;
    }
    case 1: {
        const voltrin::VoltrinSettings s = voltrin::readSettings(fuzz::scratchFile(bytes, QStringLiteral("VOLTRIN.INI")));
        FUZZ_CHECK(s.Gain >= 1 && s.Gain <= 999);
        FUZZ_CHECK(s.Zoom_Size >= 2 && s.Zoom_Size <= 10);
        break;
    }
    case 2: {
        fuzz::scratchFile(bytes, QString::fromLatin1(tlx::kSettingsFileName));
        tlx::Program_State s;
        tlx::Load_Settings(s);
        tlx::Apply_Settings_Fallbacks(s);
        (void)tlx::Spacing_From_Text(QString::fromLatin1(bytes));
        break;
    }
    case 3: {
        const QString path = fuzz::scratchFile(bytes, p3::kSettingsFile);
        (void)p3::readDrawParameters(path);
        (void)p3::readLanguage(path);
        break;
    }
    case 4: {
        p3::ClassColors colors = p3::drawingDefaultColors();
        p3::readClassColors(fuzz::scratchFile(bytes, p3::kSuiteFile), p3::drawingDefaultColors(), colors);
        for (double a : {0.0, 0.3, -2.5, 1e30}) {
            double amplitude = a;
            (void)p3::Recherche_couleur(amplitude, 1.0f, true, colors);
        }
        break;
    }
    }
    return 0;
}
