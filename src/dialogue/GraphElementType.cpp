#include "dialogue/GraphElementType.h"

#include "dialogue/ActionTask.h"
#include "dialogue/DialogueNode.h"

namespace dialogue {

namespace {
// Every type deriving from the two roots is declared with RV_DIALOGUE_TYPE, whose StaticType is a
// GraphElementType.
const GraphElementType* FindDerived(std::string_view name, const engine::TypeInfo& root) {
    const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(name);
    if (!t || !t->IsA(root)) return nullptr;
    return static_cast<const GraphElementType*>(t);
}
}  // namespace

const GraphElementType* GraphElementType::FindNodeType(std::string_view name) {
    const GraphElementType* t = FindDerived(name, DialogueNode::StaticType());
    return t && t->createNode ? t : nullptr;
}

const GraphElementType* GraphElementType::FindTaskType(std::string_view name) {
    const GraphElementType* t = FindDerived(name, ActionTask::StaticType());
    return t && t->createTask ? t : nullptr;
}

}  // namespace dialogue
