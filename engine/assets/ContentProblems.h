// ContentProblems: where bad content is reported. Each problem is one error line naming the file and
// the place in it ("Scenes/Level01.scene.json: objects[3].components[1].maxHealth: expected a number");
// the load that found it goes on with what it can build. The content check collects them instead.
#pragma once

#include <string>
#include <vector>

namespace tf {

class ContentProblems {
public:
    // Logs the problem as an error (and hands it to the collectors that are listening).
    static void Report(std::string problem);
    // "file: problem" for each problem.
    static void Report(const std::string& file, const std::vector<std::string>& problems);

    // Collects every problem reported while it lives; with `quiet` they are not logged meanwhile.
    class Collector {
    public:
        explicit Collector(bool quiet = true);
        ~Collector();
        Collector(const Collector&) = delete;
        Collector& operator=(const Collector&) = delete;
        const std::vector<std::string>& problems() const { return problems_; }

    private:
        friend class ContentProblems;
        std::vector<std::string> problems_;
        bool quiet_;
    };
};

}  // namespace tf
