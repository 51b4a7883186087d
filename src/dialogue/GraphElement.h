#pragma once

#include <string>
#include <type_traits>

#include "dialogue/BBParameter.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class World;
}  // namespace engine

namespace dialogue {

class DialogueTreeController;

// Base of nodes and action tasks: a registered type whose fields a graph file sets, attached to the
// controller that runs it, with access to that controller's blackboard. Hold one across frames with
// engine::Ref (it reads null once the element is gone).
class GraphElement {
public:
    virtual ~GraphElement();
    GraphElement(const GraphElement&) = delete;
    GraphElement& operator=(const GraphElement&) = delete;

    virtual const engine::TypeInfo& GetType() const = 0;
    virtual void* TypeSelf() = 0;
    const engine::LifeToken& lifeToken() const { return token_; }

    // The controller running this element; null for one read only to inspect a graph.
    DialogueTreeController* controller() const { return controller_; }
    Blackboard* blackboard() const;
    engine::World* world() const;
    // Where the element sits in its graph, for messages: "node 'ask'", "node 'ask' task 1".
    const std::string& place() const { return place_; }

    // The parameter's value: its bound blackboard variable's, else its literal. A binding that cannot
    // be read is reported and gives the literal.
    template <class T>
    T Value(const BBParameter<T>& parameter) const;
    // Writes the bound variable (or the literal of an unbound parameter); false, reported, when the
    // variable is missing or of another type.
    template <class T>
    bool SetValue(BBParameter<T>& parameter, const T& value);

    // Called by the controller when it makes its nodes.
    void Attach(DialogueTreeController& controller, std::string place);

    // Logs an error naming the dialogue and this element's place.
    void Report(const std::string& problem) const;

protected:
    GraphElement();
    // After Attach: elements that hold others attach them here.
    virtual void OnAttach() {}

private:
    DialogueTreeController* controller_ = nullptr;
    std::string place_;
    engine::LifeToken token_;
};

template <class T>
T GraphElement::Value(const BBParameter<T>& parameter) const {
    T out{};
    std::string problem;
    if (!parameter.Resolve(blackboard(), world(), out, problem)) Report(problem);
    return out;
}

template <class T>
bool GraphElement::SetValue(BBParameter<T>& parameter, const T& value) {
    typename BBParameter<T>::Literal literal{};
    if constexpr (std::is_same_v<typename BBParameter<T>::Literal, ObjectReference>) {
        literal = ObjectReference(detail::ObjectOf(value.get()));
    } else {
        literal = value;
    }
    if (!parameter.isBound()) {
        parameter.SetLiteral(std::move(literal));
        return true;
    }
    Blackboard* bb = blackboard();
    Variable* var = bb ? bb->Find(parameter.variable()) : nullptr;
    if (!var) {
        Report("blackboard variable '" + parameter.variable() + "' does not exist");
        return false;
    }
    if (!var->Set(literal)) {
        Report("blackboard variable '" + parameter.variable() + "' of type " + VariableTypeName(var->type()) +
               " cannot hold a value of type " + engine::FieldCodec<T>::TypeName());
        return false;
    }
    return true;
}

}  // namespace dialogue
