/*
 * Assigns the device to an experiment group from its device number. InstallInit leaves a mark in
 * PlayerPrefs at install, and LoginInit later reads it to tell new installs from existing ones.
 * LoginInit then stores the group as a letter in ABTYPE and as a number in confVersion.
 */
#include "telemetry/AbTest.h"

#include <cmath>

#include "core/DeviceSplit.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/Common.h"
#include "platform/ZephUtils.h"

namespace rv {

void AbTest::InstallInit() {
    if (IsOpenABTest) engine::PlayerPrefs::SetInt(ABTESTSIGN, 1);
}

bool AbTest::IsGrouping() {
    return !Common::IsAuditPackage();
}

std::optional<int> AbTest::GroupOf(long long deviceNumber, bool newInstall, bool grouping,
                                   const std::vector<float>& probabilities) {
    if (!grouping) return 0;
    // A single share of at least 1 also ensures that the modulo below never divides by zero.
    const bool single = probabilities.size() == 1 && probabilities.front() >= 1.0f;
    // Existing installs get a group outside the shares: with three shares, new installs fall in 0
    // to 2 and existing ones in 3. A single share of 1.0 gives them 1, and new installs 0.
    if (!newInstall) {
        return single ? static_cast<int>(std::floor(probabilities.front()))
                      : static_cast<int>(probabilities.size());
    }
    if (single)
        return static_cast<int>(deviceNumber % static_cast<long long>(std::floor(probabilities.front())));
    // The last two decimal digits give a share from 0.00 to 0.99. With shares {0.5, 0.5}, number
    // 1250 gives 0.50 and group 0, while 1251 gives 0.51 and group 1.
    const double share = static_cast<double>(deviceNumber % 100) * 0.01;
    double sum = 0.0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        sum += probabilities[i];
        if (share <= sum) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string AbTest::GroupLetter(int group) {
    // Group 25 is the last with a letter, "z".
    const int code = a_ASCII + group;
    return std::string(1, static_cast<char>(code >= a_ASCII && code <= z_ASCII ? code : a_ASCII));
}

void AbTest::LoginInit() {
    // A non-empty ABTYPE marks the group as assigned; after a failure it stays empty, so a later
    // call tries again.
    if (!IsOpenABTest || !ABTYPE.empty()) return;
    const std::optional<long long> u = DeviceSplit::Number(ZephUtils::GetDeviceUID());
    if (!u) {
        engine::Debug::LogError("device id does not end in six hexadecimal digits; no test group assigned");
        return;
    }
    const bool newInstall = engine::PlayerPrefs::GetInt(ABTESTSIGN, 0) == 1;
    const std::optional<int> group = GroupOf(*u, newInstall, IsGrouping(), GroupNumProbability);
    if (!group) return;
    ABTYPE = GroupLetter(*group);
    confVersion = std::to_string(*group);
}

}  // namespace rv
