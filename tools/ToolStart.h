#pragma once
// The start of the developer tools that drive the main program: offscreen
// unless a platform is named, and the settings in a temporary folder, so that
// the user's settings are never touched. Made before the application object.

#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace tools {

class ToolStart {
public:
    ToolStart()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
    }
    bool valid() const { return config_.isValid(); }

private:
    QTemporaryDir config_;
};

// "<tool>: <text>" on standard error; the exit status of a failed tool.
inline int failed(const char* tool, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", tool, qPrintable(text));
    return 1;
}

} // namespace tools
