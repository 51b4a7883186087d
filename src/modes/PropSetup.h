#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class LoadContext;
}  // namespace engine

namespace rv {

// How a scene prop tells what its authored setup lacks: once in the log when the prop wakes, and to
// the asset validator through its declared check.
class PropSetup {
public:
    /// Logs each problem as "<type> '<object path>': <problem>".
    static void Log(const engine::Component& prop, std::string_view type, const std::vector<std::string>& problems);
    /// Reports each problem through the file's context.
    static void Report(engine::LoadContext& ctx, const std::vector<std::string>& problems);
};

}  // namespace rv
