#pragma once

namespace engine {

class Object;
class Transform;

// Copies a live object tree. Each copy takes its original's name, tag, layer, active flag and local
// transform; each component is made anew with its original's enabled flag and the current values of
// its fields, carried through their JSON form, then the state its type copies in OnClone. References
// to objects inside the tree point at the copies, references outside it stay, assets are shared. The
// copy is built asleep and wakes once whole, like an instantiated prefab. State that is neither a
// field nor copied by a hook starts as when loaded (a component's own Awake makes it again).
class ObjectCloner {
public:
    /// The copy of `original` under `parent` (or a root of the active scene); null, reported, when the
    /// original is being destroyed.
    static Object* Clone(const Object& original, Transform* parent);
};

}  // namespace engine
