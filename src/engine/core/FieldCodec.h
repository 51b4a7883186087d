/*
 * Picks, at compile time, how a field of a given C++ type is read from JSON and what tools call
 * it. Full specializations cover the basic and math types, and partial ones cover enumerations,
 * lists, references, assets and described structs. Lists recurse into the codec of their element
 * and structs into ReadFields, so nested data needs no extra code. Failures are reported to the
 * LoadContext and returned as false. The reader for references comes last, after Object.h, because
 * it calls members of Object.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Object;
class Transform;
class Component;

// JSON access for the codec templates, defined where the JSON library is included.
namespace json_access {
bool IsNull(const Json& v);
bool IsArray(const Json& v);
std::size_t Size(const Json& v);
const Json& At(const Json& v, std::size_t i);
bool GetInt64(const Json& v, std::int64_t& out);
bool GetString(const Json& v, std::string& out);
}  // namespace json_access

// How a field type reads from JSON, and its label for tools.
template <class T>
struct FieldCodec;

// Declares a specialization whose two functions are defined in the source file. A type added to
// the list below needs both definitions there, or using it fails at link time.
#define RV_DECLARE_CODEC(T)                                      \
    template <>                                                  \
    struct FieldCodec<T> {                                       \
        static std::string TypeName();                           \
        static bool Read(const Json& v, T& out, LoadContext& c); \
    };
RV_DECLARE_CODEC(bool)
RV_DECLARE_CODEC(int)
RV_DECLARE_CODEC(std::int64_t)
RV_DECLARE_CODEC(float)
RV_DECLARE_CODEC(double)
RV_DECLARE_CODEC(std::string)
RV_DECLARE_CODEC(Vector2)
RV_DECLARE_CODEC(Vector3)
RV_DECLARE_CODEC(Quaternion)
RV_DECLARE_CODEC(Color)
RV_DECLARE_CODEC(Rect)
#undef RV_DECLARE_CODEC

// Enumerations: their number.
template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static std::string TypeName() { return "enum"; }
    static bool Read(const Json& v, E& out, LoadContext& c) {
        std::int64_t n = 0;
        if (!json_access::GetInt64(v, n)) {
            c.Error("expected a whole number");
            return false;
        }
        // The number is cast without comparing it to the enumerators, so code that switches on the
        // field should handle values outside them.
        out = static_cast<E>(n);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list<" + FieldCodec<T>::TypeName() + ">"; }
    static bool Read(const Json& v, std::vector<T>& out, LoadContext& c) {
        if (json_access::IsNull(v)) {
            out.clear();
            return true;
        }
        if (!json_access::IsArray(v)) {
            c.Error("expected a list");
            return false;
        }
        // Elements are value-initialized before reading, so T must be default-constructible.
        std::vector<T> items(json_access::Size(v));
        bool ok = true;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Read stands to the left of && so that it runs for every element even after a
            // failure, and one load reports all the bad ones.
            ok = FieldCodec<T>::Read(json_access::At(v, i), items[i], c) && ok;
        }
        // The list is replaced even when an element failed, keeping its length and positions. For
        // a list of int, [1, "x", 3] gives {1, 0, 3} and returns false.
        out = std::move(items);
        return ok;
    }
};

template <class T>
std::string TypeLabel() {
    // The requires test lets types without StaticType compile and reach the fixed labels below.
    if constexpr (requires { T::StaticType(); }) {
        return T::StaticType().name;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return "Transform";
    } else {
        return "Object";
    }
}

// References to objects (or their transform, or a component on them) of the same file.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() { return "ref<" + TypeLabel<T>() + ">"; }
    static bool Read(const Json& v, Ref<T>& out, LoadContext& c);
};

// Named assets: a type with a static Load(AssetDatabase&, name).
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static std::string TypeName() { return "asset<" + std::string(T::kAssetKind) + ">"; }
    static bool Read(const Json& v, std::shared_ptr<T>& out, LoadContext& c) {
        if (json_access::IsNull(v)) {
            out.reset();
            return true;
        }
        std::string name;
        if (!json_access::GetString(v, name)) {
            c.Error("expected an asset name");
            return false;
        }
        // Checked after the null case, so a context without an asset database can still read
        // fields that are null.
        if (!c.assets()) {
            c.Error("no assets to load '" + name + "' from");
            return false;
        }
        // The field is assigned before the test, so a failed load leaves it null and drops the
        // asset it held before.
        out = T::Load(*c.assets(), name);
        if (!out) {
            c.Error("missing asset '" + name + "'");
            return false;
        }
        return true;
    }
};

// Plain serializable structs: any type with StaticType() and Describe.
template <class T>
    requires requires { T::StaticType(); } && (!std::is_base_of_v<Component, T>)
struct FieldCodec<T> {
    static std::string TypeName() { return T::StaticType().name; }
    static bool Read(const Json& v, T& out, LoadContext& c) {
        // The pointer loses its type here, so it must be passed together with the TypeInfo of
        // exactly T. Members are written in place: after a failure, those read successfully keep
        // their new values.
        return ReadFields(v, static_cast<void*>(&out), T::StaticType(), c);
    }
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
// Resolves the value to an object first, then takes from it what T asks for: the object itself,
// its transform or a component. ResolveRef looks only among ids already in objectsById, so the
// objects of a file have to be registered there before their fields are read.
template <class T>
bool FieldCodec<Ref<T>>::Read(const Json& v, Ref<T>& out, LoadContext& c) {
    Object* obj = nullptr;
    std::string componentType;
    if (!c.ResolveRef(v, obj, componentType)) return false;
    // A null reference is valid and clears the field; an unknown id has already failed above.
    if (!obj) {
        out = nullptr;
        return true;
    }
    if constexpr (std::is_same_v<T, Object>) {
        out = obj;
    } else if constexpr (std::is_same_v<T, Transform>) {
        out = &obj->transform();
    } else {
        T* target = nullptr;
        if (componentType.empty()) {
            target = obj->GetComponent<T>();
        } else {
            // The cast gives null both when no such component was found and when the named one is
            // not a T, so both cases end in the error below.
            target = dynamic_cast<T*>(obj->GetComponent(componentType));
        }
        if (!target) {
            c.Error("object '" + obj->name() + "' has no " + TypeLabel<T>() + " component");
            return false;
        }
        out = target;
    }
    return true;
}
}  // namespace engine
