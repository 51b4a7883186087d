/*
 * Holds the scripted operations that need more than a one-line record or a fixed answer: lookups
 * by path, action number or lock key, and calls whose arguments must be turned into text. Each
 * operation records itself first and then consults the answers, so even a lookup that finds
 * nothing shows up in the call list.
 */
#include "shell/ScriptedShell.h"

#include "engine/util/JsonUtil.h"

namespace shell {

// Returns copies, so the result stays usable after ClearCalls or further calls.
std::vector<ScriptedShell::Call> ScriptedShell::CallsNamed(std::string_view name) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

std::string ScriptedShell::GetCachesFolderPath(const std::string& folder) {
    Record("GetCachesFolderPath", {folder});
    // With the default answers, "save" gives "/tmp/caches/save" and an empty name gives
    // "/tmp/caches"; no folder is created or checked.
    return folder.empty() ? answers.cachesFolder : answers.cachesFolder + "/" + folder;
}

std::string ScriptedShell::ReadStreamingAssetsFileAllText(const std::string& path) {
    Record("ReadStreamingAssetsFileAllText", {path});
    auto it = answers.packagedFiles.find(path);
    return it == answers.packagedFiles.end() ? std::string() : it->second;
}

std::string ScriptedShell::CallAction_Retstr(int actionType, const std::string& param) {
    Record("CallAction_Retstr", {std::to_string(actionType), param});
    auto it = answers.actionAnswers.find(actionType);
    return it == answers.actionAnswers.end() ? std::string() : it->second;
}

void ScriptedShell::PlayGetFreeRewardVideo(const std::string& getFreeLockKey,
                                           bool removeThisGetFreeUnlocked) {
    Record("PlayGetFreeRewardVideo", {getFreeLockKey, Flag(removeThisGetFreeUnlocked)});
    // Playing only takes a reward away; earning one is left to the test, which inserts the key
    // into the unlocked set.
    if (removeThisGetFreeUnlocked) answers.unlocked.erase(getFreeLockKey);
}

bool ScriptedShell::IsGetFreeUnlocked(const std::string& getFreeLockKey) {
    Record("IsGetFreeUnlocked", {getFreeLockKey});
    return answers.unlocked.count(getFreeLockKey) > 0;
}

void ScriptedShell::ShowCrossPromo(float x, float y, float width, float height, float rotation, bool feedList,
                                   const std::string& titleFontColor) {
    // Floats become text through the JSON writer because recorded arguments are strings; tests
    // should build expected values the same way.
    auto num = [](float f) { return engine::JsonUtil::Dump(engine::JsonUtil::FloatValue(f)); };
    Record("ShowCrossPromo",
           {num(x), num(y), num(width), num(height), num(rotation), Flag(feedList), titleFontColor});
}

}  // namespace shell
