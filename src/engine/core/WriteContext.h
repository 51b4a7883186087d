#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class AssetDatabase;
class Component;
class Object;

// What an in-memory copy passes beside its JSON values: ids given to objects outside the copied tree
// (the copy keeps pointing at them) and assets by pointer (an asset made in code has no name). Values
// naming them ({"held": n} for an asset) read back only through a LoadContext given the same links.
struct CopyLinks {
    struct HeldAsset {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    std::vector<HeldAsset> assets;
    std::vector<std::pair<std::int64_t, Object*>> outside;
};

// State of one set of objects being written: ids of its objects (references are written as ids), the
// assets (written by name), where we are (for messages).
class WriteContext {
public:
    WriteContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

    const std::string& file() const { return file_; }
    AssetDatabase* assets() const { return assets_; }

    // "object 'Root/Child' component 'Foo' field 'bar'"; messages name the file and this place.
    std::string place;
    // Ids of the objects written. A reference to any other object is reported, unless `links` is set:
    // then the object gets a fresh id (from `nextId`) recorded in the links.
    std::unordered_map<const Object*, std::int64_t> objectIds;
    std::int64_t nextId = 1;
    CopyLinks* links = nullptr;

    /// Logs an error naming the file and the place, and counts it.
    void Error(const std::string& message);
    /// Whether any error was reported.
    bool failed() const { return errors_ > 0; }
    /// Every message reported, with its prefix.
    const std::vector<std::string>& messages() const { return messages_; }

    /// A reference to `obj`: its id, or {"ref": id, "component": "Type"(, "index": n)} for `component`
    /// on it (null: the object or its first component of the wanted type). False, reported, with null
    /// written, when the object has no id.
    bool WriteRef(const Object& obj, const Component* component, Json& out);
    /// An asset by its name in the asset database, or held in the links; null for none. False,
    /// reported, with null written, when it has no name (made in code) and there are no links.
    bool WriteAsset(const std::shared_ptr<void>& asset, std::type_index type, const char* kind, Json& out);

private:
    std::string Prefix() const;
    std::string file_;
    AssetDatabase* assets_;
    int errors_ = 0;
    std::vector<std::string> messages_;
};

/// Writes every field of `type` on `self` (parents first) as the members of `out`, made an object.
/// False when a value could not be written (reported; null written for it).
bool WriteFields(Json& out, const void* self, const TypeInfo& type, WriteContext& ctx);

}  // namespace engine
