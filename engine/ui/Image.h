// Image: draws a sprite (or plain colour without one) in its rectangle.
//   Simple   - the sprite stretched over the rectangle (preserveAspect fits it inside instead);
//   Sliced   - 9-slice: the sprite's border keeps its size, the middle stretches (rounded buttons);
//   Filled   - a part of the sprite by fillAmount: Horizontal (origin Left/Right), Vertical
//              (Bottom/Top), Radial90 (from a corner), Radial180 (from an edge), Radial360 (around the
//              centre, starting at Bottom/Right/Top/Left), clockwise or not.
// A sprite path that names no sprite logs an error and draws nothing.
// In scene files: {"$type": "Image", "sprite": "Art/UI/ButtonPrimary", "type": 1, "color": [1, 1, 1, 1]}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace tf {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Graphic {
public:
    Sprite* sprite() const { return sprite_.get(); }
    std::shared_ptr<Sprite> spriteAsset() const { return sprite_.asset(); }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = AssetRef<Sprite>(std::move(s)); SetVerticesDirty(); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; SetVerticesDirty(); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; SetVerticesDirty(); }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; SetVerticesDirty(); }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; SetVerticesDirty(); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; SetVerticesDirty(); }
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m; SetVerticesDirty(); }

    template <class V> void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite_); v("type", type_); v("preserveAspect", preserveAspect_); v("fillCenter", fillCenter_);
        v("fillMethod", fillMethod_); v("fillOrigin", fillOrigin_); v("fillClockwise", fillClockwise_);
        v("fillAmount", fillAmount_); v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
    }
    void Visit(FieldVisitor& visitor) override {
        Fields(visitor);
        SetVerticesDirty();
    }

    // The polygon of a radial fill inside `r` (a fan around its first point), for tests and drawing.
    static void RadialPolygon(const Rect& r, FillMethod method, int origin, bool clockwise, float amount,
                              std::vector<Vector2>& out);

protected:
    void Populate(UiMesh& mesh, const Rect& rect) override;

private:
    AssetRef<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    float pixelsPerUnitMultiplier_ = 1;
    bool reported_ = false;
};

// RawImage: draws a texture (any picture, a render texture) with a uv rectangle.
// In scene files: {"$type": "RawImage", "texture": "Art/Weapons/Axe1", "uvRect": {"x": 0, "y": 0, "width": 1, "height": 1}}
class RawImage final : public Graphic {
public:
    Texture* texture() const { return texture_.get(); }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = AssetRef<Texture>(std::move(t)); SetVerticesDirty(); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r) { uvRect_ = r; SetVerticesDirty(); }

    template <class V> void Fields(V& v) { Graphic::Fields(v); v("texture", texture_); v("uvRect", uvRect_); }
    void Visit(FieldVisitor& visitor) override {
        Fields(visitor);
        SetVerticesDirty();
    }

protected:
    void Populate(UiMesh& mesh, const Rect& rect) override;

private:
    AssetRef<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
    bool reported_ = false;
};

}  // namespace tf
