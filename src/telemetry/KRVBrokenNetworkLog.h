#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Object;
}

namespace rv {

// The tracking client's offline store: texts that could not be sent for lack of network, first in,
// first out, kept under "KRVJsonName" as each entry followed by "+++". While the device is online it
// hands up to five entries back to the client, and hands out no more until each of them is settled: an
// entry leaves the store only when the client reports it accepted by the collector; one that was not
// stays where it is and the store waits kRefusedGap seconds before handing entries out again.
// Reachability is asked only while entries wait, and after an answer of no network not again for a
// second: an offline device is not asked every frame.
//
// Writes (each writes the whole text, so its cost grows with the entries) are deferred: the preference
// cache holds the text at once and the store's writer thread commits it a few milliseconds later, so the
// frame pays only the join. An added entry is written by the end of the frame it came in (however many
// came); entries taken for resending are written at most once a second, and at once when the queue runs
// empty, so a kill can make taken entries go out twice but loses at most what came in since the last
// commit. When the app goes to the background, quits, or the store is destroyed, everything is written and
// the preference store flushed: the text is on disk when the hook returns.
class KRVBrokenNetworkLog : public engine::Component {
    RV_COMPONENT(KRVBrokenNetworkLog, engine::Component)
public:
    // Told once whether the collector accepted the entry (true) or it must stay for a later try.
    using Settled = std::function<void(bool accepted)>;
    using ResendHandler = std::function<void(const std::string& json, Settled settled)>;

    static constexpr const char* kStoreKey = "KRVJsonName";
    static constexpr const char* kSeparator = "+++";
    static constexpr std::size_t SaveMaxNum = 3000;  // entries kept; the oldest goes first
    static constexpr int SendNumPer = 5;             // entries handed back a frame
    static constexpr double kTakenWriteGap = 1.0;    // seconds between writes of taken entries
    static constexpr double kOfflineAskGap = 1.0;    // seconds before reachability is asked again when off
    static constexpr double kRefusedGap = 10.0;      // seconds before entries go out again after a failure

    // The store, made on `parent` by the first call with `resend` as its handler; later calls return it.
    static KRVBrokenNetworkLog* Init(engine::Object& parent, ResendHandler resend);
    // The store; null before Init and after it is destroyed.
    static KRVBrokenNetworkLog* Instance();

    // Queues an entry, dropping the oldest when SaveMaxNum are queued.
    void AddNewLog(std::string json);
    // Appends an entry to the stored text directly, for a caller that outlives the store (at shutdown).
    static void AppendStored(const std::string& json);
    // Hands the entries to the preference store now; its writer thread commits them (PlayerPrefs::Flush
    // waits for that).
    void Save();

    std::size_t Count() const { return queue_.size(); }
    // Entries handed to the client and not yet settled.
    std::size_t Sending() const { return sending_; }
    const std::deque<std::string>& Entries() const { return queue_; }
    // Changed since the last write.
    bool IsDirty() const { return added_ || taken_; }
    // The stored text of a list of entries.
    static std::string Join(const std::deque<std::string>& entries);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void ScheduleSave();
    // Save when changed, then wait until the text is committed.
    void SaveAndFlush();
    engine::Routine SaveAtEndOfFrame();
    void Settle(std::uint64_t id, bool accepted);

    std::deque<std::string> queue_;
    std::deque<std::uint64_t> ids_;  // parallel to queue_: names an entry across removals at the front
    std::uint64_t nextId_ = 1;
    std::size_t sending_ = 0;  // handed out, not yet settled
    ResendHandler resend_;
    engine::RoutineHandle saveRoutine_;
    bool added_ = false;   // an entry came in since the last write
    bool taken_ = false;   // entries were taken since the last write
    double lastSave_ = 0;  // real time of the last write
    double nextAsk_ = 0;   // real time before which reachability, last found off, is not asked again
};

}  // namespace rv
