/*
 * Produces the triangles for sprite and raw texture elements. Image's Populate resolves the
 * sprite, selects the texture run, fits the rectangle to the sprite's aspect if asked, and then
 * emits a nine-part grid, a cropped quad, a radial fan or one stretched quad. Partial fills cut
 * positions and uvs alike, so they reveal the picture instead of squeezing it. RadialPolygon
 * supplies the fan's outline from rays cast to the rectangle's edge, and MapUv textures it. A
 * named asset that cannot be resolved yields no triangles.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(Image, "Image");
TF_REGISTER_TYPE(RawImage, "RawImage");

namespace {

// A rectangle without width or height maps to the start of uv on that axis instead of dividing by
// zero.
Vector2 MapUv(const Rect& r, const Rect& uv, const Vector2& p) {
    float u = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where a ray from c (inside or on the edge of r) leaves r.
Vector2 RayToEdge(const Rect& r, const Vector2& c, float angle) {
    // The nearest edge in the ray's direction wins. Components under 1e-6 count as parallel to an
    // edge: cos(PI / 2) in float is about -4e-8, and without the threshold a ray running up the
    // left edge would stop at once with t = 0.
    Vector2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * std::max(t, 0.f);
}

void ReportMissing(bool& reported, const char* type, const Component& c, const char* field, const std::string& path) {
    // Populate comes back here on later rebuilds; the flag, kept per component, holds this to one
    // log line.
    if (reported) return;
    reported = true;
    Log::Errorf("[UI] {} on \"{}\": {} \"{}\" is missing; nothing is drawn", type,
                c.gameObject() ? c.gameObject()->name() : std::string(), field, path);
}

}  // namespace

void Image::SetFillAmount(float f) {
    // Clamping before the comparison means that setting 1.5 on a full image causes no rebuild.
    f = std::clamp(f, 0.f, 1.f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}

void Image::RadialPolygon(const Rect& r, FillMethod method, int origin, bool clockwise, float amount,
                          std::vector<Vector2>& out) {
    // Angles run counter-clockwise from +x. out[0] is the fan's centre; the rest follows the edge
    // in sweep order. Radial360 from origin 0, clockwise, amount 0.5 on a square starts at -PI/2,
    // passes the bottom-left corner after PI/4 and the top-left after 3 PI/4, and ends at the top:
    // five points around the left half. An amount of 0 leaves out empty.
    out.clear();
    constexpr float PI = Mathf::PI;
    amount = std::clamp(amount, 0.f, 1.f);
    Vector2 c = r.center();
    float start = 0, range = 2 * PI;
    const float dir = clockwise ? -1.f : 1.f;
    if (method == FillMethod::Radial360) {
        static const float kStart[4] = {-PI / 2, 0, PI / 2, PI};  // Bottom, Right, Top, Left
        start = kStart[std::clamp(origin, 0, 3)];
    } else if (method == FillMethod::Radial180) {
        range = PI;
        // Bottom, Left, Top, Right: the centre of that edge, sweeping over the inside.
        static const float kInward[4] = {PI / 2, 0, -PI / 2, PI};
        // Origin numbers depend on the method: 1 is Right for Radial360 but Left here.
        const int o = std::clamp(origin, 0, 3);
        const Vector2 centres[4] = {{c.x, r.yMin()}, {r.xMin(), c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
        c = centres[o];
        // The half turn is centred on the inward direction. From the bottom edge,
        // counter-clockwise starts at PI/2 - PI/2 = 0, pointing right, and clockwise at PI,
        // pointing left.
        start = kInward[o] - dir * PI / 2;
    } else {
        range = PI / 2;
        // BottomLeft, TopLeft, TopRight, BottomRight.
        static const float kInward[4] = {PI / 4, -PI / 4, -3 * PI / 4, 3 * PI / 4};
        const int o = std::clamp(origin, 0, 3);
        const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        c = corners[o];
        start = kInward[o] - dir * PI / 4;
    }
    if (amount <= 0) return;
    const float sweep = amount * range;
    out.push_back(c);
    out.push_back(RayToEdge(r, c, start));
    // Corners passed on the way keep the outline on the rectangle's edge.
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    float cornerSteps[4];
    int n = 0;
    for (const auto& k : corners) {
        Vector2 d = k - c;
        // The centre of a Radial90 fill is itself a corner, and has no direction from c.
        if (glm::dot(d, d) < 1e-8f) continue;
        float a = std::atan2(d.y, d.x);
        // The added 4 PI keeps fmod's argument positive, as a and start differ by at most 2.5 PI;
        // a negative argument would give a negative remainder.
        float step = std::fmod((a - start) * dir + 4 * PI, 2 * PI);  // how far along the sweep
        // Corners at either end of the sweep are dropped, since the start and end points already
        // stand there.
        if (step > 1e-5f && step < sweep - 1e-5f) cornerSteps[n++] = step;
    }
    for (int i = 1; i < n; ++i)  // at most four: an insertion sort
        for (int j = i; j > 0 && cornerSteps[j - 1] > cornerSteps[j]; --j) std::swap(cornerSteps[j - 1], cornerSteps[j]);
    for (int i = 0; i < n; ++i) out.push_back(RayToEdge(r, c, start + dir * cornerSteps[i]));
    out.push_back(RayToEdge(r, c, start + dir * sweep));
}

void Image::Populate(UiMesh& mesh, const Rect& rectIn) {
    std::shared_ptr<Texture> tex;
    Rect uv{0, 0, 1, 1};
    Vector4 border(0);
    float ppu = 100;
    Vector2 spriteSize(0);
    // With no sprite set, tex stays null, which the mesh draws as white, so the result is a plain
    // coloured shape.
    if (!sprite_.path().empty() || sprite_.shared()) {
        Sprite* s = sprite_.get();
        if (!s || !s->texture.get()) {
            ReportMissing(reported_, "Image", *this, "sprite", s ? s->texture.path() : sprite_.path());
            return;
        }
        tex = s->texture.asset();
        uv = s->uvRect();
        border = s->border;
        ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
        spriteSize = s->pixelRect().size();
    }
    mesh.UseTexture(tex);
    const std::uint32_t col = PackColor(drawColor());
    Rect rect = rectIn;
    // A 64 x 64 sprite in a 200 x 100 rectangle has aspect 1 against 2, so the width becomes 100
    // and x moves by 50 to centre it.
    if (preserveAspect_ && spriteSize.x > 0 && spriteSize.y > 0 && type_ != ImageType::Sliced) {
        const float aspect = spriteSize.x / spriteSize.y;
        if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    if (rect.width <= 0 || rect.height <= 0) return;

    if ((type_ == ImageType::Sliced || type_ == ImageType::Tiled) && border != Vector4(0) && spriteSize.x > 0) {
        // Border in canvas units; shrunk together when the rectangle is smaller than both borders.
        const float unit = 100.f / ppu * pixelsPerUnitMultiplier_;
        // border holds left, bottom, right and top in sprite pixels. At 200 pixels per unit and a
        // multiplier of 1, unit is 0.5, so a 20 pixel border takes 10 canvas units.
        float l = border.x * unit, b = border.y * unit, rgt = border.z * unit, t = border.w * unit;
        // One factor for both sides keeps their ratio: 30 and 10 in a width of 20 become 15 and 5,
        // and the middle column has no width left.
        if (l + rgt > rect.width) {
            float k = rect.width / (l + rgt);
            l *= k;
            rgt *= k;
        }
        if (b + t > rect.height) {
            float k = rect.height / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - rgt, rect.xMax()};
        const float ys[4] = {rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
        // The uvs use the unshrunk border, so a squeezed corner still shows its whole picture.
        // Scaling by uv.width allows for a sprite that covers part of its texture: 16 of 64 pixels
        // is a quarter of uv.width.
        const float us[4] = {uv.xMin(), uv.xMin() + border.x / spriteSize.x * uv.width,
                             uv.xMax() - border.z / spriteSize.x * uv.width, uv.xMax()};
        const float vs[4] = {uv.yMin(), uv.yMin() + border.y / spriteSize.y * uv.height,
                             uv.yMax() - border.w / spriteSize.y * uv.height, uv.yMax()};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                if (x == 1 && y == 1 && !fillCenter_) continue;
                if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
                mesh.AddRect({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                             {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, col);
            }
        return;
    }
    if (type_ == ImageType::Filled) {
        if (fillAmount_ <= 0) return;
        if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
            Rect r = rect, u = uv;
            const bool horizontal = fillMethod_ == FillMethod::Horizontal;
            // Origins other than 1 fill from the left or the bottom. At width 200 and amount 0.25,
            // origin 1 gives the last 50 units and the last quarter of the uvs.
            const bool fromEnd = fillOrigin_ == 1;
            if (horizontal) {
                float w = rect.width * fillAmount_, uw = uv.width * fillAmount_;
                if (fromEnd) {
                    r.x = rect.xMax() - w;
                    u.x = uv.xMax() - uw;
                }
                r.width = w;
                u.width = uw;
            } else {
                float h = rect.height * fillAmount_, uh = uv.height * fillAmount_;
                if (fromEnd) {
                    r.y = rect.yMax() - h;
                    u.y = uv.yMax() - uh;
                }
                r.height = h;
                u.height = uh;
            }
            mesh.AddRect(r, u, col);
            return;
        }
        // Kept between calls to reuse its storage; RadialPolygon clears it first.
        static thread_local std::vector<Vector2> poly;
        RadialPolygon(rect, fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, poly);
        if (poly.size() < 3) return;
        const std::uint32_t centre = mesh.AddVertex({poly[0], MapUv(rect, uv, poly[0]), col, Vector4(0)});
        std::uint32_t prev = mesh.AddVertex({poly[1], MapUv(rect, uv, poly[1]), col, Vector4(0)});
        // Five points give three triangles. Their winding follows the sweep, so a
        // counter-clockwise fill winds opposite to AddRect's quads.
        for (std::size_t i = 2; i < poly.size(); ++i) {
            std::uint32_t cur = mesh.AddVertex({poly[i], MapUv(rect, uv, poly[i]), col, Vector4(0)});
            mesh.AddTriangle(centre, prev, cur);
            prev = cur;
        }
        return;
    }
    mesh.AddRect(rect, uv, col);
}

void RawImage::Populate(UiMesh& mesh, const Rect& rect) {
    std::shared_ptr<Texture> tex = texture_.asset();
    // With no path set, a null texture draws as a plain coloured rectangle; a named texture that
    // is missing draws nothing.
    if (!tex) {
        if (!texture_.path().empty()) ReportMissing(reported_, "RawImage", *this, "texture", texture_.path());
        if (!texture_.path().empty()) return;
    }
    mesh.UseTexture(tex);
    mesh.AddRect(rect, uvRect_, PackColor(drawColor()));
}

}  // namespace tf
