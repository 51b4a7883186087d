#pragma once

namespace rv {

// The villa scene's open mode: which window the room scene shows first when it comes up.
class RoomSceneManager {
public:
    enum class EOpenMode { None = 0, Normal = 1, Money = 2, Visitor = 3 };

    // Set before the villa scene loads; survives scene loads.
    static EOpenMode CurrentOpenMode;
};

}  // namespace rv
