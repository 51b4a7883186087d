#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace rv {

// An event record (name and parameters) for an edition-specific pipeline.
class FalcraEvent {
public:
    using Value = std::variant<std::int64_t, double, bool, std::string>;

    explicit FalcraEvent(std::string eventName);
    FalcraEvent(std::string eventName, std::map<std::string, Value> eventParams);

    std::string EventName;
    std::map<std::string, Value> EventParams;
};

}  // namespace rv
