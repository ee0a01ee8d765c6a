#include "sumodules/lib/Params.h"

#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/ModuleIo.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace sumod {

float singlePrecision(double v) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return v > 0 ? kInf : -kInf;
    return static_cast<float>(v);
}

std::optional<double> parseReal(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseInteger(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    // The fraction of "1.5" or "2." is dropped; ".5" is 0.
    const auto point = s.find('.');
    if (point != std::string_view::npos) {
        const std::string_view fraction = s.substr(point + 1);
        for (char c : fraction)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        s = s.substr(0, point);
        if (s.empty() || s == "-") {
            if (fraction.empty()) return std::nullopt;
            return 0;
        }
    }
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

Params::Params(const ModuleIo& io, bool bareWordsAllowed) {
    parse(io.args, bareWordsAllowed);
    for (const std::string& w : warnings_) io.warn(w);
}

Params::Params(const std::vector<std::string>& words, bool bareWordsAllowed) {
    parse(words, bareWordsAllowed);
}

void Params::parse(const std::vector<std::string>& words, bool bareWordsAllowed) {
    for (const std::string& word : words) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) {
            if (bareWordsAllowed) bare_.push_back(word);
            else warnings_.push_back("ignoring '" + word + "' (parameters are key=value)");
            continue;
        }
        if (eq == 0) throw ModuleError("parameter without a name: '" + word + "'");
        Entry e{word.substr(0, eq), word.substr(eq + 1)};
        bool replaced = false;
        for (Entry& old : entries_)
            if (old.name == e.name) {
                old.value = e.value;
                replaced = true;
            }
        if (!replaced) entries_.push_back(std::move(e));
    }
}

void Params::checkKnown(std::initializer_list<std::string_view> known) const {
    const std::vector<std::string_view> names(known);
    for (const Entry& e : entries_) {
        bool ok = false;
        for (std::string_view k : names) ok = ok || e.name == k;
        if (ok) continue;
        std::string text = "unknown parameter '" + e.name + "'";
        const std::string near = closestName(e.name, names);
        if (!near.empty()) text += " (did you mean '" + near + "'?)";
        throw ModuleError(text);
    }
}

const Params::Entry* Params::find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name && !e.value.empty()) return &e;
    return nullptr;
}

bool Params::has(std::string_view name) const { return find(name) != nullptr; }

std::optional<std::string> Params::text(std::string_view name) const {
    if (const Entry* e = find(name)) return e->value;
    return std::nullopt;
}

std::vector<std::string> Params::texts(std::string_view name) const {
    std::vector<std::string> out;
    const Entry* e = find(name);
    if (!e) return out;
    std::string_view rest = e->value;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (item.empty())
            throw ModuleError(std::string(name) + "=" + e->value + " has an empty list entry");
        out.emplace_back(item);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::vector<double> Params::reals(std::string_view name) const {
    std::vector<double> out;
    for (const std::string& item : texts(name)) {
        const auto v = parseReal(item);
        if (!v) throw ModuleError(std::string(name) + "=" + item + " is not a number");
        out.push_back(*v);
    }
    return out;
}

std::vector<std::int64_t> Params::integers(std::string_view name) const {
    std::vector<std::int64_t> out;
    for (const std::string& item : texts(name)) {
        const auto v = parseInteger(item);
        if (!v) throw ModuleError(std::string(name) + "=" + item + " is not a whole number");
        out.push_back(*v);
    }
    return out;
}

std::optional<double> Params::real(std::string_view name) const {
    const auto list = reals(name);
    if (list.empty()) return std::nullopt;
    if (list.size() > 1) throw ModuleError(std::string(name) + "= takes one value, not a list");
    return list.front();
}

std::optional<std::int64_t> Params::integer(std::string_view name) const {
    const auto list = integers(name);
    if (list.empty()) return std::nullopt;
    if (list.size() > 1) throw ModuleError(std::string(name) + "= takes one value, not a list");
    return list.front();
}

}  // namespace sumod
