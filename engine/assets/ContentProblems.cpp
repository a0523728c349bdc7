/*
 * Fans each reported problem out to the live collectors, which join a shared list on construction
 * and leave it on destruction, and logs it unless one of them is quiet.
 */
#include "engine/assets/ContentProblems.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace tf {

namespace {
std::vector<ContentProblems::Collector*>& Collectors() {
    static std::vector<ContentProblems::Collector*> v;
    return v;
}
}  // namespace

ContentProblems::Collector::Collector(bool quiet) : quiet_(quiet) { Collectors().push_back(this); }

ContentProblems::Collector::~Collector() {
    auto& v = Collectors();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void ContentProblems::Report(std::string problem) {
    bool quiet = false;
    for (Collector* c : Collectors()) {
        c->problems_.push_back(problem);
        // One quiet collector mutes the log even when others are not quiet; each still gets its
        // own copy.
        quiet = quiet || c->quiet_;
    }
    if (!quiet) Log::Error(problem);
}

void ContentProblems::Report(const std::string& file, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) Report(file + ": " + p);
}

}  // namespace tf
