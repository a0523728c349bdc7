// LevelWarmUp: what a level will show later, read while its loading screen (or the title card) still
// covers it: the menus' templates and the pictures they name (the victory and defeat screens, the reward
// bursts), the fight's damage and reward texts, the tutorial hand and the test banner. A frame of the
// level then reads no file for them (the weapons are read when dealt: a browser may fetch them later).
//   Game::LevelWarmUp::Run();   // by the level root, on its first frame
#pragma once

namespace Game {

class LevelWarmUp {
public:
    static void Run();
};

}  // namespace Game
