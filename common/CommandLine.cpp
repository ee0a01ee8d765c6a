/*
 * Registers the shared --quit-after option, reads bounded integer options, and schedules the
 * application's exit. A caller adds the option before parsing, then calls armQuitAfter after
 * parsing. QCoreApplication::instance() serves as the timer's context, so an application object
 * must already exist.
 */
#include "common/CommandLine.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>

namespace suite {

QCommandLineOption addQuitAfterOption(QCommandLineParser& parser)
{
    const QCommandLineOption option(QStringLiteral("quit-after"),
                                    QStringLiteral("End after <ms> milliseconds."), QStringLiteral("ms"));
    parser.addOption(option);
    return option;
}

std::optional<int> intOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                             int lo, int hi)
{
    if (!parser.isSet(option))
        return std::nullopt;
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    // Text that is not a number, or is out of range, counts as unset: with lo 0, both "-5" and
    // "abc" give nullopt.
    if (!ok || n < lo || n > hi)
        return std::nullopt;
    return n;
}

void quitAfter(int ms)
{
    if (ms >= 0)
        QTimer::singleShot(ms, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

void armQuitAfter(const QCommandLineParser& parser, const QCommandLineOption& quitAfterOption)
{
    if (const std::optional<int> ms = intOption(parser, quitAfterOption, 0, std::numeric_limits<int>::max()))
        quitAfter(*ms);
}

} // namespace suite
