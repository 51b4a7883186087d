/*
 * Sends a ready-made list of problem texts either to the error log or to a load context, so a prop
 * can build its list in one place; an empty list reports nothing.
 */
#include "modes/PropSetup.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"

namespace rv {

void PropSetup::Log(const engine::Component& prop, std::string_view type, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        engine::Debug::LogError(std::string(type) + " '" + prop.gameObject().Path() + "': " + problem);
}

void PropSetup::Report(engine::LoadContext& ctx, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) ctx.Error(problem);
}

}  // namespace rv
