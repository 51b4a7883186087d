#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// What the application's start needs to bring up drawing: the window (or, headless, none), the
// render module with its screenshot schedule, and the window's input.
class RenderSetup {
public:
    struct Options {
        bool headless = true;
        std::string title = "Game";
        std::string size;                      // "WxH" window size; empty for the default
        std::vector<std::string> screenshots;  // "T:FILE" each
    };

    // Reads "WxH" (each from 1 to 16384); false with one line in `error`.
    static bool ParseSize(std::string_view text, int& width, int& height, std::string& error);
    // Checks the size and screenshot options without opening anything; false with one line.
    static bool Validate(const Options& options, std::string& error);

    // Checks the options, opens the window unless headless, and adds to the engine the render module
    // and, with a window, its input source; sets the screen facts (size, dpi, safe area). False with
    // one line in `error` (a bad option, or no display) and the engine untouched.
    static bool Install(Engine& engine, const Options& options, std::string& error);
};

}  // namespace engine
