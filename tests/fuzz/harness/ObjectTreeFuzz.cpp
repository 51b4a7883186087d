// Scene and prefab trees (the same object format): read, fields and checks included, then removed;
// never a crash, and nothing of a refused tree is left in the world.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/util/JsonUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Json doc;
    std::string error;
    if (!engine::JsonUtil::Parse(fuzz_support::Text(data, size), doc, error)) return 0;
    // A scene lists its roots under "objects"; a prefab is one root.
    if (!doc.is_object()) return 0;
    const engine::Json roots = doc.contains("objects") ? doc["objects"] : engine::Json::array({doc});
    if (!roots.is_array()) return 0;
    engine::Engine& e = fuzz_support::SharedEngine();
    const std::size_t before = e.world().objectCount();
    {
        engine::LoadContext ctx("fuzz.scene.json", &e.assets());
        engine::ObjectTreeReader reader(e.world(), e.assets(), ctx);
        for (const auto& entry : roots) {
            if (!engine::ObjectTreeReader::Validate(entry, ctx)) continue;
            reader.Build(entry, nullptr);
        }
        reader.ReadPendingFields();
        reader.CheckComponents();
        reader.Abandon();
    }
    e.world().ProcessDestroys();
    fuzz_support::Require(e.world().objectCount() == before);
    return 0;
}
