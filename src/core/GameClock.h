#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rv {

// The wall clock the game reads for dates and timestamps. Tests replace its source to fix "now".
class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    // A calendar date in local time.
    struct Date {
        int year = 1970;
        int month = 1;
        int day = 1;
        auto operator<=>(const Date&) const = default;
    };

    static TimePoint Now();
    // Seconds since 1970-01-01 00:00 UTC.
    static std::int64_t UnixSeconds();
    // Today's local date.
    static Date Today();
    static Date LocalDateOf(TimePoint t);
    // The local time point of a date and time of day.
    static TimePoint FromLocal(Date date, int hour = 0, int minute = 0, int second = 0);
    // Calendar days from `from` to `to` (negative when `to` is earlier).
    static int DaysBetween(Date from, Date to);

    // "Y-M-D" without leading zeros, and back; nothing when the text is not such a date.
    static std::string DateText(Date d);
    static std::optional<Date> ParseDateText(std::string_view text);

    // Offset of local time from UTC now (east of Greenwich positive), and the standard name of the
    // time zone (the name outside daylight saving).
    static std::chrono::seconds UtcOffset();
    static std::string TimeZoneStandardName();

    // Replaces the clock's source until the guard goes; nested guards restore in order.
    class ScopedSource {
    public:
        explicit ScopedSource(Source source);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        Source previous_;
    };

    // Fixes the time zone that UtcOffset and TimeZoneStandardName report until the guard goes.
    class ScopedTimeZone {
    public:
        ScopedTimeZone(std::chrono::seconds utcOffset, std::string standardName);
        ~ScopedTimeZone();
        ScopedTimeZone(const ScopedTimeZone&) = delete;
        ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    private:
        std::optional<std::pair<std::chrono::seconds, std::string>> previous_;
    };
};

}  // namespace rv
