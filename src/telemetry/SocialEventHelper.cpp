/*
 * Forwards game events to the analytics SDK on the two store channels and does nothing with them
 * on others. The public Track methods that name an event go through one sender, which checks the
 * channel and the SDK state and adds the configuration version. Start hooks up the milestone
 * signal and initialises the SDK, each once until ResetRunState. Nothing is queued: an event
 * raised before the SDK is ready is logged and lost.
 */
#include "telemetry/SocialEventHelper.h"

#include <optional>
#include <utility>

#include "core/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeBuilder.h"
#include "platform/ZephUtils.h"
#include "shell/SdkModule.h"
#include "telemetry/KorvathHelper.h"

namespace rv {

RV_REGISTER_TYPE(SocialEventHelper)

bool SocialEventHelper::sdkInitCalled = false;

namespace {

constexpr const char* kChannelAppStore = "APP_STORE";
constexpr const char* kChannelGooglePlay = "GOOGLE_PLAY";
constexpr const char* kConfVersionParameter = "confversion";

// The milestone subscription, shared by all instances; an empty value means not connected.
// ResetRunState needs the id to disconnect.
std::optional<engine::Signal<const std::string&>::Id>& MilestoneConnection() {
    static std::optional<engine::Signal<const std::string&>::Id> id;
    return id;
}

// Looked up afresh on each call, so no pointer is kept that could outlive the module. Null when
// there is no module, which callers must check.
shell::AnalyticsSdk* Sdk() {
    shell::SdkModule* m = shell::SdkModule::Current();
    return m ? m->analytics() : nullptr;
}

void Send(const std::string& eventName, std::map<std::string, std::string> parameters) {
    if (!SocialEventHelper::IsFalcraVersion()) return;
    shell::AnalyticsSdk* sdk = Sdk();
    if (!sdk || !sdk->IsInitialized()) {
        engine::Debug::Log("analytics SDK not initialised: event " + eventName + " dropped");
        return;
    }
    // Replaces a parameter of the same name passed by the caller, so the event carries the current
    // configuration version.
    parameters.insert_or_assign(kConfVersionParameter, KorvathHelper::GetConfVersion());
    sdk->LogAppEvent(eventName, parameters);
}

void SendLevel(const char* eventName, int level, int score) {
    std::map<std::string, std::string> parameters{{"level", std::to_string(level)}};
    // A negative score means there is none and leaves "rank" out, while 0 is a real score: level
    // 12 with score -1 sends just level=12, with score 0 also rank=0.
    if (score >= 0) parameters.emplace("rank", std::to_string(score));
    Send(eventName, std::move(parameters));
}

void SendRewardedVideo(const char* eventName, const std::string& placement, int level) {
    Send(eventName, {{"placement", placement}, {"level", std::to_string(level)}});
}

}  // namespace

void SocialEventHelper::Describe(engine::TypeBuilder<SocialEventHelper>&) {}

bool SocialEventHelper::IsFalcraVersion() {
    const std::string channel = ZephUtils::GetChannelName();
    return channel == kChannelAppStore || channel == kChannelGooglePlay;
}

bool SocialEventHelper::IsSdkInitialized() {
    if (!IsFalcraVersion()) return false;
    shell::AnalyticsSdk* sdk = Sdk();
    return sdk && sdk->IsInitialized();
}

void SocialEventHelper::TrackEvent(const std::string& eventName) {
    Send(eventName, {});
}

void SocialEventHelper::TrackEvent(const std::string& eventName,
                                   std::map<std::string, std::string> parameters) {
    Send(eventName, std::move(parameters));
}

void SocialEventHelper::TrackLevelStart(int level, int score) {
    SendLevel("level_started", level, score);
}

void SocialEventHelper::TrackLevelRestart(int level, int score) {
    SendLevel("level_restarted", level, score);
}

void SocialEventHelper::TrackLevelComplete(int level, int score) {
    SendLevel("level_complete", level, score);
}

void SocialEventHelper::TrackLevelFail(int level, int score) {
    SendLevel("level_failed", level, score);
}

void SocialEventHelper::TrackAllLevelsComplete() {
    Send("completed_all_levels", {});
}

void SocialEventHelper::TrackRewardedVideoStart(const std::string& placement, int level) {
    SendRewardedVideo("rv_start", placement, level);
}

void SocialEventHelper::TrackRewardedVideoEnd(const std::string& placement, int level) {
    SendRewardedVideo("rv_end", placement, level);
}

void SocialEventHelper::TrackRewardedVideoRewardReceived(const std::string& placement, int level) {
    SendRewardedVideo("rv_reward_received", placement, level);
}

void SocialEventHelper::TrackRewardedVideoClick(const std::string& placement, int level) {
    SendRewardedVideo("rv_click", placement, level);
}

// Also runs from the SDK's init callback, so it checks the channel and the SDK state again for
// itself.
void SocialEventHelper::TrackAppActivateEvent() {
    if (!IsFalcraVersion()) return;
    shell::AnalyticsSdk* sdk = Sdk();
    if (sdk && sdk->IsInitialized()) sdk->ActivateApp();
}

// Brings the static state back to that of a fresh run, so the next Start connects and initialises
// again. Without the disconnect, that second connection would send each milestone twice.
void SocialEventHelper::ResetRunState() {
    sdkInitCalled = false;
    if (auto& id = MilestoneConnection()) {
        GameData::OnMilestone().Disconnect(*id);
        id.reset();
    }
}

void SocialEventHelper::Start() {
    // Connected before the channel check, so it happens on every channel; elsewhere Send drops the
    // event. The lambda captures nothing and so does not depend on this component staying alive.
    if (!MilestoneConnection()) {
        MilestoneConnection() =
            GameData::OnMilestone().Connect([](const std::string& name) { TrackEvent(name); });
    }
    if (sdkInitCalled || !IsFalcraVersion()) return;
    // Set before the SDK is looked up, so a missing SDK or a failed initialisation is not tried
    // again by a later Start, unless ResetRunState runs in between.
    sdkInitCalled = true;
    shell::AnalyticsSdk* sdk = Sdk();
    if (!sdk) {
        engine::Debug::LogWarning("no analytics SDK: it is not initialised");
        return;
    }
    // The SDK can already be up here, for instance when ResetRunState cleared the flag but not the
    // SDK. It then needs just the activation.
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // Activation waits for the result. The callback uses static functions alone, so it may arrive
    // after this component is gone.
    sdk->Init([](bool ok) {
        if (ok) {
            TrackAppActivateEvent();
        } else {
            engine::Debug::Log("analytics SDK failed to initialise");
        }
    });
}

}  // namespace rv
