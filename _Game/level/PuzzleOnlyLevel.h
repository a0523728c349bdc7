// PuzzleOnlyLevel: plays a level that has no fight yet. At the start menu's tap it shows the progression
// bar and the level's puzzle; every completed picture is recorded as seen and the next one is dealt a
// puzzle level higher 1 s later, and after `picturesToWin` pictures the level is won. On the first
// level it walks the tutorial's hints: the first at the start, the second at the first join, and the
// tutorial goes at the first completed picture. A level with a combat manager does not carry one.
//   {"$type": "PuzzleOnlyLevel", "level": {"$id": 1}, "picturesToWin": 2}
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace Game {

class BasicSceneLevel;

class PuzzleOnlyLevel final : public tf::Behaviour {
public:
    static constexpr float NEXT_PICTURE_DELAY = 1.f;

    tf::Ref<BasicSceneLevel> level;
    int picturesToWin = 2;

    template <class V> void Fields(V& v) { v("level", level); v("picturesToWin", picturesToWin); }
    TF_VISIT_FIELDS

    int PicturesDone() const { return _pictures; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnStart();
    void OnConnection();
    void OnCompleted();
    void Deal(int index);

    int _pictures = 0;
    bool _joined = false;
    bool _subscribed = false;
};

}  // namespace Game
