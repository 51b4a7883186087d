#pragma once

namespace rv {

// A level's main mechanic, as reported.
enum class ELevelMode {
    Drag = 1,
    Mask = 2,
    Recognize = 3,
    Erase = 4,
    LineLink = 5,
    PhysicsLine = 6,
    Dig = 7,
    MultiTouch = 8,
    DragRotate = 9,
    SlingShot = 10,
    LinkPoint = 11,
    BranchChoice = 12,
    SlotCode = 13,
};

}  // namespace rv
