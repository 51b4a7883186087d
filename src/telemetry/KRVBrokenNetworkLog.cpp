#include "telemetry/KRVBrokenNetworkLog.h"

#include "core/SceneSingleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ZephUtils.h"

namespace rv {

RV_REGISTER_TYPE(KRVBrokenNetworkLog)

namespace {
double RealTime() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->time().realtimeSinceStartup : 0.0;
}
}  // namespace

void KRVBrokenNetworkLog::Describe(engine::TypeBuilder<KRVBrokenNetworkLog>&) {}

KRVBrokenNetworkLog* KRVBrokenNetworkLog::Init(engine::Object& parent, ResendHandler resend) {
    if (KRVBrokenNetworkLog* existing = Instance()) return existing;
    auto* store = parent.AddComponent<KRVBrokenNetworkLog>();
    store->resend_ = std::move(resend);
    return store;
}

KRVBrokenNetworkLog* KRVBrokenNetworkLog::Instance() {
    return SceneSingleton<KRVBrokenNetworkLog>::Get();
}

void KRVBrokenNetworkLog::Awake() {
    if (!SceneSingleton<KRVBrokenNetworkLog>::Claim(*this, SecondCopy::Component, engine::LogType::Warning,
                                                    "a second offline tracking store is removed"))
        return;
    const std::string text = engine::PlayerPrefs::GetString(kStoreKey);
    const std::string_view separator = kSeparator;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            if (queue_.size() == SaveMaxNum) queue_.pop_front();
            queue_.emplace_back(text, start, end - start);
        }
        start = end + separator.size();
    }
}

void KRVBrokenNetworkLog::AddNewLog(std::string json) {
    if (queue_.size() >= SaveMaxNum) queue_.pop_front();
    queue_.push_back(std::move(json));
    added_ = true;
    ScheduleSave();
}

void KRVBrokenNetworkLog::Update() {
    if (queue_.empty()) return;
    const double now = RealTime();
    if (now < nextAsk_) return;
    if (!ZephUtils::IsNetworkAvailable()) {
        nextAsk_ = now + kOfflineAskGap;
        return;
    }
    for (int n = 0; n < SendNumPer && !queue_.empty(); ++n) {
        std::string json = std::move(queue_.front());
        queue_.pop_front();
        if (!json.empty() && resend_) resend_(json);
    }
    taken_ = true;
    ScheduleSave();
}

std::string KRVBrokenNetworkLog::Join(const std::deque<std::string>& entries) {
    std::size_t size = 0;
    for (const std::string& e : entries) size += e.size() + 3;
    std::string text;
    text.reserve(size);
    for (const std::string& e : entries) {
        text += e;
        text += kSeparator;
    }
    return text;
}

void KRVBrokenNetworkLog::Save() {
    added_ = false;
    taken_ = false;
    lastSave_ = RealTime();
    engine::PlayerPrefs::SetStringDeferred(kStoreKey, Join(queue_));
}

void KRVBrokenNetworkLog::ScheduleSave() {
    if (!saveRoutine_.IsRunning() && gameObject().activeInHierarchy())
        saveRoutine_ = StartCoroutine(SaveAtEndOfFrame());
}

void KRVBrokenNetworkLog::SaveAndFlush() {
    if (IsDirty()) Save();
    engine::PlayerPrefs::Flush();  // also an end-of-frame write still in flight
}

engine::Routine KRVBrokenNetworkLog::SaveAtEndOfFrame() {
    while (IsDirty()) {
        co_await engine::WaitForEndOfFrame{};
        const bool takenDue = taken_ && (queue_.empty() || RealTime() - lastSave_ >= kTakenWriteGap);
        if (added_ || takenDue) Save();
    }
}

void KRVBrokenNetworkLog::OnApplicationPause(bool paused) {
    if (paused) SaveAndFlush();
}

void KRVBrokenNetworkLog::OnApplicationQuit() {
    SaveAndFlush();
}

void KRVBrokenNetworkLog::OnDestroy() {
    if (Instance() != this) return;
    SaveAndFlush();
    queue_.clear();
    resend_ = nullptr;
    SceneSingleton<KRVBrokenNetworkLog>::Clear(*this);
}

}  // namespace rv
