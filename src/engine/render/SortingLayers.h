#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/render/SortingLayer.h"

namespace engine {

// The project's sorting layers in drawing order. A layer's order value is its position relative to
// "Default" (layers listed before it are negative). An unknown name sorts as "Default" and is logged
// once.
class SortingLayers {
public:
    SortingLayers();
    // Replaces the list; "Default" is added at the front when missing.
    void Set(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }
    int ValueOf(const SortingLayer& layer);

private:
    std::vector<std::string> names_;
    int defaultIndex_ = 0;
    std::set<std::string> reported_;
};

}  // namespace engine
