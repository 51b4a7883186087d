/*
 * Keeps one table of layer names for the whole program and translates between names, layer numbers
 * and bit masks. An empty entry means the layer has no name. SetLayerName keeps names unique and
 * the built-in ones fixed, so a name lookup has at most one answer.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Logger.h"

namespace engine {

namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltInNames() {
    Names n;
    n[LayerMask::kDefault] = "Default";
    n[LayerMask::kTransparentFX] = "TransparentFX";
    n[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
    n[LayerMask::kWater] = "Water";
    n[LayerMask::kUI] = "UI";
    return n;
}

// The program's layer names: project configuration, set once at start-up.
Names& LayerNames() {
    // Built on first use, so lookups work even from the initializers of other static objects.
    static Names names = BuiltInNames();
    return names;
}

}  // namespace

bool LayerMask::IsBuiltIn(int layer) {
    return layer == kDefault || layer == kTransparentFX || layer == kIgnoreRaycast || layer == kWater ||
           layer == kUI;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them, such as layer 3. SetLayerName relies on it too: clearing a name never counts as a
    // duplicate.
    if (name.empty()) return -1;
    const Names& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // The shift is unsigned so that layer 31 is well defined. "Default" and "Water" give 1 |
        // 16 = 17.
        if (layer >= 0) bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Logger::Instance().Write(LogType::Error, "layer " + std::to_string(layer) + " is out of range 0..31");
        return false;
    }
    if (IsBuiltIn(layer)) {
        Logger::Instance().Write(LogType::Error, "layer " + std::to_string(layer) +
                                                     " is built in and keeps its name '" +
                                                     LayerToName(layer) + "'");
        return false;
    }
    int other = NameToLayer(name);
    // A layer may be given the name it already has; only a match on a different layer is refused.
    if (other >= 0 && other != layer) {
        Logger::Instance().Write(LogType::Error, "layer name '" + std::string(name) + "' is already layer " +
                                                     std::to_string(other));
        return false;
    }
    LayerNames()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() {
    LayerNames() = BuiltInNames();
}

}  // namespace engine
