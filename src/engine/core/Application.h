#pragma once

#include <string>

#include "engine/core/LogType.h"
#include "engine/core/Signal.h"

namespace engine {

// Facts and controls of the running application.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isFocused();
    static void Quit();
    static std::string version();
    // The player's data folder.
    static std::string persistentDataPath();
    // Every log message: message, stack text, type.
    static Signal<const std::string&, const std::string&, LogType>& logMessageReceived();
};

}  // namespace engine
