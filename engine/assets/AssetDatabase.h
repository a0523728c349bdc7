// AssetDatabase: loads each asset file under the content root once, by path, and shares it.
//   auto axe = AssetDatabase::Load<WeaponData>("Data/Weapons/Axe1");    // _Game/Data/Weapons/Axe1.json
// A path is relative to the content root, without extension; "X" names X.json or X.prefab.json, or
// a file of a registered loader (X.png: a Texture2D, installed by the render module).
// An asset file is {"$type": "ClassName", ...fields...} (prefab files need no $type). References to
// other assets (AssetRef fields) are paths and load with it; a cycle of references is fine.
// Built-in assets are named by paths that are no file ("builtin:Cube", the primitive meshes).
// Problems in a file are reported once, when it loads (see ContentProblems); a missing or unreadable
// file gives null.
#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class AssetDatabase {
public:
    // The content root: Application::contentPath() when set, else _Game beside the executable, else
    // ./_Game.
    static std::string ContentRoot();

    // The asset, loaded on first use; null (and a reported problem) when it is missing, unreadable or
    // not a T.
    template <class T = Asset>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        std::shared_ptr<Asset> asset = TryLoad(path, &error);
        if (!asset) {
            ReportError(error);
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) ReportError(WrongTypeMessage(*asset, TypeNameOf<T>()));
        return typed;
    }

    // The asset, or null with the reason in `error` (nothing is reported for the file itself; field
    // problems inside a file that loads are).
    static std::shared_ptr<Asset> TryLoad(std::string_view path, std::string* error);
    // True when the reason TryLoad gave means "no such file".
    static bool IsMissing(const std::string& error);
    static std::string WrongTypeMessage(const Asset& asset, std::string_view expected);

    // The normal form of an asset path: no leading "./" or "/", no ".json" or ".prefab.json".
    static std::string Canonical(std::string_view path);
    // The file an asset path names, relative to the content root ("Data/Weapons/Axe1.json"); empty
    // when there is none.
    static std::string FileOf(std::string_view path);
    // No content file is read whole above this size.
    static constexpr std::uintmax_t kMaxContentFileBytes = 64u << 20;
    // Reads a file below the content root (through ResolveContentPath: a path leaving it is refused);
    // false with the reason.
    static bool ReadContentFile(const std::string& relativeFile, std::string& text, std::string& error);

    // Forgets every loaded asset (the engine does this when it shuts down).
    static void Clear();

    // ---- content that comes after the start (the browser fetches later bundles in the background) ----
    // Files (below the content root, "Art/UI/EndMenusAtlas.png") still on their way: each is absent or a
    // stand-in (a transparent picture of the same size) until Arrived names it. An asset loaded from
    // one already is read again when it lands.
    static void ExpectLater(const std::vector<std::string>& files);
    // True while the file an asset path names ("Data/Weapons/Axe2") is still on its way: the caller
    // waits for it rather than calling it missing.
    static bool Arriving(std::string_view path);
    // These files have landed: each asset loaded from one while it was on its way (a stand-in) is read
    // again in place (a picture drawn from its stand-in shows the real one from the next frame); a
    // failed load of one is forgotten.
    static void Arrived(const std::vector<std::string>& files);

    // ---- assets that are not JSON files; the modules owning those classes install these at start-up ----
    // Reads a file below the content root (`file`, e.g. "Art/Weapons/Axe1.png") into an asset; null with
    // the reason in `error`.
    using FileLoader = std::shared_ptr<Asset> (*)(const std::string& file, std::string& error);
    // Files with this extension (".png") are assets read by `loader`; they are shared and loaded once
    // like JSON assets. X.json wins over X.png when both exist.
    static void RegisterFileLoader(std::string_view extension, FileLoader loader);
    // Makes a built-in asset; it should give the same object every time.
    using BuiltinMaker = std::shared_ptr<Asset> (*)();
    // A built-in asset named by `path` ("builtin:Cube"): made on first use and kept for the whole run
    // (Clear and a new content root do not forget it). Files refer to it by that path.
    static void RegisterBuiltin(std::string_view path, BuiltinMaker make);
    // The built-in asset with that path; null when none is registered.
    static std::shared_ptr<Asset> Builtin(std::string_view path);

    // Assets read from their files since the process began (a cached one is not read again): what a
    // stretch of play must not add to.
    static std::uint64_t filesLoaded() { return filesLoaded_; }

private:
    static inline std::uint64_t filesLoaded_ = 0;
    static void ReportError(const std::string& error);
};

}  // namespace tf
