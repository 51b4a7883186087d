#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PixelPass;

// The pixel passes that materials can name as their shader. The engine's own are there from the
// start ("Screen/Gray", "Hidden/Occupied", "Hidden/Outline", "Unlit/RotateUV", "Unlit/ScrollUV",
// "Sprites/ClipRect", "Screen/Liquid", "Hidden/Circle"); programs add theirs before loading materials.
class PixelPassRegistry {
public:
    /// The registry of the process.
    static PixelPassRegistry& Instance();

    /// Registers `pass` under `name`, replacing a pass of that name.
    void Add(std::string name, std::shared_ptr<const PixelPass> pass);
    /// The pass of that name, or null.
    std::shared_ptr<const PixelPass> Find(std::string_view name) const;

private:
    PixelPassRegistry();
    std::vector<std::pair<std::string, std::shared_ptr<const PixelPass>>> passes_;
};

}  // namespace engine
