// BasicSceneLevel: the root of every level scene, found by the loader as the level's content. It holds
// the level's puzzle controller and the level's puzzle settings, and while it lives it stacks the
// puzzle's overlay camera on the main camera (the start scene's), so the puzzle draws over the level.
//   auto* level = dynamic_cast<Game::BasicSceneLevel*>(LoaderManager::Instance()->ActiveContent());
//   level->TilePuzzle()->Setup(data->Width(), data->Height(), data->StartLevel(), weapon);
#pragma once

#include "MorvalenTools/loader/SceneContent.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/assets/AssetRef.h"
#include "engine/render/Camera.h"

namespace Game {

class BasicSceneLevel : public MorvalenTools::LoaderManager::SceneContent {
public:
    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> tilePuzzle;
    tf::AssetRef<Game::Scripts::TilePuzzle::TilePuzzleData> tilePuzzleData;

    template <class V> void Fields(V& v) { v("tilePuzzle", tilePuzzle); v("tilePuzzleData", tilePuzzleData); }
    TF_VISIT_FIELDS

    Game::Scripts::TilePuzzle::TilePuzzle* TilePuzzle() const { return tilePuzzle.get(); }
    Game::Scripts::TilePuzzle::TilePuzzleData* TilePuzzleData() const { return tilePuzzleData.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    tf::Ref<tf::Camera> _stackedOn;
};

}  // namespace Game
