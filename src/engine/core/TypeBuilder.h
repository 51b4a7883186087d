/*
 * Builds the run-time description of a class from its compile-time members. RV_REGISTER_TYPE
 * defines StaticType, whose first call runs MakeTypeInfo; that links the parent, adds the
 * factories and passes a TypeBuilder to T::Describe to fill in fields and methods. The member
 * types are then erased behind std::function, so callers work with names and void* instances.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Collects a class's serialized fields and named methods; used once per class in its Describe.
template <class T>
class TypeBuilder {
public:
    // The builder writes straight into info and must not outlive it; the lambdas it stores capture
    // only member pointers, so they stay valid after it is gone.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // F is deduced from the member pointer and picks the FieldCodec. The void* given to the reader
    // must point to exactly T, as it is cast without a check.
    template <class F>
    TypeBuilder& Field(std::string_view name, F T::*member) {
        info_.fields.push_back({std::string(name), FieldCodec<F>::TypeName(),
                                [member](void* self, const Json& v, LoadContext& ctx) {
                                    return FieldCodec<F>::Read(v, static_cast<T*>(self)->*member, ctx);
                                }});
        return *this;
    }
    TypeBuilder& Method(std::string_view name, void (T::*fn)()) {
        info_.methods.push_back({std::string(name), false,
                                 [fn](void* self, const std::string&) { (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }
    TypeBuilder& Method(std::string_view name, void (T::*fn)(const std::string&)) {
        info_.methods.push_back({std::string(name), true, [fn](void* self, const std::string& arg) {
                                     (static_cast<T*>(self)->*fn)(arg);
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// T must provide Describe. The factories stay empty when T is abstract, has no default constructor
// or is of another kind, so test them before calling.
template <class T>
TypeInfo MakeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (requires { typename T::Super; }) {
        using P = typename T::Super;
        // Calling the parent's StaticType builds it on first use, so the order in which .cpp files
        // register does not matter.
        info.parent = &P::StaticType();
        // The cast goes through T* because P may lie at an offset inside T: with P at 16, 0x1000
        // becomes 0x1010.
        info.toParent = [](void* p) -> void* { return static_cast<P*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    if constexpr (std::is_base_of_v<DataAsset, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info.createDataAsset = [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); };
    }
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return info;
}

}  // namespace engine

#define RV_CONCAT_INNER(a, b) a##b
#define RV_CONCAT(a, b) RV_CONCAT_INNER(a, b)

// Defines T::StaticType() and registers T by its name. Use inside T's namespace, in T's .cpp.
#define RV_REGISTER_TYPE(T)                                                         \
    const ::engine::TypeInfo& T::StaticType() {                                     \
        static const ::engine::TypeInfo info = ::engine::MakeTypeInfo<T>(#T);       \
        return info;                                                                \
    }                                                                               \
    namespace {                                                                     \
    [[maybe_unused]] const bool RV_CONCAT(rvRegistered_, __LINE__) =                \
        (::engine::TypeRegistry::Instance().Add(&T::StaticType()), true);           \
    }

// Declares a plain serializable struct (nested in fields, lists of entries).
#define RV_STRUCT(T)                               \
public:                                            \
    static const ::engine::TypeInfo& StaticType(); \
    static void Describe(::engine::TypeBuilder<T>& b);
