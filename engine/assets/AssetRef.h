// AssetRef<T>: a field that refers to an asset. In files it is the asset's path ("Data/Weapons/Axe1")
// or null; at run time it holds the loaded asset (or a runtime copy assigned to it).
//   AssetRef<WeaponData> weapon;   ...   v("weapon", weapon);   ...   weapon->damage
// AssetRef<T, false> is not loaded when the file holding it is read, only on first use: for a list of
// which one entry is used at a time (a level names every weapon it may deal).
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/FieldVisitor.h"

#include <memory>
#include <string>

namespace tf {

template <class T, bool kResolveOnLoad = true>
class AssetRef final : public AssetRefBase {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) { Set(std::move(asset)); }  // NOLINT: assigning an asset reads naturally
    explicit AssetRef(std::string path) { SetPath(std::move(path)); }
    AssetRef(const AssetRef& o) : AssetRefBase(o), asset_(o.asset_), tried_(o.tried_) {}
    AssetRef& operator=(const AssetRef& o) {
        path_ = o.path_;
        asset_ = o.asset_;
        tried_ = o.tried_;
        return *this;
    }

    // The asset; loads it on first use (a missing asset is reported once and gives null).
    T* get() const {
        if (!asset_ && !tried_ && !path_.empty()) {
            tried_ = true;
            asset_ = AssetDatabase::Load<T>(path_);
        }
        return asset_.get();
    }
    // The asset with shared ownership (loads it like get()).
    std::shared_ptr<T> asset() const {
        get();
        return asset_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Set(std::shared_ptr<T> asset) {
        path_ = asset ? asset->assetPath() : std::string();
        asset_ = std::move(asset);
        tried_ = true;
    }

    void SetPath(std::string path) override {
        path_ = std::move(path);
        asset_.reset();
        tried_ = false;
    }
    bool Resolve(std::string* error) override {
        tried_ = true;
        asset_.reset();
        if (path_.empty()) return true;
        std::string why;
        std::shared_ptr<Asset> loaded = AssetDatabase::TryLoad(path_, &why);
        if (loaded) {
            asset_ = std::dynamic_pointer_cast<T>(loaded);
            if (!asset_) why = AssetDatabase::WrongTypeMessage(*loaded, TypeNameOf<T>());
        }
        if (asset_) return true;
        if (error) *error = why;
        return false;
    }
    std::shared_ptr<Object> shared() const override { return asset_; }
    bool Assign(std::string path, std::shared_ptr<Object> asset) override {
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) return false;
        path_ = std::move(path);
        asset_ = std::move(typed);
        tried_ = true;
        return true;
    }
    std::string_view assetTypeName() const override { return TypeNameOf<T>(); }
    bool resolvesOnLoad() const override { return kResolveOnLoad; }

private:
    mutable std::shared_ptr<T> asset_;
    mutable bool tried_ = false;
};

}  // namespace tf
