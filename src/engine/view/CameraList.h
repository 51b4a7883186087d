#pragma once

#include <vector>

namespace engine {

class Camera;

// The enabled cameras of one engine, in the order they were enabled.
class CameraList {
public:
    std::vector<Camera*> enabled;
};

}  // namespace engine
