#pragma once
// The command-line options every program of the suite shares: --quit-after MS
// ends the program after MS milliseconds (smoke tests, screenshots), and
// small integer options such as --tab N.

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>

namespace suite {

// Adds --quit-after <ms> to the parser and gives the option.
QCommandLineOption addQuitAfterOption(QCommandLineParser& parser);

// The option's value when it is set and a whole number from lo to hi.
std::optional<int> intOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                             int lo, int hi);

// Ends the application's event loop (exit code 0) after ms milliseconds when
// the --quit-after option holds a number of 0 or more; nothing otherwise.
void armQuitAfter(const QCommandLineParser& parser, const QCommandLineOption& quitAfter);
void quitAfter(int ms);

} // namespace suite
