/*
 * Links a node or task to its controller and routes its lookups and error messages through it.
 * Before Attach there is no blackboard, and world() falls back to the current engine's world, if
 * any.
 */
#include "dialogue/GraphElement.h"

#include "dialogue/DialogueTreeController.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/World.h"

namespace dialogue {

GraphElement::GraphElement() : token_(engine::MakeLifeToken()) {}

GraphElement::~GraphElement() = default;

Blackboard* GraphElement::blackboard() const {
    return controller_ ? &controller_->blackboard() : nullptr;
}

engine::World* GraphElement::world() const {
    if (controller_) return &controller_->gameObject().world();
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->world() : nullptr;
}

void GraphElement::Attach(DialogueTreeController& controller, std::string place) {
    controller_ = &controller;
    place_ = std::move(place);
    // Called last, so overrides can already use the controller and place.
    OnAttach();
}

void GraphElement::Report(const std::string& problem) const {
    // An attached element reports like "dialogue 'intro': node 'ask': problem"; one without a
    // place gives its type name.
    std::string where = place_.empty() ? GetType().name : place_;
    std::string message = controller_
                              ? "dialogue '" + controller_->graphName() + "': " + where + ": " + problem
                              : where + ": " + problem;
    engine::Logger::Instance().Write(engine::LogType::Error, message);
}

}  // namespace dialogue
