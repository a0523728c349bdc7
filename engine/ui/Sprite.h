// Sprite: a region of a texture with a 9-slice border, as UI images draw it. A sprite file names its
// picture and the region in pixels (origin bottom left; an empty rect is the whole picture):
//   {"$type": "Sprite", "texture": "Art/UI/UiAtlas", "rect": {"x": 0, "y": 0, "width": 160, "height": 160},
//    "border": [48, 56, 48, 48], "pixelsPerUnit": 200}
// border is left, bottom, right, top in pixels. pixelsPerUnit relates picture pixels to canvas units
// (with the canvas's reference of 100, a sprite drawn at 2x says 200).
// SpriteSheet: named regions of one picture for the <sprite> tag of texts:
//   {"$type": "SpriteSheet", "texture": "Art/UI/Icons", "sprites": [{"name": "coin", "rect": {...}}]}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Sprite final : public Asset {
public:
    AssetRef<Texture2D> texture;
    Rect rect;
    Vector4 border{0};
    float pixelsPerUnit = 100;

    // The region in pixels (the whole texture when rect is empty) and in texture coordinates.
    Rect pixelRect() const;
    Rect uvRect() const;

    template <class V> void Fields(V& v) {
        v("texture", texture); v("rect", rect); v("border", border); v("pixelsPerUnit", pixelsPerUnit);
    }
    TF_VISIT_FIELDS
};

struct SpriteSheetEntry {
    std::string name;
    Rect rect;
    template <class V> void Fields(V& v) { v("name", name); v("rect", rect); }
};

class SpriteSheet final : public Asset {
public:
    AssetRef<Texture2D> texture;
    std::vector<SpriteSheetEntry> sprites;

    // The index of a sprite by name, or -1.
    int IndexOf(std::string_view name) const;
    Rect uvRect(int index) const;

    template <class V> void Fields(V& v) { v("texture", texture); v("sprites", sprites); }
    TF_VISIT_FIELDS
};

}  // namespace tf
