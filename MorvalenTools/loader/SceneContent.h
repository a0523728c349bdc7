// SceneContent: the root component of a loaded scene; the loader finds the first active one in the
// scene's roots (or below them) and hands it over as the scene's content.
#pragma once

#include "MorvalenTools/loader/Content.h"

namespace MorvalenTools::LoaderManager {

class SceneContent : public Content {};

}  // namespace MorvalenTools::LoaderManager
