#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class AssetDatabase;
class Object;
struct CopyLinks;

// Where a reference value points: an object, and a component on it named by type (the index-th of
// that type, counting from 0) or none.
struct RefTarget {
    Object* object = nullptr;
    std::string componentType;
    int index = 0;
};

// State of one file being loaded: where we are (for messages), objects by their file id, the assets.
class LoadContext {
public:
    LoadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

    const std::string& file() const { return file_; }
    AssetDatabase* assets() const { return assets_; }

    // "object 'Root/Child' component 'Foo'" and so on; messages name the file and this place.
    std::string place;
    std::unordered_map<std::int64_t, Object*> objectsById;
    // Set while reading an in-memory copy: assets held by pointer (see CopyLinks).
    const CopyLinks* links = nullptr;

    void Error(const std::string& message);
    void Warning(const std::string& message);
    bool failed() const { return errors_ > 0; }
    const std::vector<std::string>& messages() const { return messages_; }

    /// A reference value: null, an id number, or {"ref": id, "component": "Type", "index": n} ("index"
    /// optional). False on a bad value.
    bool ResolveRef(const Json& value, RefTarget& out);
    /// The same without the index.
    bool ResolveRef(const Json& value, Object*& obj, std::string& componentType);

    enum class Held { No, Yes, Bad };
    /// With links: a {"held": n} value is the n-th held asset, which must be of `type` (Yes, `out` set;
    /// Bad, reported). No for every other value.
    Held HeldAsset(const Json& value, std::type_index type, std::shared_ptr<void>& out);

private:
    std::string Prefix() const;
    std::string file_;
    AssetDatabase* assets_;
    int errors_ = 0;
    std::vector<std::string> messages_;
};

// Reads the members of a JSON object into fields of `type` on `self`, reporting unknown members
// (except those named in `reserved`) and bad values. False when a value was bad.
bool ReadFields(const Json& members, void* self, const TypeInfo& type, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});

/// Checks a loaded instance of `type` that has not woken, and every instance nested in its fields:
/// required fields left unset, then the checks each type declares. Problems are reported through ctx
/// at the place of the value.
void CheckFields(const void* self, const TypeInfo& type, LoadContext& ctx);

}  // namespace engine
