#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Collects a class's serialized fields, named methods and checks; used once per class in its Describe.
template <class T>
class TypeBuilder {
public:
    // The builder writes straight into info and must not outlive it; the lambdas it stores capture
    // only member pointers, so they stay valid after it is gone.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A serialized field: read into, and written from, the member.
    template <class F>
    TypeBuilder& Field(std::string_view name, F T::*member) {
        return Add<F>(
            name,
            [member](T& self, const Json& v, LoadContext& ctx) {
                return FieldCodec<F>::Read(v, self.*member, ctx);
            },
            [member](const T& self) -> const F& { return self.*member; });
    }
    /// A serialized field read into the member and written from `current`, for a member that is not
    /// the whole story once the instance runs (a physics body holds the live velocity, say).
    template <class F>
    TypeBuilder& Field(std::string_view name, F T::*member, F (T::*current)() const) {
        return Add<F>(
            name,
            [member](T& self, const Json& v, LoadContext& ctx) {
                return FieldCodec<F>::Read(v, self.*member, ctx);
            },
            [current](const T& self) -> F { return (self.*current)(); });
    }
    /// Marks the field declared last as required: checks report it when it is left unset (references,
    /// assets, texts and lists can be).
    TypeBuilder& Required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }
    /// A check of a loaded instance before it wakes (tools run it; nothing is woken): reports problems
    /// through the context, which names the file and the instance's place.
    TypeBuilder& Check(void (T::*fn)(LoadContext& ctx) const) {
        info_.checks.push_back(
            [fn](const void* self, LoadContext& ctx) { (static_cast<const T*>(self)->*fn)(ctx); });
        return *this;
    }
    /// Copies state that is not in fields from the original onto a clone, after the clone's fields are
    /// read and before it wakes.
    TypeBuilder& OnClone(void (T::*fn)(const T& original)) {
        info_.cloneHooks.push_back([fn](void* copy, const void* original) {
            (static_cast<T*>(copy)->*fn)(*static_cast<const T*>(original));
        });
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
    template <class F, class Read, class Get>
    TypeBuilder& Add(std::string_view name, Read read, Get get) {
        FieldInfo f;
        f.name = std::string(name);
        f.typeName = FieldCodec<F>::TypeName();
        f.read = [read](void* self, const Json& v, LoadContext& ctx) {
            return read(*static_cast<T*>(self), v, ctx);
        };
        f.write = [get](const void* self, Json& out, WriteContext& ctx) {
            return FieldCodec<F>::Write(get(*static_cast<const T*>(self)), out, ctx);
        };
        if constexpr (VisitedField<F>) {
            f.visit = [get](const void* self, FieldVisitor& visitor) {
                FieldCodec<F>::Visit(get(*static_cast<const T*>(self)), visitor);
            };
        }
        if constexpr (requires(const F& value) { FieldCodec<F>::IsEmpty(value); }) {
            f.isEmpty = [get](const void* self) {
                return FieldCodec<F>::IsEmpty(get(*static_cast<const T*>(self)));
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo MakeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (requires { typename T::Super; }) {
        using P = typename T::Super;
        info.parent = &P::StaticType();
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
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.createInstance = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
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
