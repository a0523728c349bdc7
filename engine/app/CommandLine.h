// The command line of the game: "--flag", "--flag value" options, with the help text built from the
// options declared.
#pragma once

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
    // The value as a number; false (with error() set) when present but not a number.
    bool GetInt(const std::string& name, long long& out) const;
    bool GetSize(const std::string& name, int& w, int& h) const;  // "WxH"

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
