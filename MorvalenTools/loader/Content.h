// Content: the root component of a loaded piece of content, linking back to the ContentData it was
// loaded from. SceneContent marks the root of a scene (a level's BasicSceneLevel derives from it),
// PrefabContent the root of an object template.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace MorvalenTools::LoaderManager {

class ContentData;

class Content : public tf::Behaviour {
public:
    ContentData* GetContentData() const;
    void SetContentData(ContentData* data);
    bool IsActivated() const { return _isActivated; }

    // Activates or deactivates the content's object and remembers it.
    virtual void SetActive(bool value);

private:
    // The runtime copy the loader keeps in its list; empty once the loader let go of it.
    tf::Ref<ContentData> _contentData;
    bool _isActivated = false;
};

}  // namespace MorvalenTools::LoaderManager
