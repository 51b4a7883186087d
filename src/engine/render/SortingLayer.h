#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// A renderer's sorting layer as a scene names it: a layer name ("Default", "Foreground") resolved
// through the render module's SortingLayers, or a plain number used as the layer's order value.
struct SortingLayer {
    std::string name;  // empty for a number
    int value = 0;

    static SortingLayer Named(std::string n) { return {std::move(n), 0}; }
    static SortingLayer Number(int v) { return {{}, v}; }
    bool operator==(const SortingLayer&) const = default;
};

// "sortingLayer": "Foreground" or "sortingLayer": 2.
template <>
struct FieldCodec<SortingLayer> {
    static std::string TypeName();
    static bool Read(const Json& v, SortingLayer& out, LoadContext& c);
    static bool Write(const SortingLayer& value, Json& out, WriteContext& c);
};

}  // namespace engine
