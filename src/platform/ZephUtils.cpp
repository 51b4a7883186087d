/*
 * Forwards the game's platform requests to the native shell that NativeBridge::Call hands back.
 * Apart from Events, each method goes through one of two helpers: Ask for those that return a
 * value, Tell for those that do not. Both give the bridge the call's name and its traceable
 * arguments first, then run a small lambda on the shell if there is one. Nothing is stored here,
 * so a method can be called in any order as far as this layer is concerned; any ordering comes
 * from the shell behind it.
 */
#include "platform/ZephUtils.h"

#include "platform/NativeBridge.h"
#include "shell/SafeUrl.h"

namespace rv {

namespace {
// T has to be named by the caller, since it cannot be deduced from the lambda. Without a shell the
// result is T{}: an empty string, false or 0, which the caller cannot tell apart from a shell that
// answered the same.
template <class T, class F>
T Ask(const char* call, F f, std::vector<engine::TraceField> args = {}) {
    // The bridge is called even when no shell will answer, so the name and arguments reach it in
    // both cases.
    shell::NativeShell* s = NativeBridge::Call(call, args);
    return s ? f(*s) : T{};
}
// The counterpart of Ask for calls without a result: with no shell the request is dropped and the
// caller is not told. The lambda runs before Tell returns, which is why the methods below can
// capture their parameters by reference.
template <class F>
void Tell(const char* call, F f, std::vector<engine::TraceField> args = {}) {
    if (shell::NativeShell* s = NativeBridge::Call(call, args)) f(*s);
}
}  // namespace

// Hands out the bridge's own event object by reference, so handlers added through it are on the
// object the bridge holds. This does not go through Call and needs no null check.
shell::ShellEvents& ZephUtils::Events() {
    return NativeBridge::Events();
}

void ZephUtils::Start(const std::string& packageName) {
    // The application id is a setting: it is not traced.
    Tell("Start", [&](shell::NativeShell& s) { s.Start(packageName); });
}

void ZephUtils::SetTandeoNativeAndroidVersion(int version) {
    Tell("SetTandeoNativeAndroidVersion",
         [&](shell::NativeShell& s) { s.SetTandeoNativeAndroidVersion(version); }, {{"version", version}});
}

std::string ZephUtils::GetChannelName() {
    return Ask<std::string>("GetChannelName", [](shell::NativeShell& s) { return s.GetChannelName(); });
}

// The identifier goes back to the caller and is not among the trace arguments; the same holds for
// the other device facts, whose traces carry just the call name.
std::string ZephUtils::GetDeviceUID() {
    return Ask<std::string>("GetDeviceUID", [](shell::NativeShell& s) { return s.GetDeviceUID(); });
}

std::string ZephUtils::GetDeviceModelName() {
    return Ask<std::string>("GetDeviceModelName",
                            [](shell::NativeShell& s) { return s.GetDeviceModelName(); });
}

std::string ZephUtils::GetDeviceOSFullname() {
    return Ask<std::string>("GetDeviceOSFullname",
                            [](shell::NativeShell& s) { return s.GetDeviceOSFullname(); });
}

std::string ZephUtils::GetDeviceType() {
    return Ask<std::string>("GetDeviceType", [](shell::NativeShell& s) { return s.GetDeviceType(); });
}

// False covers both no network and no shell, so a caller that blocks on it also blocks when the
// bridge has nothing to ask.
bool ZephUtils::IsNetworkAvailable() {
    return Ask<bool>("IsNetworkAvailable", [](shell::NativeShell& s) { return s.IsNetworkAvailable(); });
}

bool ZephUtils::IsWifiNetworkAvailable() {
    return Ask<bool>("IsWifiNetworkAvailable",
                     [](shell::NativeShell& s) { return s.IsWifiNetworkAvailable(); });
}

bool ZephUtils::IsAndroidNotchSupport() {
    return Ask<bool>("IsAndroidNotchSupport",
                     [](shell::NativeShell& s) { return s.IsAndroidNotchSupport(); });
}

// An empty result means no usable folder. Test for it before appending a file name, or the path
// would start at the wrong place.
std::string ZephUtils::GetCachesFolderPath(const std::string& folder) {
    return Ask<std::string>("GetCachesFolderPath",
                            [&](shell::NativeShell& s) { return s.GetCachesFolderPath(folder); },
                            {{"folder", folder}});
}

// The text comes back whole, and an empty string can mean an empty file, a failed read or no
// shell.
std::string ZephUtils::ReadStreamingAssetsFileAllText(const std::string& path) {
    return Ask<std::string>("ReadStreamingAssetsFileAllText",
                            [&](shell::NativeShell& s) { return s.ReadStreamingAssetsFileAllText(path); },
                            {{"path", path}});
}

void ZephUtils::ShowMessageBox(const std::string& titleAndMessage) {
    Tell("ShowMessageBox", [&](shell::NativeShell& s) { s.ShowMessageBox(titleAndMessage); },
         {{"text", titleAndMessage}});
}

// The shell gets the full address, while the trace gets the redacted form; keep the two apart when
// changing the arguments.
void ZephUtils::OpenURL(const std::string& url, bool openInApp) {
    Tell("OpenURL", [&](shell::NativeShell& s) { s.OpenURL(url, openInApp); },
         {{"url", shell::SafeUrl::Redacted(url)}, {"openInApp", openInApp}});
}

void ZephUtils::SharePhoto(const std::string& photoFileName, const std::string& description,
                           const std::string& socialId) {
    // The social id is a setting: it is not traced.
    Tell("SharePhoto", [&](shell::NativeShell& s) { s.SharePhoto(photoFileName, description, socialId); },
         {{"photo", photoFileName}, {"description", description}});
}

// As with OpenURL, the full address goes to the shell and its redacted form to the trace.
void ZephUtils::FirstTimeRating(const std::string& title, const std::string& msg,
                                const std::string& rateUrl) {
    Tell("FirstTimeRating", [&](shell::NativeShell& s) { s.FirstTimeRating(title, msg, rateUrl); },
         {{"title", title}, {"msg", msg}, {"rateUrl", shell::SafeUrl::Redacted(rateUrl)}});
}

void ZephUtils::RegisterNotification() {
    Tell("RegisterNotification", [](shell::NativeShell& s) { s.RegisterNotification(); });
}

void ZephUtils::ClearAllLocalNotifications() {
    Tell("ClearAllLocalNotifications", [](shell::NativeShell& s) { s.ClearAllLocalNotifications(); });
}

// The three messages are passed in a fixed order and have the same type, so a swap would compile
// without a warning.
void ZephUtils::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                            const std::string& day468Msg) {
    Tell("AddCommonLocalNotifications",
         [&](shell::NativeShell& s) { s.AddCommonLocalNotifications(morrowMsg, day357Msg, day468Msg); },
         {{"morrowMsg", morrowMsg}, {"day357Msg", day357Msg}, {"day468Msg", day468Msg}});
}

void ZephUtils::PlayUIImpactFeedback(int type) {
    Tell("PlayUIImpactFeedback", [&](shell::NativeShell& s) { s.PlayUIImpactFeedback(type); },
         {{"type", type}});
}

// The action number selects the operation inside the shell and is passed on unchecked, so an
// unknown number is the shell's to handle.
void ZephUtils::CallAction_Void(int actiontype, const std::string& param) {
    Tell("CallAction_Void", [&](shell::NativeShell& s) { s.CallAction_Void(actiontype, param); },
         {{"action", actiontype}, {"param", param}});
}

// The form of CallAction_Void for actions that answer in text; an empty string also stands for no
// shell.
std::string ZephUtils::CallAction_Retstr(int actiontype, const std::string& param) {
    return Ask<std::string>("CallAction_Retstr",
                            [&](shell::NativeShell& s) { return s.CallAction_Retstr(actiontype, param); },
                            {{"action", actiontype}, {"param", param}});
}

// Without a shell this gives 0, so 0 must not be read as proof that a choice was stored.
int ZephUtils::GetGDPRAdsConsent() {
    return Ask<int>("GetGDPRAdsConsent", [](shell::NativeShell& s) { return s.GetGDPRAdsConsent(); });
}

void ZephUtils::setGDPRAdsConsent(int consent) {
    Tell("setGDPRAdsConsent", [&](shell::NativeShell& s) { s.setGDPRAdsConsent(consent); },
         {{"consent", consent}});
}

void ZephUtils::StartBanner() {
    Tell("StartBanner", [](shell::NativeShell& s) { s.StartBanner(); });
}

bool ZephUtils::IsInterstitialReady() {
    return Ask<bool>("IsInterstitialReady", [](shell::NativeShell& s) { return s.IsInterstitialReady(); });
}

bool ZephUtils::IsGetFreeRewardVideoReady(bool flag, const std::string& key) {
    return Ask<bool>("IsGetFreeRewardVideoReady",
                     [&](shell::NativeShell& s) { return s.IsGetFreeRewardVideoReady(flag, key); },
                     {{"flag", flag}, {"key", key}});
}

// Returns before the outcome is known: the result arrives through Events, and IsGetFreeUnlocked
// can be asked afterwards with the same key.
void ZephUtils::PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool removeThisGetFreeUnlocked) {
    Tell("PlayGetFreeRewardVideo",
         [&](shell::NativeShell& s) { s.PlayGetFreeRewardVideo(getFreeLockKey, removeThisGetFreeUnlocked); },
         {{"key", getFreeLockKey}, {"remove", removeThisGetFreeUnlocked}});
}

bool ZephUtils::IsGetFreeUnlocked(const std::string& getFreeLockKey) {
    return Ask<bool>("IsGetFreeUnlocked",
                     [&](shell::NativeShell& s) { return s.IsGetFreeUnlocked(getFreeLockKey); },
                     {{"key", getFreeLockKey}});
}

// The traced name starts with a small letter, unlike the method. Searches of the trace depend on
// this exact spelling, as they do for the other real-name calls below.
bool ZephUtils::IsAllowIdAuth() {
    return Ask<bool>("isAllowIdAuth", [](shell::NativeShell& s) { return s.IsAllowIdAuth(); });
}

void ZephUtils::MedDoIdAuth() {
    Tell("medDoIdAuth", [](shell::NativeShell& s) { s.MedDoIdAuth(); });
}

bool ZephUtils::IsAllowWriteOff() {
    return Ask<bool>("isAllowWriteOff", [](shell::NativeShell& s) { return s.IsAllowWriteOff(); });
}

void ZephUtils::DoIdAuth(const std::string& request) {
    // The name and identity number are secrets: the call is traced without them.
    Tell("doIdAuth", [&](shell::NativeShell& s) { s.DoIdAuth(request); });
}

// Returns nothing to the caller; a shell that wants to report completion has to do so by another
// route.
void ZephUtils::ClearData() {
    Tell("clearData", [](shell::NativeShell& s) { s.ClearData(); });
}

}  // namespace rv
