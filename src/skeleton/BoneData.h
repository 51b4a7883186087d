#pragma once

#include <string>

namespace skeleton {

// A bone of the setup pose: local to its parent (or to the skeleton's origin for a bone without one).
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, always below `index`; -1 for none
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

}  // namespace skeleton
