/*
 * Turns a log message into a crash report in JSON. Packages gathers the device, deployment and
 * clock facts as text members, and ToJson writes them in the order of its table. Both time members
 * rest on UtcOffsetAt, which asks a process-wide source that ScopedUtcOffset can replace, or the
 * system's local time when that source is empty. The text helpers depend on their arguments alone.
 */
#include "telemetry/ExceptionHandlerData.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include <fmt/format.h>

#include "core/DeploySettings.h"
#include "engine/core/Application.h"
#include "engine/util/JsonUtil.h"
#include "platform/ZephUtils.h"
#include "telemetry/AbTest.h"

namespace rv {

namespace {

constexpr std::size_t kTimeZoneWidth = 30;  // the width dataFmt pads to

ExceptionHandlerData::UtcOffsetSource& OffsetSource() {
    static ExceptionHandlerData::UtcOffsetSource source;
    return source;
}

std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// A duration in its standard text: [-][d.]hh:mm:ss.
std::string DurationText(std::chrono::seconds d) {
    long long total = d.count();
    std::string out;
    if (total < 0) {
        out.push_back('-');
        // The sign is already written, so the divisions below work on a positive number: -18000
        // gives "-05:00:00".
        total = -total;
    }
    const long long days = total / 86400;
    const long long rest = total % 86400;
    if (days > 0) out += std::to_string(days) + ".";
    out += TwoDigits(rest / 3600) + ":" + TwoDigits(rest % 3600 / 60) + ":" + TwoDigits(rest % 60);
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement is not itself searched again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

ExceptionHandlerData ExceptionHandlerData::Packages(engine::LogType type, const std::string& exceptionMessage,
                                                    const std::string& stackTrace) {
    ExceptionHandlerData d;
    d.udid = ZephUtils::GetDeviceUID();
    d.appId = DeploySettings::Current().applicationId;
    d.deviceType = kDeviceType;
    d.channel = ZephUtils::GetChannelName();
    d.version = engine::Application::version();
    d.confVersion = AbTest::IsOpenABTest ? AbTest::confVersion : VersionDigits(d.version);
    d.logType = kLogType;
    d.logContent = stackTrace;
    d.deviceModel = ZephUtils::GetDeviceModelName();
    d.osVersion = ZephUtils::GetDeviceOSFullname();
    // One reading of the clock serves both time members, so the offset is the one in force at the
    // reported moment.
    const GameClock::TimePoint now = GameClock::Now();
    const std::chrono::seconds offset = UtcOffsetAt(now);
    d.localTime = LocalTimeText(now, offset);
    d.localTimeZone = TimeZoneText(offset);
    // v1 carries the numeric log type and v2 the message; v3 to v8 stay empty, but ToJson still
    // writes them.
    d.v1 = std::to_string(static_cast<int>(type));
    d.v2 = exceptionMessage;
    return d;
}

std::string ExceptionHandlerData::ToJson() const {
    const std::pair<const char*, const std::string*> members[] = {
        {"udid", &udid},
        {"appId", &appId},
        {"deviceType", &deviceType},
        {"channel", &channel},
        {"version", &version},
        {"confVersion", &confVersion},
        {"logType", &logType},
        {"logContent", &logContent},
        {"deviceModel", &deviceModel},
        {"osVersion", &osVersion},
        {"localTime", &localTime},
        {"localTimeZone", &localTimeZone},
        {"v1", &v1},
        {"v2", &v2},
        {"v3", &v3},
        {"v4", &v4},
        {"v5", &v5},
        {"v6", &v6},
        {"v7", &v7},
        {"v8", &v8},
    };
    engine::Json j = engine::Json::object();
    for (const auto& [name, value] : members) j[name] = *value;
    return engine::JsonUtil::Dump(j);
}

std::string ExceptionHandlerData::TimeZoneText(std::chrono::seconds utcOffset) {
    std::string text = DurationText(utcOffset);
    // Padding comes before the replacement, which then shortens the text: 28800 seconds give
    // "08:00:00" and 22 spaces, then "08:00" and the same 22 spaces, 31 characters with "GMT+" in
    // front.
    if (text.size() < kTimeZoneWidth) text.append(kTimeZoneWidth - text.size(), ' ');
    ReplaceAll(text, ":00:00", ":00");
    const bool negative = text.find('-') != std::string::npos;
    return std::string(prefix) + (negative ? "" : "+") + text;
}

std::string ExceptionHandlerData::LocalTimeText(GameClock::TimePoint now, std::chrono::seconds utcOffset) {
    using namespace std::chrono;
    // The offset is added before the day is split off, so the date can roll over: 20:00 UTC at
    // +28800 seconds is 04:00 of the next day. floor keeps the time of day non-negative before
    // 1970 too.
    const auto local = floor<seconds>(now) + utcOffset;
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{local - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

// Four characters are a minimum, not a limit: "2.1" gives "2100", while "1.10.12" gives "11012".
std::string ExceptionHandlerData::VersionDigits(std::string_view version) {
    std::string digits;
    for (char c : version) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() < 4) digits.push_back('0');
    return digits;
}

// A replaced source comes first; otherwise it is the system's offset at that moment, daylight
// saving included, or zero when the conversion fails.
std::chrono::seconds ExceptionHandlerData::UtcOffsetAt(GameClock::TimePoint t) {
    if (const UtcOffsetSource& source = OffsetSource()) return source(t);
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    if (!localtime_r(&tt, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

// Keeps the former source for the destructor, so guards can nest as long as they are destroyed in
// reverse order.
ExceptionHandlerData::ScopedUtcOffset::ScopedUtcOffset(std::chrono::seconds fixed)
    : previous_(std::move(OffsetSource())) {
    OffsetSource() = [fixed](GameClock::TimePoint) { return fixed; };
}

ExceptionHandlerData::ScopedUtcOffset::~ScopedUtcOffset() {
    OffsetSource() = std::move(previous_);
}

}  // namespace rv
