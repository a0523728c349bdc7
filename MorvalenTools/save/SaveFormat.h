// The two file formats of the toolkit's saves; every save of the game is Json.
#pragma once

namespace MorvalenTools::Core::Save {

enum class SaveFormat { Json = 0, Binary = 1 };

}  // namespace MorvalenTools::Core::Save
