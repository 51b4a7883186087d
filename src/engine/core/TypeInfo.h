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
class LoadContext;
using Json = nlohmann::ordered_json;

// One serialized field: its name, a type label for tools, and how to read it from JSON into an
// instance of the declaring type (passed as void* to exactly that type).
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> read;
};

// One method callable by name: delayed calls and messages.
struct MethodInfo {
    std::string name;
    bool takesString = false;
    std::function<void(void* self, const std::string& arg)> call;
};

// Runtime description of a registered class: fields, methods, parent and factory.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* parent = nullptr;
    void* (*toParent)(void*) = nullptr;  // adjusts a pointer to this type into one to the parent
    std::vector<FieldInfo> fields;       // own fields only
    std::vector<MethodInfo> methods;     // own methods only
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataAsset>()> createDataAsset;

    bool IsA(const TypeInfo& other) const;
    // Field by name, searching parents; `self` is adjusted to the declaring type.
    const FieldInfo* FindField(std::string_view fieldName, void*& self) const;
    const MethodInfo* FindMethod(std::string_view methodName, void*& self) const;
    // Every field, parents first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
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
