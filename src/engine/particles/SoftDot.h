#pragma once

#include <memory>

namespace engine {

class Texture2D;

// The picture particles are drawn with when none is given: a white dot whose alpha falls smoothly
// from opaque at the centre to clear at the rim.
class SoftDot {
public:
    static constexpr int kDefaultSize = 32;
    static std::shared_ptr<Texture2D> Make(int size = kDefaultSize);
};

}  // namespace engine
