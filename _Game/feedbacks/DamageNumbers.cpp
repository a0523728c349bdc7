#include "_Game/feedbacks/DamageNumbers.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"
#include "engine/core/Accessibility.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

namespace Game {

using MorvalenTools::Menus::Feedbacks::UiFeedback;
using MorvalenTools::Menus::Feedbacks::UiFeedbackObject;

namespace {
// Space left between two numbers, as a share of the smaller one's height.
constexpr float kGap = 0.08f;
// The level's title and progress bar below the top of the safe area, as a share of the screen's height:
// a number rising from a fighter thrown high stops under them.
constexpr float kHudBand = 0.12f;

tf::Rect Centered(const tf::Vector2& centre, const tf::Vector2& size) {
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

bool Free(const tf::Rect& r, const std::vector<tf::Rect>& placed) {
    return std::none_of(placed.begin(), placed.end(), [&](const tf::Rect& p) { return p.Overlaps(r); });
}
}  // namespace

tf::Rect DamageNumbers::Area(UiFeedbackObject& number) {
    tf::RectTransform* rt = number.rectTransform();
    tf::Text* text = number.text();
    if (!rt || !text) return {};
    // Larger text may draw the number up to textScale times its size.
    const tf::Vector2 size = text->preferredSize() * std::max(1.f, tf::Accessibility::textScale) *
                             tf::Vector2(rt->transform()->localScale());
    const tf::Vector2 pivot = rt->pivot();
    const tf::Vector2 at = rt->anchoredPosition();
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

void DamageNumbers::Track(UiFeedbackObject* number, bool mega) {
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer || !number) return;
    DamageNumbers* spacer = layer->gameObject()->GetComponent<DamageNumbers>();
    if (!spacer) spacer = layer->gameObject()->AddComponent<DamageNumbers>();
    spacer->Add(number, mega);
}

void DamageNumbers::Add(UiFeedbackObject* number, bool mega) {
    // A pooled number shown again is a new number.
    std::erase_if(_numbers, [&](const Entry& e) { return e.number.get() == number; });
    _numbers.push_back({number, mega});
    if (!mega)
        for (Entry& e : _numbers)
            if (e.mega && e.number) e.number->transform()->SetAsLastSibling();  // the mega number stays on top
    Separate();  // apart from the frame it appears in
}

void DamageNumbers::LateUpdate() { Separate(); }

void DamageNumbers::Separate() {
    std::erase_if(_numbers, [](const Entry& e) { return !e.number || !e.number->IsPlaying(); });
    if (_numbers.empty()) return;
    const UiFeedback* layer = UiFeedback::Instance();
    const tf::Vector2 layerSize = layer ? layer->rectVector() : tf::Vector2(0);
    const float width = layerSize.x;
    float ceiling = std::numeric_limits<float>::max();
    if (layerSize.y > 0 && tf::Screen::height() > 0) {
        const tf::Rect safe = tf::Screen::safeArea();
        ceiling = layerSize.y * ((safe.y + safe.height) / static_cast<float>(tf::Screen::height()) - kHudBand);
    }
    for (Entry& e : _numbers) {
        const tf::Rect area = Area(*e.number);
        if (tf::RectTransform* rt = e.number->rectTransform(); rt && area.yMax() > ceiling) {
            const tf::Vector2 down(0, ceiling - area.yMax());
            e.number->offset += down;
            rt->SetAnchoredPosition(rt->anchoredPosition() + down);
        }
    }
    if (_numbers.size() < 2) return;
    // The mega number first, then the others by age: a new number gives way to those already shown.
    std::vector<Entry*>& order = _order;
    order.clear();
    for (Entry& e : _numbers)
        if (e.mega) order.push_back(&e);
    for (Entry& e : _numbers)
        if (!e.mega) order.push_back(&e);
    std::vector<tf::Rect>& placed = _placed;
    placed.clear();
    for (Entry* e : order) {
        UiFeedbackObject& n = *e->number;
        tf::RectTransform* rt = n.rectTransform();
        const tf::Rect area = Area(n);
        if (!rt || area.width <= 0 || Free(area, placed)) {
            placed.push_back(area);
            continue;
        }
        const tf::Vector2 size = area.size();
        const tf::Vector2 from = area.center();
        // Spots touching each number already placed (beside, above, below), nearest first; a spot must
        // stay on the screen's width.
        tf::Vector2 best = from;
        float bestDistance = std::numeric_limits<float>::max();
        for (const tf::Rect& p : placed) {
            const float gap = kGap * std::min(size.y, p.height);
            const tf::Vector2 spots[] = {{from.x, p.yMax() + gap + size.y / 2},
                                         {from.x, p.yMin() - gap - size.y / 2},
                                         {p.xMin() - gap - size.x / 2, from.y},
                                         {p.xMax() + gap + size.x / 2, from.y}};
            for (const tf::Vector2& s : spots) {
                const tf::Rect r = Centered(s, size);
                if (width > 0 && (r.xMin() < 0 || r.xMax() > width)) continue;
                const tf::Vector2 d = s - from;
                const float distance = glm::dot(d, d);
                if (distance < bestDistance && Free(r, placed)) {
                    best = s;
                    bestDistance = distance;
                }
            }
        }
        if (bestDistance == std::numeric_limits<float>::max()) {
            // Nowhere beside: above every number placed.
            float top = from.y;
            for (const tf::Rect& p : placed) top = std::max(top, p.yMax() + kGap * size.y + size.y / 2);
            best = {from.x, top};
        }
        const tf::Vector2 move = best - from;
        n.offset += move;
        rt->SetAnchoredPosition(rt->anchoredPosition() + move);
        placed.push_back(Centered(best, size));
    }
}

}  // namespace Game
