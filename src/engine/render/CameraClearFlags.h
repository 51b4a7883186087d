#pragma once

namespace engine {

// What a camera clears its viewport to before drawing, in the conventional numbering of component
// engines. Skybox has no sky here and clears to the background colour like SolidColor; Depth and
// Nothing leave the colour as it is.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

}  // namespace engine
