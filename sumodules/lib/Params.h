// Command-line parameters in the Seismic Unix style: key=value words in any order,
// a value may be a comma list, an empty value (min=) counts as not given, and a
// word given twice takes its last value. A word without '=' is ignored with a
// warning (as Seismic Unix does), unless the module takes bare words.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sumod {

struct ModuleIo;

class Params {
public:
    // A module's words. Words without '=' are collected as bare words when
    // `bareWordsAllowed`, otherwise they are ignored with a warning on the module's
    // error output.
    explicit Params(const ModuleIo& io, bool bareWordsAllowed = false);
    // The words alone; warnings() holds what was ignored.
    explicit Params(const std::vector<std::string>& words, bool bareWordsAllowed = false);

    // Throws ModuleError for the first parameter whose name is not in `known`,
    // suggesting a close known name for a misspelling.
    void checkKnown(std::initializer_list<std::string_view> known) const;

    bool has(std::string_view name) const;  // given with a non-empty value
    std::optional<std::string> text(std::string_view name) const;

    // Single values; ModuleError on a malformed number or a comma list.
    std::optional<double> real(std::string_view name) const;
    std::optional<std::int64_t> integer(std::string_view name) const;

    // Comma lists (an absent parameter gives an empty list); empty entries and
    // malformed numbers are errors.
    std::vector<std::string> texts(std::string_view name) const;
    std::vector<double> reals(std::string_view name) const;
    std::vector<std::int64_t> integers(std::string_view name) const;

    const std::vector<std::string>& bareWords() const { return bare_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Entry {
        std::string name;
        std::string value;
    };
    void parse(const std::vector<std::string>& words, bool bareWordsAllowed);
    const Entry* find(std::string_view name) const;
    std::vector<Entry> entries_;  // last occurrence of each name wins
    std::vector<std::string> bare_;
    std::vector<std::string> warnings_;
};

// A parameter value as a single-precision float, as Seismic Unix reads float
// parameters: rounded to the nearest float, infinite beyond the float range.
float singlePrecision(double v);

// Number parsing with the whole text consumed (a leading '+' is accepted).
std::optional<double> parseReal(std::string_view s);
// A whole number as Seismic Unix reads an integer parameter: digits, and a decimal
// fraction that is dropped ("1.5" is 1, "-2.7" is -2). Exponents and other trailing
// characters are refused.
std::optional<std::int64_t> parseInteger(std::string_view s);

}  // namespace sumod
