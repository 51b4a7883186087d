/*
 * Supplies the current time, local calendar dates and time zone facts, with two replaceable pieces
 * of process-wide state: the time source and a fixed zone. Now asks the source, and Today,
 * UnixSeconds and the computed UtcOffset build on it, so one ScopedSource moves them together. The
 * fixed zone reaches UtcOffset and TimeZoneStandardName alone; date conversions keep using the
 * system's zone. Guards must end in reverse order of creation, since each puts back what it found.
 */
#include "core/GameClock.h"

#include <charconv>
#include <ctime>

namespace rv {

namespace {
GameClock::Source& CurrentSource() {
    static GameClock::Source source;
    return source;
}

// A fixed time zone: offset and standard name.
std::optional<std::pair<std::chrono::seconds, std::string>>& FixedZone() {
    static std::optional<std::pair<std::chrono::seconds, std::string>> zone;
    return zone;
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

GameClock::TimePoint GameClock::Now() {
    const Source& s = CurrentSource();
    // An empty function means that no source is installed.
    return s ? s() : std::chrono::system_clock::now();
}

std::int64_t GameClock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

GameClock::Date GameClock::Today() {
    return LocalDateOf(Now());
}

GameClock::Date GameClock::LocalDateOf(TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

GameClock::TimePoint GameClock::FromLocal(Date date, int hour, int minute, int second) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0.
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that date; 0 would shift summer
    // times by the saving where it is in force.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::chrono::seconds GameClock::UtcOffset() {
    if (const auto& zone = FixedZone()) return zone->first;
    // The offset is taken at Now, so it changes with daylight saving and follows a replaced
    // source.
    const std::time_t tt = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&tt, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

std::string GameClock::TimeZoneStandardName() {
    if (const auto& zone = FixedZone()) return zone->second;
    // Loads the zone names into tzname; entry 0 is the standard name and entry 1 the
    // daylight-saving one.
    tzset();
    return tzname[0] != nullptr ? tzname[0] : "";
}

int GameClock::DaysBetween(Date from, Date to) {
    using namespace std::chrono;
    // Counting in sys_days keeps 23- and 25-hour days from skewing the result: 2024-2-28 to
    // 2024-3-1 gives 2. Both dates must be real calendar dates.
    const sys_days a{year{from.year} / month{static_cast<unsigned>(from.month)} /
                     day{static_cast<unsigned>(from.day)}};
    const sys_days b{year{to.year} / month{static_cast<unsigned>(to.month)} /
                     day{static_cast<unsigned>(to.day)}};
    return static_cast<int>((b - a).count());
}

std::string GameClock::DateText(Date d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::optional<GameClock::Date> GameClock::ParseDateText(std::string_view text) {
    const std::size_t a = text.find('-');
    const std::size_t b = a == std::string_view::npos ? a : text.find('-', a + 1);
    // Exactly two hyphens are accepted, which also rules out negative parts. In "2024-3-5" they
    // stand at 4 and 6.
    if (b == std::string_view::npos || text.find('-', b + 1) != std::string_view::npos) return std::nullopt;
    Date d;
    if (!ParseInt(text.substr(0, a), d.year) || !ParseInt(text.substr(a + 1, b - a - 1), d.month) ||
        !ParseInt(text.substr(b + 1), d.day)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{year{d.year}, month{static_cast<unsigned>(d.month)},
                             day{static_cast<unsigned>(d.day)}};
    // ok() knows the month lengths: 2024-2-29 passes and 2023-2-29 does not.
    if (d.month < 1 || d.day < 1 || !ymd.ok()) return std::nullopt;
    return d;
}

GameClock::ScopedSource::ScopedSource(Source source) : previous_(std::move(CurrentSource())) {
    CurrentSource() = std::move(source);
}

GameClock::ScopedSource::~ScopedSource() {
    CurrentSource() = std::move(previous_);
}

GameClock::ScopedTimeZone::ScopedTimeZone(std::chrono::seconds utcOffset, std::string standardName)
    : previous_(std::move(FixedZone())) {
    FixedZone() = std::make_pair(utcOffset, std::move(standardName));
}

GameClock::ScopedTimeZone::~ScopedTimeZone() {
    FixedZone() = std::move(previous_);
}

}  // namespace rv
