/*
 * Passes named settings straight to the engine's preference store and keeps no copy here; the C++
 * type of the value picks the overload and with it the typed setter.
 */
#include "core/GameTool.h"

#include "engine/storage/PlayerPrefs.h"

namespace rv {

void GameTool::SetConfig(std::string_view name, std::string_view value) {
    engine::PlayerPrefs::SetString(name, value);
}
void GameTool::SetConfig(std::string_view name, int value) {
    engine::PlayerPrefs::SetInt(name, value);
}
void GameTool::SetConfig(std::string_view name, float value) {
    engine::PlayerPrefs::SetFloat(name, value);
}

std::string GameTool::GetConfig(std::string_view name, std::string_view defaultValue) {
    return engine::PlayerPrefs::GetString(name, defaultValue);
}
// The int and float getters carry the type in their names because C++ cannot overload on the
// return type alone.
int GameTool::GetConfig_Int(std::string_view name, int defaultValue) {
    return engine::PlayerPrefs::GetInt(name, defaultValue);
}
float GameTool::GetConfig_Float(std::string_view name, float defaultValue) {
    return engine::PlayerPrefs::GetFloat(name, defaultValue);
}

}  // namespace rv
