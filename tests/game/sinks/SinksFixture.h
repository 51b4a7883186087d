#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/core/World.h"
#include "game/core/GameTestFixture.h"
#include "shell/DesktopAnalyticsSdk.h"
#include "shell/DesktopAttributionSdk.h"
#include "shell/SdkModule.h"
#include "telemetry/SocialEventHelper.h"

namespace shell {

// Printed by failing expectations.
inline void PrintTo(const DesktopAnalyticsSdk::Call& c, std::ostream* os) {
    *os << c.name << "(" << c.eventName;
    for (const auto& [k, v] : c.parameters) *os << ", " << k << "=" << v;
    *os << ")";
}

}  // namespace shell

namespace sinks_testing {

using Parameters = std::map<std::string, std::string>;

// A game run with the desktop SDKs installed; the analytics helper's run state starts afresh.
class SinksFixture : public game_testing::GameFixture {
protected:
    shell::DesktopAnalyticsSdk* analytics = nullptr;
    shell::DesktopAttributionSdk* attribution = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        rv::SocialEventHelper::ResetRunState();
        InstallSdks(true);
    }
    void TearDown() override {
        rv::SocialEventHelper::ResetRunState();
        rv::GameData::SetTestModeABType(rv::GameModeType::Mode_Default);
    }

    void InstallSdks(bool analyticsInitSucceeds) {
        auto a = std::make_unique<shell::DesktopAnalyticsSdk>(analyticsInitSucceeds);
        auto b = std::make_unique<shell::DesktopAttributionSdk>();
        analytics = a.get();
        attribution = b.get();
        shell::SdkModule::Install(harness->engine(), std::move(a), std::move(b));
    }

    // The application object with the helper, through its first start and the SDK's answer.
    engine::Object* StartHelper() {
        engine::Object* app = harness->engine().world().CreateObject("ApplicationScene");
        app->AddComponent<rv::SocialEventHelper>();
        harness->Step(2);
        return app;
    }
    // Initialises the SDK directly and forgets the calls that took.
    void InitialiseSdk() {
        analytics->Init({});
        harness->Step();
        ASSERT_TRUE(analytics->IsInitialized());
        analytics->ClearCalls();
    }

    // The configuration version every event carries, by the tracking client's rule.
    static std::string ExpectedConfVersion() {
        return rv::GameData::GetUserABTest() ? rv::GameData::Version_ABTest() : "1060";
    }
    static shell::DesktopAnalyticsSdk::Call Event(std::string name, Parameters parameters) {
        parameters["confversion"] = ExpectedConfVersion();
        return {"LogAppEvent", std::move(name), std::move(parameters)};
    }
    std::vector<shell::DesktopAnalyticsSdk::Call> TakeEvents() {
        auto events = analytics->CallsNamed("LogAppEvent");
        analytics->ClearCalls();
        return events;
    }
};

}  // namespace sinks_testing
