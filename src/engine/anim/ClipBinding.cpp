/*
 * Turns a clip's curves into channels on live objects and feeds their sampled values to a pose.
 * Evaluate is the entry point: it runs Resolve on first use and again when the clip's revision has
 * moved on, then samples the curves. The two share channels_, which runs parallel to the clip's
 * curves, so a curve that finds no target still takes up a slot.
 */
#include "engine/anim/ClipBinding.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPose.h"
#include "engine/core/IAnimatable.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

void Warn(const AnimationClip& clip, const std::string& what) {
    const std::string& name = clip.assetName().empty() ? clip.name() : clip.assetName();
    Logger::Instance().Write(LogType::Warning, "animation clip '" + name + "': " + what);
}

// Asks by trying: a component counts when it is of the type, not destroyed, and GetAnimatedFloat
// accepts the property. The value read is thrown away.
bool HasAnimatable(const Object& obj, const TypeInfo& type, const std::string& property) {
    for (const auto& c : obj.components()) {
        if (c->IsDestroyed() || !c->GetType().IsA(type)) continue;
        float value = 0.0f;
        if (auto* a = dynamic_cast<const IAnimatable*>(c.get()); a && a->GetAnimatedFloat(property, value)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, Object& root)
    : clip_(std::move(clip)), root_(&root) {}

void ClipBinding::Resolve() {
    // Set before the root is checked, so a vanished root leaves no channels and is not looked up
    // again until the revision changes.
    resolved_ = true;
    revision_ = clip_->revision();
    channels_.clear();
    Object* root = root_.get();
    if (!root) return;
    channels_.reserve(clip_->curves().size());
    for (const AnimationCurveBinding& b : clip_->curves()) {
        // Added before anything can fail, because Evaluate pairs channels_[i] with curves[i]; a
        // continue below leaves the slot without a target.
        AnimationChannel& ch = channels_.emplace_back();
        Object* target = root;
        if (!b.path.empty()) {
            Transform* t = root->transform().Find(b.path);
            if (!t) {
                Warn(*clip_, "no object '" + b.path + "' under '" + root->Path() + "'");
                continue;
            }
            target = &t->gameObject();
        }
        if (b.component.empty()) {
            if (!ParseAnimatedProperty(b.property, ch.property)) continue;
        } else {
            ch.property = AnimatedProperty::Component;
            ch.componentProperty = b.property;
            ch.componentType = TypeRegistry::Instance().Find(b.component);
            if (!ch.componentType) {
                Warn(*clip_, "unknown component type '" + b.component + "'");
                continue;
            }
            // A miss here just warns; the channel still gets its target below.
            if (!HasAnimatable(*target, *ch.componentType, b.property)) {
                // Named: a literal put in front of a temporary string (an insert at 0) trips
                // GCC 12's -Wrestrict at -O3.
                const std::string targetPath = target->Path();
                Warn(*clip_,
                     "'" + targetPath + "' has no " + b.component + " with property '" + b.property + "'");
            }
        }
        ch.target = target;
    }
}

void ClipBinding::Evaluate(float time, float weight, AnimationPose& pose) {
    if (!clip_) return;
    if (!resolved_ || revision_ != clip_->revision()) Resolve();
    const auto& curves = clip_->curves();
    for (std::size_t i = 0; i < channels_.size() && i < curves.size(); ++i) {
        if (channels_[i].target) pose.Add(channels_[i], curves[i].curve.Evaluate(time), weight);
    }
}

}  // namespace engine
