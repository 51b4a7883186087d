/*
 * Converts field values between JSON and C++ types, with the conversion picked at compile time by
 * specializing one template. List codecs hand each entry to the entry type's codec, while struct
 * codecs go through ReadFields and WriteFields with the struct's type info, so nested data
 * recurses through both. Read bodies here report a bad value through the LoadContext and return
 * false, and a list carries on past a bad entry so that one load reports more than the first
 * problem. The reference codec's bodies wait until Object.h is included, because they call members
 * of Object.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <typeindex>
#include <typeinfo>

#include "engine/core/FieldVisitor.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WriteContext.h"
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
void SetNull(Json& v);
void SetInt64(Json& v, std::int64_t n);
void SetString(Json& v, const std::string& s);
// Makes `v` an empty list.
void SetList(Json& v);
// Appends a null entry to the list `v` and returns it.
Json& Append(Json& v);
}  // namespace json_access

// How a field type reads from JSON, writes its value back in the form it reads, and its label for
// tools. Optional members: `static bool IsEmpty(const T&)` (the value can be left unset) and
// `static void Visit(const T&, FieldVisitor&)` (it holds references or nested instances).
template <class T>
struct FieldCodec;

// A field type whose values hold references or nested instances for a FieldVisitor.
template <class T>
concept VisitedField = requires(const T& value, FieldVisitor& visitor) { FieldCodec<T>::Visit(value, visitor); };

// Declares only, so the bodies can be compiled once outside this header. None of these types gets
// IsEmpty: zero or false is an ordinary value and can't be told from one left unset.
#define RV_DECLARE_CODEC(T)                                            \
    template <>                                                        \
    struct FieldCodec<T> {                                             \
        static std::string TypeName();                                 \
        static bool Read(const Json& v, T& out, LoadContext& c);       \
        static bool Write(const T& value, Json& out, WriteContext& c); \
    };
RV_DECLARE_CODEC(bool)
RV_DECLARE_CODEC(int)
RV_DECLARE_CODEC(std::int64_t)
RV_DECLARE_CODEC(float)
RV_DECLARE_CODEC(double)
RV_DECLARE_CODEC(Vector2)
RV_DECLARE_CODEC(Vector3)
RV_DECLARE_CODEC(Quaternion)
RV_DECLARE_CODEC(Color)
RV_DECLARE_CODEC(Rect)
#undef RV_DECLARE_CODEC

template <>
struct FieldCodec<std::string> {
    static std::string TypeName();
    static bool Read(const Json& v, std::string& out, LoadContext& c);
    static bool Write(const std::string& value, Json& out, WriteContext& c);
    // Looks only at the resulting value, so a field given as "" in the file counts as unset too.
    static bool IsEmpty(const std::string& value) { return value.empty(); }
};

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
        out = static_cast<E>(n);
        return true;
    }
    // Stored by number, not by name: an enumerator equal to 2 is written as 2 and read back by the
    // cast above. Renumbering an enumeration therefore changes the meaning of saved data.
    static bool Write(const E& value, Json& out, WriteContext&) {
        json_access::SetInt64(out, static_cast<std::int64_t>(value));
        return true;
    }
};

// Lists of any type that has a codec; a list of lists works by recursion and is labelled like
// "list<list<enum>>".
template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list<" + FieldCodec<T>::TypeName() + ">"; }
    // Null gives an empty list. A value that is neither null nor a list leaves `out` as it was,
    // but a list with bad entries still replaces it, at full length, and returns false.
    static bool Read(const Json& v, std::vector<T>& out, LoadContext& c) {
        if (json_access::IsNull(v)) {
            out.clear();
            return true;
        }
        if (!json_access::IsArray(v)) {
            c.Error("expected a list");
            return false;
        }
        std::vector<T> items(json_access::Size(v));
        bool ok = true;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Read stands before `ok` so that it runs for every entry, even after a failure. For a
            // list of enumerations, [1, "x", 3] reports the middle entry and yields 1, 0, 3, the 0
            // being the value the entry was created with.
            ok = FieldCodec<T>::Read(json_access::At(v, i), items[i], c) && ok;
        }
        out = std::move(items);
        return ok;
    }
    static bool Write(const std::vector<T>& value, Json& out, WriteContext& c) {
        json_access::SetList(out);
        bool ok = true;
        // Each entry is appended even when an earlier one failed, which keeps positions in step
        // with the vector. The appended entry is filled before the next Append, so it doesn't
        // matter if growing the list moves it.
        for (const T& item : value) ok = FieldCodec<T>::Write(item, json_access::Append(out), c) && ok;
        return ok;
    }
    static bool IsEmpty(const std::vector<T>& value) { return value.empty(); }
    // Exists only when the entry type can be visited, so a list of plain numbers doesn't satisfy
    // VisitedField and is not walked. Entries are counted from 0 in the visitor's place.
    static void Visit(const std::vector<T>& value, FieldVisitor& v)
        requires VisitedField<T>
    {
        for (std::size_t i = 0; i < value.size(); ++i) {
            VisitAt(v, "entry " + std::to_string(i), [&] { FieldCodec<T>::Visit(value[i], v); });
        }
    }
};

// The name used in reference labels and error messages. T must be a complete type here unless it
// is Transform: an incomplete one fails the StaticType test and would be labelled "Object".
template <class T>
std::string TypeLabel() {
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
    static bool Write(const Ref<T>& value, Json& out, WriteContext& c);
    static bool IsEmpty(const Ref<T>& value) { return !value; }
};

// Named assets: a type with a static Load(AssetDatabase&, name).
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static std::string TypeName() { return "asset<" + std::string(T::kAssetKind) + ">"; }
    // Accepts null, a held asset of an in-memory copy, or a name to load. The held form is tried
    // before the name, and both it and null work without an asset database.
    static bool Read(const Json& v, std::shared_ptr<T>& out, LoadContext& c) {
        if (json_access::IsNull(v)) {
            out.reset();
            return true;
        }
        std::shared_ptr<void> held;
        switch (c.HeldAsset(v, std::type_index(typeid(std::remove_const_t<T>)), held)) {
            case LoadContext::Held::Yes:
                // HeldAsset has already matched the stored type against T exactly, which is what
                // makes this cast from void valid.
                out = std::static_pointer_cast<T>(held);
                return true;
            case LoadContext::Held::Bad:
                // HeldAsset has reported the problem, so no second message is added.
                return false;
            case LoadContext::Held::No:
                break;
        }
        std::string name;
        if (!json_access::GetString(v, name)) {
            c.Error("expected an asset name");
            return false;
        }
        if (!c.assets()) {
            c.Error("no assets to load '" + name + "' from");
            return false;
        }
        // Assigned before the test, so a failed load leaves `out` null, unlike the earlier errors,
        // which leave it untouched.
        out = T::Load(*c.assets(), name);
        if (!out) {
            c.Error("missing asset '" + name + "'");
            return false;
        }
        return true;
    }
    // The field may point to a const asset. The const is dropped so that the asset is handed over
    // under its plain type, the same type Read asks HeldAsset for.
    static bool Write(const std::shared_ptr<T>& value, Json& out, WriteContext& c) {
        using Plain = std::remove_const_t<T>;
        return c.WriteAsset(std::const_pointer_cast<Plain>(value), std::type_index(typeid(Plain)),
                            T::kAssetKind, out);
    }
    static bool IsEmpty(const std::shared_ptr<T>& value) { return !value; }
};

// Plain serializable structs: any type with StaticType() and Describe.
template <class T>
    requires requires { T::StaticType(); } && (!std::is_base_of_v<Component, T>)
struct FieldCodec<T> {
    static std::string TypeName() { return T::StaticType().name; }
    // Fields the JSON doesn't mention keep the values `out` came with, so a struct's defaults
    // survive. Unlike a list, a null here is an error, since ReadFields wants an object.
    static bool Read(const Json& v, T& out, LoadContext& c) {
        return ReadFields(v, static_cast<void*>(&out), T::StaticType(), c);
    }
    static bool Write(const T& value, Json& out, WriteContext& c) {
        return WriteFields(out, static_cast<const void*>(&value), T::StaticType(), c);
    }
    // Lets a walk step into the nested struct, which is how CheckFields reaches required fields
    // and checks declared inside it.
    static void Visit(const T& value, FieldVisitor& v) { VisitFields(&value, T::StaticType(), v); }
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
// Resolves at once, not in a later pass: the target object must already be in the context's
// objectsById, with its components attached, when the field is read.
template <class T>
bool FieldCodec<Ref<T>>::Read(const Json& v, Ref<T>& out, LoadContext& c) {
    RefTarget ref;
    if (!c.ResolveRef(v, ref)) return false;
    Object* obj = ref.object;
    const std::string& componentType = ref.componentType;
    // ResolveRef succeeded without an object, which means the value was null: the reference is
    // cleared and that is no error.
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
        // A bare id takes the first live component that is a T. With a name, the lookup goes
        // through the type registry, and the cast then rejects a named component that isn't a T.
        // For example, component "Foo" with index 1 picks the second Foo on the object.
        if (componentType.empty()) {
            target = obj->GetComponent<T>();
        } else {
            target = dynamic_cast<T*>(obj->GetComponent(componentType, ref.index));
        }
        if (!target) {
            c.Error("object '" + obj->name() + "' has no " + TypeLabel<T>() + " component");
            return false;
        }
        out = target;
    }
    return true;
}

// Reverses Read: null for no target, otherwise the owning object, plus the component where the id
// alone would be ambiguous.
template <class T>
bool FieldCodec<Ref<T>>::Write(const Ref<T>& value, Json& out, WriteContext& c) {
    T* target = value.get();
    if (!target) {
        json_access::SetNull(out);
        return true;
    }
    if constexpr (std::is_same_v<T, Object>) {
        return c.WriteRef(*target, nullptr, out);
    } else if constexpr (std::is_same_v<T, Transform>) {
        return c.WriteRef(target->gameObject(), nullptr, out);
    } else {
        const Object& obj = target->gameObject();
        // The object's first component of the field's type reads back from the bare id.
        return c.WriteRef(obj, obj.template GetComponent<T>() == target ? nullptr : target, out);
    }
}
}  // namespace engine
