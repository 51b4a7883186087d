#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineModule.h"
#include "localization/MessageTemplate.h"

namespace rv {

class LocalizationSetting;
class SettingAsset;

// The localization service's state for one run: the language setting and the text table as loaded
// (held here so that a language set during the run lasts until the run ends), and the notification
// templates once filled.
class LocalizationState final : public engine::EngineModule {
public:
    // The running engine's state, made on first use; null without a running engine.
    static LocalizationState* Of();

    std::shared_ptr<SettingAsset> setting;
    std::shared_ptr<LocalizationSetting> table;
    std::map<std::string, MessageTemplate, std::less<>> messages;
    bool msIsInit = false;
};

}  // namespace rv
