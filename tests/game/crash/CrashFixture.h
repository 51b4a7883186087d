#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/DeploySettings.h"
#include "engine/core/World.h"
#include "engine/net/HttpModule.h"
#include "game/core/GameTestFixture.h"
#include "support/TestCertificate.h"
#include "support/TestHttpsServer.h"
#include "telemetry/AbTest.h"
#include "telemetry/ExceptionHandler.h"

namespace crash_testing {

inline constexpr const char* kAppId = "com.example.riddle";

// A game run whose log service is a local HTTPS server trusted through the deployment's CA bundle.
class CrashFixture : public game_testing::GameFixture {
protected:
    net_testing::TestCertificate certificate;
    net_testing::TestHttpsServer server{certificate};

    void SetUp() override {
        GameFixture::SetUp();
        ResetTelemetry();
        Configure();
    }
    void TearDown() override {
        ResetTelemetry();
        rv::DeploySettings::SetCurrent({});
    }

    // A new run on the same data folder, configured the same way.
    void NewRun() {
        Start();
        Configure();
    }

    engine::HttpModule& http() { return engine::HttpModule::Of(harness->engine()); }

    // The application object with a crash reporter, its switches set before it wakes.
    engine::Object* AddHandler(bool isHandler = true, bool quit = false) {
        engine::Object* app = harness->engine().world().CreateObject("ApplicationScene");
        app->SetActive(false);
        auto* handler = app->AddComponent<rv::ExceptionHandler>();
        handler->IsHandler = isHandler;
        handler->IsQuitWhenException = quit;
        app->SetActive(true);
        return app;
    }

    // Steps frames until the server has `count` requests and every request was delivered (bounded).
    bool StepUntilArrived(std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            harness->Step();
            if (server.requests().size() >= count && http().inFlight() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    void Configure() {
        http().SetCaBundle(certificate.WriteAuthority(data.path() / "ca.pem"));
        rv::DeploySettings deploy;
        deploy.applicationId = kAppId;
        deploy.crashLogService = server.Url("");
        rv::DeploySettings::SetCurrent(deploy);
        shell->answers.channel = "GOOGLE_PLAY";
    }
    static void ResetTelemetry() {
        rv::AbTest::IsOpenABTest = false;
        rv::AbTest::confVersion.clear();
    }
};

}  // namespace crash_testing
