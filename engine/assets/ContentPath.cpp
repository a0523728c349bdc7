#include "engine/assets/ContentPath.h"

#include "engine/assets/AssetDatabase.h"

namespace tf {

namespace fs = std::filesystem;

namespace {
// True when `inner` is `outer` or lies below it, comparing whole components.
bool IsWithin(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}
}  // namespace

bool ResolveContentPath(const fs::path& root, std::string_view relative, fs::path& out, std::string& why) {
    std::string p(relative);
    for (char& c : p)
        if (c == '\\') c = '/';
    const std::string quoted = "'" + std::string(relative) + "'";
    if (p.empty()) {
        why = "an empty path names no content file";
        return false;
    }
    if (p.front() == '/' || (p.size() > 1 && p[1] == ':') || p.find('\0') != std::string::npos) {
        why = quoted + " is an absolute path; content paths are relative to the content root";
        return false;
    }
    const fs::path rel(p);
    for (const fs::path& part : rel) {
        if (part == "..") {
            why = quoted + " leaves the content root (\"..\")";
            return false;
        }
    }
    const fs::path joined = root / rel;
    // Links are followed: one that lands outside the root is refused like "..". A root that is itself a
    // link (the build's _Game beside the executable) is fine.
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) {
        why = "the content root " + root.string() + " cannot be resolved";
        return false;
    }
    const fs::path real = fs::weakly_canonical(joined, ec);
    if (ec || !IsWithin(realRoot, real)) {
        why = quoted + " leaves the content root (through a link)";
        return false;
    }
    out = joined;
    return true;
}

bool ResolveContentPath(std::string_view relative, fs::path& out, std::string& why) {
    return ResolveContentPath(fs::path(AssetDatabase::ContentRoot()), relative, out, why);
}

}  // namespace tf
