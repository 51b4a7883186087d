#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "dialogue/ObjectReference.h"
#include "dialogue/VariableType.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class LoadContext;
}  // namespace engine

namespace dialogue {

// One named, typed blackboard variable. Its type is fixed when it is made; values of another type are
// refused, except the widenings CanFeed lists (an int into a float variable, one vector kind into the
// other).
class Variable {
public:
    using Value = std::variant<bool, int, float, std::string, engine::Vector2, engine::Vector3, engine::Color,
                               ObjectReference>;

    // A variable holding the default of its type: false, 0, "", zero vectors, white, no object.
    Variable(std::string name, VariableType type);

    const std::string& name() const { return name_; }
    VariableType type() const { return type_; }
    const Value& value() const { return value_; }
    // The reference of an object variable; null for other types.
    const ObjectReference* object() const { return std::get_if<ObjectReference>(&value_); }

    // The value as T; false (and `out` untouched) when this variable cannot feed a T.
    template <class T>
    bool Get(T& out) const;
    // Stores a value; false when it does not fit the variable's type. Object variables take an
    // ObjectReference or an engine::Object*.
    template <class T>
    bool Set(const T& value);

    // Reads a value written as in graph files: JSON of the type's field form; an object variable takes a
    // scene object's name or path, or null. False (reported in ctx) on a bad value.
    bool Read(const engine::Json& value, engine::LoadContext& ctx);

private:
    bool SetObject(engine::Object* object);

    std::string name_;
    VariableType type_;
    Value value_;
};

template <class T>
bool Variable::Get(T& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        if (const auto* v = std::get_if<bool>(&value_)) {
            out = *v;
            return true;
        }
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        if (const auto* v = std::get_if<int>(&value_)) {
            out = static_cast<T>(*v);
            return true;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (const auto* v = std::get_if<float>(&value_)) {
            out = static_cast<T>(*v);
            return true;
        }
        if (const auto* v = std::get_if<int>(&value_)) {
            out = static_cast<T>(*v);
            return true;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (const auto* v = std::get_if<std::string>(&value_)) {
            out = *v;
            return true;
        }
    } else if constexpr (std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3>) {
        if (const auto* v = std::get_if<engine::Vector2>(&value_)) {
            out = static_cast<T>(*v);
            return true;
        }
        if (const auto* v = std::get_if<engine::Vector3>(&value_)) {
            out = static_cast<T>(*v);
            return true;
        }
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        if (const auto* v = std::get_if<engine::Color>(&value_)) {
            out = *v;
            return true;
        }
    } else if constexpr (std::is_same_v<T, ObjectReference>) {
        if (const auto* v = std::get_if<ObjectReference>(&value_)) {
            out = *v;
            return true;
        }
    }
    return false;
}

template <class T>
bool Variable::Set(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (type_ != VariableType::Bool) return false;
        value_ = value;
    } else if constexpr (std::is_enum_v<T>) {
        if (type_ != VariableType::Int) return false;
        value_ = static_cast<int>(value);
    } else if constexpr (std::is_integral_v<T>) {
        if (type_ == VariableType::Int) {
            value_ = static_cast<int>(value);
        } else if (type_ == VariableType::Float) {
            value_ = static_cast<float>(value);
        } else {
            return false;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (type_ != VariableType::Float) return false;
        value_ = static_cast<float>(value);
    } else if constexpr (std::is_convertible_v<const T&, engine::Object*>) {
        return SetObject(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if (type_ != VariableType::String) return false;
        value_ = std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3>) {
        if (type_ == VariableType::Vector2) {
            value_ = static_cast<engine::Vector2>(value);
        } else if (type_ == VariableType::Vector3) {
            value_ = static_cast<engine::Vector3>(value);
        } else {
            return false;
        }
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        if (type_ != VariableType::Color) return false;
        value_ = value;
    } else if constexpr (std::is_same_v<T, ObjectReference>) {
        if (type_ != VariableType::Object) return false;
        value_ = value;
    } else {
        return false;
    }
    return true;
}

}  // namespace dialogue
