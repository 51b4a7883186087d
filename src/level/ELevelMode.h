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
    // Dragging things out of the way (GModeDragAway): a tip of its own beside Drag's "to where they belong".
    DragAway = 14,
    // Acting at the right moment (GModeTimeShot, GModeClickStopController): a tip of its own beside
    // SlingShot's pull and release.
    Timing = 15,
};

// The highest label; every label from 1 to it has its tip text (3000 + label) and icon.
inline constexpr ELevelMode kLastLevelMode = ELevelMode::Timing;

}  // namespace rv
