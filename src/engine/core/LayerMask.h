#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as bits, and the names of the 32 layers. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the others are named by the project at start-up
// (the physics settings name them) and are shared by the whole program, like the type registry.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;
    // Every layer but "Ignore Raycast": what raycasts use when no mask is given.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}    // NOLINT: a mask is its bits, as in the 2D engine idiom
    constexpr operator int() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(static_cast<int>(1u << layer)) : LayerMask();
    }

    // The layer of a name; -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty when it has none or is out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has are left out.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names a project layer (3, 6, 7 and 8..31); an empty name clears it. False, with an error logged, for
    // a built-in layer, a layer out of range or a name another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in names only.
    static void ResetLayerNames();
    static bool IsBuiltIn(int layer);
};

}  // namespace engine
