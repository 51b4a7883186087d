/*
 * Reads and writes a sorting layer as JSON, where a string is a layer name and a whole number is
 * an order value.
 */
#include "engine/render/SortingLayer.h"

#include "engine/util/JsonUtil.h"

namespace engine {

std::string FieldCodec<SortingLayer>::TypeName() {
    return "SortingLayer";
}

bool FieldCodec<SortingLayer>::Read(const Json& v, SortingLayer& out, LoadContext& c) {
    if (v.is_string()) {
        out = SortingLayer::Named(v.get<std::string>());
        return true;
    }
    std::int64_t n = 0;
    // The range is checked on the 64-bit value, before it is narrowed to int; 40000, for instance,
    // is reported as an error and `out` stays unchanged.
    if (json_access::GetInt64(v, n) && n >= -32768 && n <= 32767) {
        out = SortingLayer::Number(static_cast<int>(n));
        return true;
    }
    c.Error("expected a sorting layer name or number");
    return false;
}

bool FieldCodec<SortingLayer>::Write(const SortingLayer& value, Json& out, WriteContext&) {
    if (value.name.empty()) {
        json_access::SetInt64(out, value.value);
    } else {
        json_access::SetString(out, value.name);
    }
    return true;
}

}  // namespace engine
