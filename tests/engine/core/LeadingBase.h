#pragma once

namespace core_tests {

// Something unrelated to put before a component base, so that pointers to the whole object and to
// its component part differ.
struct LeadingBase {
    virtual ~LeadingBase() = default;
    double padding[3] = {1, 2, 3};
};

}  // namespace core_tests
