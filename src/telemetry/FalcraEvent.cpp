/*
 * Builds an event record by moving the name and parameters it is given into its members.
 */
#include "telemetry/FalcraEvent.h"

#include <utility>

namespace rv {

FalcraEvent::FalcraEvent(std::string eventName) : EventName(std::move(eventName)) {}

FalcraEvent::FalcraEvent(std::string eventName, std::map<std::string, Value> eventParams)
    : EventName(std::move(eventName)), EventParams(std::move(eventParams)) {}

}  // namespace rv
