#pragma once

#include <string>

namespace rv {

// One tracking-event parameter in the text form it is sent in: numbers as their decimal text, texts as
// they are.
class TrackValue {
public:
    TrackValue(int value);          // NOLINT: parameters are written as plain values
    TrackValue(long long value);    // NOLINT
    TrackValue(double value);       // NOLINT
    TrackValue(const char* value);  // NOLINT
    TrackValue(std::string value);  // NOLINT

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace rv
