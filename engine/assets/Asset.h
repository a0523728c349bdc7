// Asset: an authored object loaded from a file under the content root (a settings asset, a weapon
// definition, a prefab). Its file is {"$type": "WeaponData", ...fields...}; the type registry makes the
// class and the field list reads the members. An asset is loaded once and shared by everything that
// refers to it; Instantiate(asset) makes a separate runtime copy.
//   class WeaponData : public tf::Asset { public: int damage = 1;
//       template <class V> void Fields(V& v) { v("damage", damage); }
//       TF_VISIT_FIELDS };
//   TF_REGISTER_TYPE(WeaponData, "WeaponData");   // in the .cpp
#pragma once

#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <string>
#include <string_view>

namespace tf {

class Asset : public Object {
public:
    Asset() = default;
    ~Asset() override = default;

    // The persisted fields; none by default.
    virtual void Visit(FieldVisitor& visitor);
    // Called once the fields hold their final values: after the file was read, or after a runtime copy
    // was made from its original.
    virtual void OnLoaded() {}
    // Reads the asset's file again into this same object, for content that arrived after a stand-in
    // was loaded (AssetDatabase::Arrived); false, with the reason, when the class cannot or the file
    // does not read. Nothing by default.
    virtual bool ReadAgain(const std::string& file, std::string& error);

    // The class's name in files, from the type registry; empty for unregistered classes.
    std::string_view TypeName() const;
    // Where the asset came from, below the content root and without extension ("Data/Weapons/Axe1");
    // empty for runtime copies.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class AssetDatabase;
    std::string assetPath_;
};

}  // namespace tf
