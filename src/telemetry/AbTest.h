#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// Install-time grouping for experiments. Off unless IsOpenABTest; the game-mode test is separate.
class AbTest {
public:
    static constexpr const char* ABTESTSIGN = "A_BTEST1.0.0";
    static constexpr int a_ASCII = 97;
    static constexpr int z_ASCII = 122;
    static constexpr int originalConfVersion = 0;

    // Run state, as the start of a run has it.
    static inline bool IsOpenABTest = false;
    static inline std::vector<float> GroupNumProbability{1.0f};
    static inline std::string confVersion;
    static inline std::string ABTYPE;

    // At the first install: marks this device as a new install of the test.
    static void InstallInit();
    // At each start: assigns the group once per run.
    static void LoginInit();
    // Off for store-review builds.
    static bool IsGrouping();

    // The group of a device: `deviceNumber` is the last six characters of its id read as hexadecimal.
    // Nothing when the probabilities name no group for it.
    static std::optional<int> GroupOf(long long deviceNumber, bool newInstall, bool grouping,
                                      const std::vector<float>& probabilities);
    // "a" for group 0, "b" for 1, ...; "a" for a group without a letter.
    static std::string GroupLetter(int group);
};

}  // namespace rv
