// TestAdBanner: the simulated network's banner (Prefabs/Ads/TestBanner), a strip along the bottom of
// the screen as high as the banner background size the SDK was given, in screen pixels. The strip
// ("BannerBackground") stands from the moment the banner is asked for; the test ad in it shows once
// its load has filled, and stays empty when it never does.
//   {"$type": "TestAdBanner", "_strip": {"$id": 3}, "_content": {"$id": 4}}
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace MorvalenTools::Sdk {

class TestAdBanner final : public tf::Behaviour {
public:
    tf::Ref<tf::RectTransform> _strip;
    tf::Ref<tf::GameObject> _content;

    template <class V> void Fields(V& v) { v("_strip", _strip); v("_content", _content); }
    TF_VISIT_FIELDS

    bool Filled() const { return filled_; }
    // The strip's height in screen pixels.
    float HeightInPixels() const;

    void Start() override;
    void LateUpdate() override;

private:
    bool filled_ = false;
};

}  // namespace MorvalenTools::Sdk
