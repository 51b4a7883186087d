#pragma once

namespace engine {

// How a drawn pixel combines with the target (straight alpha unless said otherwise).
enum class BlendMode {
    Alpha = 0,          // src * a + dst * (1 - a)
    Additive = 1,       // dst + src * a
    Multiply = 2,       // dst * lerp(1, src, a)
    Opaque = 3,         // src replaces dst
    Premultiplied = 4,  // src + dst * (1 - a), for pictures whose colour is already multiplied by alpha
};

}  // namespace engine
