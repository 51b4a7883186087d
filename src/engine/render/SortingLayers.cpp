/*
 * Turns sorting layers into order values relative to "Default". Set fixes the list and the index
 * of "Default" together, and ValueOf subtracts that index from a name's position.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Logger.h"

namespace engine {

SortingLayers::SortingLayers() {
    Set({"Default"});
}

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    names_ = std::move(names);
    defaultIndex_ = static_cast<int>(std::find(names_.begin(), names_.end(), "Default") - names_.begin());
    // A new list may change which names are unknown, so each may be warned about again.
    reported_.clear();
}

int SortingLayers::ValueOf(const SortingLayer& layer) {
    if (layer.name.empty()) return layer.value;
    auto it = std::find(names_.begin(), names_.end(), layer.name);
    // With Background, Default, Foreground the values are -1, 0 and 1.
    if (it != names_.end()) return static_cast<int>(it - names_.begin()) - defaultIndex_;
    if (reported_.insert(layer.name).second) {
        Logger::Instance().Write(LogType::Warning,
                                 "unknown sorting layer '" + layer.name + "', drawn as Default");
    }
    return 0;
}

}  // namespace engine
