#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class AssetDatabase;
}  // namespace engine

namespace skeleton {

class SkeletonData;

// Reads the stored form of a skeleton (src/skeleton/FORMAT.md), checking all of it. Every problem is
// logged with the file and its place; any problem gives null.
class SkeletonDataReader {
public:
    static std::shared_ptr<SkeletonData> Read(const nlohmann::ordered_json& j, const std::string& file,
                                              std::string name, engine::AssetDatabase& db);

private:
    class Reader;
};

}  // namespace skeleton
