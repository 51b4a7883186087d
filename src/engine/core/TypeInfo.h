#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class DataAsset;
class FieldVisitor;
class LoadContext;
class WriteContext;
using Json = nlohmann::ordered_json;

// One serialized field: its name, a type label for tools, how to read it from JSON into an instance of
// the declaring type (passed as void* to exactly that type) and how to write its current value back in
// the form the read takes.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> read;
    // False (reported through ctx, null written) when the value cannot be written.
    std::function<bool(const void* self, Json& out, WriteContext& ctx)> write;
    // Walks the references and nested instances the value holds; empty for plain values.
    std::function<void(const void* self, FieldVisitor& visitor)> visit;
    // Whether the value is unset (no object, no asset, an empty text or list); empty for kinds that
    // are never unset.
    std::function<bool(const void* self)> isEmpty;
    // Checks report a required field left unset.
    bool required = false;
};

// One method callable by name: delayed calls and messages.
struct MethodInfo {
    std::string name;
    bool takesString = false;
    std::function<void(void* self, const std::string& arg)> call;
};

// Runtime description of a registered class: fields, methods, checks, parent and factory.
class TypeInfo {
public:
    using Check = std::function<void(const void* self, LoadContext& ctx)>;
    using CloneHook = std::function<void(void* copy, const void* original)>;

    std::string name;
    const TypeInfo* parent = nullptr;
    void* (*toParent)(void*) = nullptr;  // adjusts a pointer to this type into one to the parent
    std::vector<FieldInfo> fields;       // own fields only
    std::vector<MethodInfo> methods;     // own methods only
    std::vector<Check> checks;           // own checks of a loaded, not yet woken instance
    std::vector<CloneHook> cloneHooks;   // own copies of state that is not in fields, onto a clone
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataAsset>()> createDataAsset;
    // A default instance of any concrete, default-constructible registered class (tools, tests).
    std::function<std::shared_ptr<void>()> createInstance;

    bool IsA(const TypeInfo& other) const;
    // Field by name, searching parents; `self` is adjusted to the declaring type.
    const FieldInfo* FindField(std::string_view fieldName, void*& self) const;
    const MethodInfo* FindMethod(std::string_view methodName, void*& self) const;
    // Every field, parents first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
    /// This type and its parents, parents first, each with `self` adjusted to it.
    void ForEachLevel(void* self,
                      const std::function<void(const TypeInfo& level, void* levelSelf)>& fn) const;
    /// Every field, parents first, with `self` adjusted to the field's declaring type.
    void ForEachField(const void* self,
                      const std::function<void(const FieldInfo&, const void* fieldSelf)>& fn) const;
};

// Every registered class by name.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    void Add(const TypeInfo* type);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const { return types_; }

private:
    TypeRegistry() = default;
    std::vector<const TypeInfo*> types_;
};

}  // namespace engine
