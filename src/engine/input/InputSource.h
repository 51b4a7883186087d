#pragma once

namespace engine {

class Engine;

// Feeds raw input into the engine at the start of each frame (the platform window, a script).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Engine& engine) = 0;
};

}  // namespace engine
