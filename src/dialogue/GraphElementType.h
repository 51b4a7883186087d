#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeInfo.h"

namespace dialogue {

class ActionTask;
class DialogueNode;

// The registered description of a node or task type: its fields (from Describe), its parent and how
// to make one. Graph files name these types.
class GraphElementType : public engine::TypeInfo {
public:
    std::function<std::unique_ptr<DialogueNode>()> createNode;
    std::function<std::unique_ptr<ActionTask>()> createTask;

    // The registered node (task) type of that name that can be made; null when there is none.
    static const GraphElementType* FindNodeType(std::string_view name);
    static const GraphElementType* FindTaskType(std::string_view name);
};

template <class T>
GraphElementType MakeGraphElementType(const char* name) {
    GraphElementType info;
    static_cast<engine::TypeInfo&>(info) = engine::MakeTypeInfo<T>(name);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<DialogueNode, T>) {
            info.createNode = [] { return std::unique_ptr<DialogueNode>(std::make_unique<T>()); };
        } else if constexpr (std::is_base_of_v<ActionTask, T>) {
            info.createTask = [] { return std::unique_ptr<ActionTask>(std::make_unique<T>()); };
        }
    }
    return info;
}

}  // namespace dialogue

// Declares a node or task class (derived from DialogueNode or ActionTask, directly or not). Put it
// first in the class body; define the type with RV_REGISTER_DIALOGUE_TYPE(T) in the class's .cpp, next
// to `void T::Describe(engine::TypeBuilder<T>& b)`, which declares the fields graph files set.
#define RV_DIALOGUE_TYPE(T, Parent)                          \
public:                                                      \
    using Super = Parent;                                    \
    static const ::dialogue::GraphElementType& StaticType(); \
    static void Describe(::engine::TypeBuilder<T>& b);       \
    const ::engine::TypeInfo& GetType() const override {     \
        return StaticType();                                 \
    }                                                        \
    void* TypeSelf() override {                              \
        return this;                                         \
    }                                                        \
                                                             \
private:

// Defines T::StaticType() and registers T by its name. Use inside T's namespace, in T's .cpp.
#define RV_REGISTER_DIALOGUE_TYPE(T)                                                              \
    const ::dialogue::GraphElementType& T::StaticType() {                                         \
        static const ::dialogue::GraphElementType info = ::dialogue::MakeGraphElementType<T>(#T); \
        return info;                                                                              \
    }                                                                                             \
    namespace {                                                                                   \
    [[maybe_unused]] const bool RV_CONCAT(rvDialogueRegistered_, __LINE__) =                      \
        (::engine::TypeRegistry::Instance().Add(&T::StaticType()), true);                         \
    }
