// The command line of the game: "--flag", "--flag value" options, with the help text built from the
// options declared.
#pragma once

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class CommandLine {
public:
    // Declares an option; `value` names its argument ("N", "FILE"), empty for a switch.
    void Option(std::string name, std::string value, std::string help);
    // Parses argv; false (with error() set) on an unknown option or a missing value.
    bool Parse(int argc, const char* const* argv);

    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> Get(const std::string& name) const;
    // The value as a whole number in [min, max]; false (with error() set) when present but not a whole
    // number, or out of that range. `out` is left alone when the option is absent.
    bool GetInt(const std::string& name, long long& out, long long min = LLONG_MIN, long long max = LLONG_MAX) const;
    // "WxH" with both sizes positive.
    // A decimal number within [min, max]; absent: `out` unchanged and true.
    bool GetFloat(const std::string& name, float& out, float min, float max) const;
    bool GetSize(const std::string& name, int& w, int& h) const;

    const std::string& error() const { return error_; }
    std::string Help(const std::string& program) const;

private:
    struct Decl {
        std::string name, value, help;
    };
    std::vector<Decl> decls_;
    std::map<std::string, std::string> values_;
    mutable std::string error_;
};

}  // namespace tf
