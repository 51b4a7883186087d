#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace dialogue {

class Blackboard;

// Values a scene gives its controller's blackboard, over the graph's defaults:
//   "blackboard": {"speed": 2.5, "cat": {"ref": 12}, "dog": "Stage/Dog"}
// An object variable takes a scene object by its id in the same file ({"ref": id}) or by name or path;
// other variables take a value as in graph files.
class BlackboardValues {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<const engine::Json> value;  // as written; null for an object given by id
        engine::Ref<engine::Object> object;         // an object given by id
    };

    const std::vector<Entry>& entries() const { return entries_; }
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    void Clear() { entries_.clear(); }

    // Writes every value into `blackboard`; names it lacks and values of the wrong type are reported
    // as `who`: "blackboard value 'x': ..." and skipped.
    void ApplyTo(Blackboard& blackboard, const std::string& who) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace dialogue

namespace engine {

template <>
struct FieldCodec<dialogue::BlackboardValues> {
    static std::string TypeName();
    static bool Read(const Json& v, dialogue::BlackboardValues& out, LoadContext& ctx);
    static bool Write(const dialogue::BlackboardValues& value, Json& out, WriteContext& ctx);
};

}  // namespace engine
