/*
 * Keeps one process-wide list of named pixel passes, filled with the built-in ones when Instance
 * is first called. Add and Find walk the list and compare names exactly, and Add overwrites a
 * match, so a name has at most one entry.
 */
#include "engine/render/PixelPassRegistry.h"

#include "engine/render/PixelPass.h"
#include "engine/render/passes/CirclePass.h"
#include "engine/render/passes/ClipRectPass.h"
#include "engine/render/passes/GrayPass.h"
#include "engine/render/passes/LiquidPass.h"
#include "engine/render/passes/OccupiedPass.h"
#include "engine/render/passes/OutlinePass.h"
#include "engine/render/passes/RotateUVPass.h"
#include "engine/render/passes/ScrollUVPass.h"

namespace engine {

PixelPassRegistry& PixelPassRegistry::Instance() {
    // Built on the first call, so code that runs during static initialisation already finds the
    // built-in passes in place.
    static PixelPassRegistry registry;
    return registry;
}

PixelPassRegistry::PixelPassRegistry() {
    Add("Screen/Gray", std::make_shared<GrayPass>());
    Add("Hidden/Occupied", std::make_shared<OccupiedPass>());
    Add("Hidden/Outline", std::make_shared<OutlinePass>());
    Add("Unlit/RotateUV", std::make_shared<RotateUVPass>());
    Add("Unlit/ScrollUV", std::make_shared<ScrollUVPass>());
    Add("Sprites/ClipRect", std::make_shared<ClipRectPass>());
    Add("Screen/Liquid", std::make_shared<LiquidPass>());
    Add("Hidden/Circle", std::make_shared<CirclePass>());
}

void PixelPassRegistry::Add(std::string name, std::shared_ptr<const PixelPass> pass) {
    for (auto& [key, p] : passes_) {
        if (key == name) {
            // Only the registry lets go of the old pass here; whoever fetched it through Find
            // shares ownership and keeps it alive.
            p = std::move(pass);
            return;
        }
    }
    passes_.emplace_back(std::move(name), std::move(pass));
}

std::shared_ptr<const PixelPass> PixelPassRegistry::Find(std::string_view name) const {
    for (const auto& [key, p] : passes_) {
        if (key == name) return p;
    }
    return nullptr;
}

}  // namespace engine
