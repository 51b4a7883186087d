#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "core/GameClock.h"
#include "engine/core/LogType.h"

namespace rv {

// One crash report. Every member is text; the members' order is the JSON member order.
struct ExceptionHandlerData {
    static constexpr const char* dataFmt = "{0,-30}";
    static constexpr const char* prefix = "GMT";
    static constexpr const char* kDeviceType = "Android";
    static constexpr const char* kLogType = "crash";

    std::string udid;
    std::string appId;
    std::string deviceType;
    std::string channel;
    std::string version;
    std::string confVersion;
    std::string logType;
    std::string logContent;
    std::string deviceModel;
    std::string osVersion;
    std::string localTime;
    std::string localTimeZone;
    std::string v1;
    std::string v2;
    std::string v3;
    std::string v4;
    std::string v5;
    std::string v6;
    std::string v7;
    std::string v8;

    // A report of a log message of `type` with its text and stack, filled from the device, the
    // deployment and the clock.
    static ExceptionHandlerData Packages(engine::LogType type, const std::string& exceptionMessage,
                                         const std::string& stackTrace);
    // The compact JSON text, members in order, all strings.
    std::string ToJson() const;

    // "GMT+08:00" and the like, padded with spaces as the report's format gives.
    static std::string TimeZoneText(std::chrono::seconds utcOffset);
    // "yyyy-MM-dd HH:mm:ss" of `now` at that offset from UTC.
    static std::string LocalTimeText(GameClock::TimePoint now, std::chrono::seconds utcOffset);
    // A version without its dots, right-padded with "0" to four characters ("1.0.6" gives "1060").
    static std::string VersionDigits(std::string_view version);

    // The local offset from UTC at a moment; tests replace it.
    using UtcOffsetSource = std::function<std::chrono::seconds(GameClock::TimePoint)>;
    static std::chrono::seconds UtcOffsetAt(GameClock::TimePoint t);
    // Replaces the offset source until the guard goes.
    class ScopedUtcOffset {
    public:
        explicit ScopedUtcOffset(std::chrono::seconds fixed);
        ~ScopedUtcOffset();
        ScopedUtcOffset(const ScopedUtcOffset&) = delete;
        ScopedUtcOffset& operator=(const ScopedUtcOffset&) = delete;

    private:
        UtcOffsetSource previous_;
    };
};

}  // namespace rv
