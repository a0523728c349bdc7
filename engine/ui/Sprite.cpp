/*
 * Converts pixel regions into texture coordinates by dividing by the texture's size, and answers
 * with the full 0 to 1 square when the texture is missing or a sheet index is out of range.
 */
#include "engine/ui/Sprite.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Sprite, "Sprite");
TF_REGISTER_TYPE(SpriteSheet, "SpriteSheet");

Rect Sprite::pixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    const Texture2D* t = texture.get();
    return t ? Rect(0, 0, float(t->width()), float(t->height())) : Rect();
}

Rect Sprite::uvRect() const {
    const Texture2D* t = texture.get();
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    Rect r = pixelRect();
    const float w = float(t->width()), h = float(t->height());
    // A region at x 160 and 160 wide in a texture 640 wide becomes 0.25 and 0.25.
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

int SpriteSheet::IndexOf(std::string_view name) const {
    // The match is exact, and the first of two equal names wins.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == name) return static_cast<int>(i);
    return -1;
}

Rect SpriteSheet::uvRect(int index) const {
    const Texture2D* t = texture.get();
    if (!t || index < 0 || index >= static_cast<int>(sprites.size())) return {0, 0, 1, 1};
    const Rect& r = sprites[static_cast<std::size_t>(index)].rect;
    const float w = float(t->width()), h = float(t->height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace tf
