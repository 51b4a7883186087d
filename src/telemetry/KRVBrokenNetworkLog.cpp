/*
 * Keeps undelivered tracking texts in a bounded queue and mirrors it into the preference store.
 * Awake reads the stored text back, Update hands a batch to the resend handler, and Settle removes
 * what was accepted. Queue changes set flags that a coroutine turns into writes at the end of a
 * frame, while the pause, quit and destroy hooks write and flush at once.
 */
#include "telemetry/KRVBrokenNetworkLog.h"

#include "core/SceneSingleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ZephUtils.h"

#include <utility>
#include <vector>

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
    // Until this is set Update hands nothing out. A later Init returns above, so its handler is
    // ignored.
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
    // The loop ends because start finally moves past the size: "a+++b+++" gives "a" at 0 and "b"
    // at 4, skips the empty piece at 8, and stops at 11.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            if (queue_.size() == SaveMaxNum) {
                queue_.pop_front();
                ids_.pop_front();
            }
            queue_.emplace_back(text, start, end - start);
            ids_.push_back(nextId_++);
        }
        start = end + separator.size();
    }
}

void KRVBrokenNetworkLog::AddNewLog(std::string json) {
    if (queue_.size() >= SaveMaxNum) {
        queue_.pop_front();  // a dropped entry still out is settled by nobody: Settle finds no id
        ids_.pop_front();
    }
    queue_.push_back(std::move(json));
    ids_.push_back(nextId_++);
    added_ = true;
    ScheduleSave();
}

// SaveMaxNum is not applied here; Awake keeps the newest entries at the next load.
void KRVBrokenNetworkLog::AppendStored(const std::string& json) {
    if (json.empty()) return;
    engine::PlayerPrefs::SetString(kStoreKey, engine::PlayerPrefs::GetString(kStoreKey) + json + kSeparator);
}

void KRVBrokenNetworkLog::Update() {
    if (queue_.empty() || sending_ > 0 || !resend_) return;
    const double now = RealTime();
    if (now < nextAsk_) return;
    if (!ZephUtils::IsNetworkAvailable()) {
        nextAsk_ = now + kOfflineAskGap;
        return;
    }
    // Copies: the handler may settle at once, which removes entries from the queue.
    std::vector<std::pair<std::uint64_t, std::string>> batch;
    for (std::size_t i = 0; i < queue_.size() && batch.size() < static_cast<std::size_t>(SendNumPer); ++i)
        batch.emplace_back(ids_[i], queue_[i]);
    // Set before the first entry goes out, because a handler that settles at once already counts
    // it down.
    sending_ = batch.size();
    engine::Ref<KRVBrokenNetworkLog> self(this);
    for (auto& [id, json] : batch) {
        resend_(json, [self, id = id](bool accepted) {
            if (KRVBrokenNetworkLog* store = self.get()) store->Settle(id, accepted);
        });
    }
}

void KRVBrokenNetworkLog::Settle(std::uint64_t id, bool accepted) {
    if (sending_ > 0) --sending_;
    if (!accepted) {
        // The entry keeps its place in the queue, and the wait runs from the latest refusal in the
        // batch.
        nextAsk_ = RealTime() + kRefusedGap;
        return;
    }
    // The position may have changed since the hand-out: of ids 7, 8 and 9, entry 8 is first once
    // AddNewLog has dropped 7.
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] != id) continue;
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
        taken_ = true;
        ScheduleSave();
        return;
    }
}

std::string KRVBrokenNetworkLog::Join(const std::deque<std::string>& entries) {
    std::size_t size = 0;
    // 3 is the length of kSeparator: "a" and "bc" need 4 + 5 = 9 characters.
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

// One coroutine covers the changes of a whole frame. On an inactive object none is started, and
// the flags stay set for a later save.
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
        // Additions are written this frame, removals can wait: with the last write at 10.0 and an
        // entry taken at 10.3, the write comes from 11.0 on, or sooner when the queue empties or
        // an entry is added.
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
    // A rejected second copy stops here and leaves saving to the registered store.
    if (Instance() != this) return;
    SaveAndFlush();
    queue_.clear();
    ids_.clear();
    sending_ = 0;
    resend_ = nullptr;
    SceneSingleton<KRVBrokenNetworkLog>::Clear(*this);
}

}  // namespace rv
