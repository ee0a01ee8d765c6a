#pragma once
// Command-line handling of the developer tools that take plain positional
// arguments: --help (or -h) prints the usage on standard output and ends the
// tool; any other word that starts with '-' is an unknown option, refused with
// the usage on standard error, and so are more arguments than the tool takes
// and numbers that do not read. A lone "--" ends the options, so a file name
// that starts with '-' can still be given after it. Standard library only: the
// tools that use it need no Qt.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tools {

class ToolArgs {
public:
    // `usage` is the whole usage text (one or more lines, ending in a newline);
    // `maxPositional` the most positional arguments the tool takes (-1: any).
    ToolArgs(const char* tool, const char* usage, int argc, char** argv, int maxPositional)
        : tool_(tool), usage_(usage)
    {
        bool options = true;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (options && a == "--") {
                options = false;
            } else if (options && (a == "--help" || a == "-h")) {
                std::fputs(usage_, stdout);
                exit_ = 0;
                return;
            } else if (options && a.size() > 1 && a[0] == '-') {
                refuse("unknown option " + a);
                return;
            } else {
                positional_.push_back(a);
            }
        }
        if (maxPositional >= 0 && static_cast<int>(positional_.size()) > maxPositional)
            refuse("too many arguments");
    }

    // Set when the tool must end at once with this status (help shown, or a
    // refused command line).
    std::optional<int> exitStatus() const { return exit_; }

    const std::vector<std::string>& positional() const { return positional_; }

    // Positional argument i as a whole number from lo to hi; `fallback` when it
    // is not given. A text that is not such a number ends the tool (exitStatus).
    int integer(std::size_t i, const char* what, long lo, long hi, int fallback)
    {
        if (i >= positional_.size() || exit_)
            return fallback;
        const std::string& text = positional_[i];
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || !end || *end != '\0' || errno == ERANGE || v < lo || v > hi) {
            refuse(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to "
                   + std::to_string(hi) + ", not \"" + text + "\"");
            return fallback;
        }
        return static_cast<int>(v);
    }

    // A refusal of the tool's own (a missing argument, a bad combination).
    void refuse(const std::string& why)
    {
        std::fprintf(stderr, "%s: %s\n", tool_, why.c_str());
        std::fputs(usage_, stderr);
        exit_ = 2;
    }

private:
    const char* tool_;
    const char* usage_;
    std::vector<std::string> positional_;
    std::optional<int> exit_;
};

} // namespace tools
