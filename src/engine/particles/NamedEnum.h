/*
 * Converts enumeration values to and from JSON through a table supplied by the caller. Reading
 * accepts a listed name or its number; writing prefers the name.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// Reads an enumeration stored by name or by number, checked against its table of names.
template <class E>
struct NamedEnum {
    // Must point to a null-terminated string, since it is compared with and copied into
    // std::string.
    const char* name;
    E value;
};

template <class E>
bool ReadNamedEnum(const Json& v, E& out, std::span<const NamedEnum<E>> table, LoadContext& c) {
    std::string text;
    std::int64_t number = 0;
    const bool isText = json_access::GetString(v, text);
    if (isText || json_access::GetInt64(v, number)) {
        for (const NamedEnum<E>& entry : table) {
            // Names must match exactly, including case. A number counts only if some entry has
            // that value, so out never receives an unlisted one.
            if (isText ? text == entry.name : number == static_cast<std::int64_t>(entry.value)) {
                out = entry.value;
                return true;
            }
        }
    }
    std::string names;
    for (const NamedEnum<E>& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    c.Error("expected one of " + names);
    return false;
}

template <class E>
bool WriteNamedEnum(E value, Json& out, std::span<const NamedEnum<E>> table, WriteContext& c) {
    for (const NamedEnum<E>& entry : table) {
        if (entry.value == value) {
            json_access::SetString(out, entry.name);
            return true;
        }
    }
    // An unlisted value is still stored as its number, but the call reports failure, and
    // ReadNamedEnum with the same table would reject that number.
    c.Error("value " + std::to_string(static_cast<std::int64_t>(value)) + " has no name");
    json_access::SetInt64(out, static_cast<std::int64_t>(value));
    return false;
}

}  // namespace engine
