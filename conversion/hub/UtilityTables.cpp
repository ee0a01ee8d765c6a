#include "conversion/hub/UtilityTables.h"

#include "conversion/hub/Registry.h"

namespace conv {

const std::vector<ControlTarget>& lanceOrder()
{
    using K = TargetKind;
    static const std::vector<ControlTarget> t = {
        {"Option1", K::Builtin, builtin::Seg2Start},
        {"Option2", K::Window, target::SEGY, "SEGY2SU"},
        {"Option3", K::Window, target::Convert, "KGSI2SU"},
        {"Option4", K::Window, target::es1225},
        {"Option5", K::Window, target::abem},
        {"Option6", K::Window, target::DOLANG},
        {"Option7", K::Window, target::sisforme},
        {"Option8", K::Action, target::su2ascii2},
        {"Option9", K::Window, target::Convert, "KGS2SU"},
        {"Option10", K::Window, target::oyo},
        {"Option11", K::Window, target::Convert, "SU2KGS"},
        {"Option12", K::Window, target::Radar_F},
        {"Option14", K::Window, target::Bison},
        {"Option13", K::Window, target::Convert, "SEGD2SU"},
        {"Option15", K::Window, target::SU2SGY},
        {"Option16", K::Window, target::pasi},
        {"Option18", K::Window, target::DT1},
        {"Option17", K::Window, target::DZT2},
        {"Option19", K::Window, target::Ambrogeo},
        {"Option20", K::Window, target::SEGB},
        {"Option23", K::Builtin, builtin::AsciiQuestion},
        {"Option24", K::Action, target::su2Ascii},
        {"Option25", K::Window, target::Quellmar},
        {"Option29", K::Builtin, builtin::Bramold},
        {"Option30", K::Builtin, builtin::Quarnish},
        {"Option31", K::Builtin, builtin::Tervolk},
        // these two act crosswise to their captions
        {"Option32", K::Window, target::Add_SU_files},
        {"Option33", K::Action, target::Convert_2_X_Y_Z},
    };
    return t;
}

const std::vector<ControlTarget>& clickTargets()
{
    using K = TargetKind;
    static const std::vector<ControlTarget> t = {
        {"Commandp3", K::Action, target::Commandp3_Click},
        {"Commandp2", K::Action, target::Commandp2_Click},
        {"Commandp4", K::Window, target::Add_SU_files},
        {"Command8", K::Action, target::Command8_Click},
        {"Commandp6", K::Builtin, builtin::RenameQuestion},
        {"Commandp5", K::Window, target::spliter},
        {"Commandp9", K::Window, target::vibroseis},
        {"Commandp7", K::Window, target::FileSize},
        {"Commandp10", K::Window, target::vibro},
        {"Commandp8", K::Window, target::substract},
        {"Commandp21", K::Builtin, builtin::Voltrin},
        {"Commandp12", K::Window, target::reversex},
        {"Commandp22", K::Builtin, builtin::Voltriny},
        {"Command9", K::Window, target::rezize},
        {"Command1", K::Window, target::DZT2},
        {"Command19", K::Action, target::Command19_Click},
        {"Command21", K::Action, target::Command21_Click},
        {"Command7", K::Builtin, builtin::Drevlin},
        {"Command5", K::Action, target::Command5_Click},
        {"Command6", K::Action, target::Command6_Click},
        {"Command10", K::Window, target::Stack_Time},
        {"Command11", K::Action, target::Command11_Click},
        {"Command12", K::Window, target::Add_file},
        {"Command3", K::Builtin, builtin::InfoBox},
        {"Command4", K::Window, target::pick},
        {"Command2", K::Builtin, builtin::Quit},
        {"Option26", K::Builtin, builtin::TapeViewer},
        {"Option27", K::Builtin, builtin::RadView},
        {"Option28", K::Builtin, builtin::SeisVu},
        {"Option34", K::Builtin, builtin::Voltrin},
    };
    return t;
}

const std::vector<ButtonHover>& buttonHovers()
{
    static const std::vector<ButtonHover> t = {
    {"Command1", "GSSI Radar files", "Use this module to see the GSSI radar records without SU conversion\r\n\r\n"},
    {"Command10", "Stack traces in time", "Use this module to appends different records\r\n\r\n"},
    {"Command11", "Extract traces from SEG-Y file", "Use this module to extract some traces from SEG-Y record\r\n\r\n"},
    {"Command12", "Traces extraction", "You can extract some trace from a SU file\r\n"},
    {"Command19", "SU file compression (4 to 2 bytes)", "Use this module compress your data, 4 bytes will be converted to 2 bytes, loosing informations !\r\n\r\n"},
    {"Command21", "SU file uncompress (2 to 4 bytes)", "Use this module uncompress your data, 2 bytes will be converted to 4 bytes\r\n\r\n"},
    {"Command5", "ZIP files", "Use this module to ZIP (with installed WINZIP only) selected files\r\n\r\n"},
    {"Command6", "Trace replacement", "This module allow you to EXTRACT ONE trace from a SU file to REPLACE an ONE existing trace on an another SU file\r\n\r\n"},
    {"Command7", "Location map", "Use this module display shot point on a geographical map (Format bitmap)\r\n\r\n"},
    {"Command8", "Remove/Modify FBP from SU file", "This module can remove all or time limited FBP values from SU header\r\n"},
    {"Command9", "Change samplerate/Nb samples", "Use this module to modify SEISMIC UNIX file size\r\nYou can change the recording time \r\n Sampling rate can be modified \r\n The number of samples / trace can be modified \r\n"},
    {"Commandp10", "Enter Vibroseis info into SU Header", "This module will write all vibrator parameters into the trace header\r\nJust enter the correct values and press on WRITE DATA button\r\n"},
    {"Commandp12", "Reverse channel in selected SU file", "Use this module to reverse one or many selected channels\r\nof one or all SU field records\r\nFor example, you can use this module if you inverted cables !!!\r\n1.-Select the SU file\r\n2.-Select the first and last shot to modify\r\n3.-Select the first and last channel to permute\r\nThe first channel will become last selected channel\r\nPress REVERSE to modify the SU file"},
    {"Commandp2", "Write First break picks", "You can write ASCII files with all First arrivals time recorded in SU files header\r\n"},
    {"Commandp21", "Display SEG2 field records", "Use this module to see the SEG-2 field records without SU conversion\r\n\r\n"},
    {"Commandp22", "Display SEG-Y field records", "Use this module to see the SEG-Y field records without SU conversion\r\n\r\n"},
    {"Commandp3", "Write ASCII Rayfract file", "This module records the ASCII necessary file (ASC file) for RAYFRACT program t produce hybrid section, from SU file with STATION geometry, FBP must have been already picked !"},
    {"Commandp4", "Merge SU files", "How to append files\r\n1.- You select all SU files using Alt+Ctrl button when you click   \r\n2.- You can add all files of a same seismic line together\r\n3.- Files MUST HAVE THE SAME SIZE, same sample number and same channels    \r\n4.- If necessary you can convert the file to SEG-Y using conversion module  \r\n    \r\n"},
    {"Commandp5", "Split or add files", "This module can be used to cut a large file into smaller files or add those files\r\n"},
    {"Commandp6", "File number change", "Use this modules to modify the file name of your field records\r\n You can change the file name and/or the numbers \r\n File number must be regularly increasing !\r\n"},
    {"Commandp7", "Compute SEG-Y or SU file size", "Use this module to verifiy the file size (SU or SEG-Y)\r\n"},
    {"Commandp8", "File substraction", " How to use SUBSTRACTION MODULE\r\n\r\nYou can use this module to substract 2 files  \r\nAmplitudes of all samples of File2  will be subsbtract or added from File1 \r\nYou can check what has been removed during any filtering or processing.\r\n\r\nThis module can also be used to enhance S waves \r\n"},
    {"Commandp9", "Vibroseis correlation", "Vibroseis correlation With this module,you can correlate vibroseis record \r\n using SU module SUCOR.\r\n Just input all value and press START CORRELATION button\r\n"},
    {"Command2", "Quit", nullptr},
    {"Command3", "Info", nullptr},
    {"Command4", "Seismic file explorer", nullptr},

    };
    return t;
}

const std::vector<OptionHover>& optionHoverCaptions()
{
    static const std::vector<OptionHover> t = {
        {"Option24", "Seismic Unix to Ascii (1 file with xchannels)"},
        {"Option29", "SAC/ASCII to SU"},
    };
    return t;
}

QStringList hoverOptions()
{
    QStringList names;
    for (int i = 1; i <= 19; ++i)
        names << QStringLiteral("Option%1").arg(i);
    for (int i = 23; i <= 33; ++i)
        names << QStringLiteral("Option%1").arg(i);
    return names;
}

const std::vector<HoverReset>& frameResets()
{
    auto options = [](std::initializer_list<int> numbers) {
        QStringList names;
        for (int n : numbers)
            names << QStringLiteral("Option%1").arg(n);
        return names;
    };
    static const std::vector<HoverReset> t = {
        {"Frame1", options({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 23, 25, 29, 31})},
        {"Frame2", options({8, 11, 15, 20, 24, 32, 33})},
        {"Frame3", options({12, 17, 18})},
        {"Frame4", options({26, 27, 28, 30})},
    };
    return t;
}

} // namespace conv
