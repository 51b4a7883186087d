#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class AssetDatabase;
class Object;

// State of one file being loaded: where we are (for messages), objects by their file id, the assets.
class LoadContext {
public:
    LoadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

    const std::string& file() const { return file_; }
    AssetDatabase* assets() const { return assets_; }

    // "object 'Root/Child' component 'Foo'" and so on; messages name the file and this place.
    std::string place;
    std::unordered_map<std::int64_t, Object*> objectsById;

    void Error(const std::string& message);
    void Warning(const std::string& message);
    bool failed() const { return errors_ > 0; }
    const std::vector<std::string>& messages() const { return messages_; }

    // A reference value: null, an id number, or {"ref": id, "component": "Type"}. False on a bad value.
    bool ResolveRef(const Json& value, Object*& obj, std::string& componentType);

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

}  // namespace engine
