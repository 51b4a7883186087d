#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DeploySettings.h"
#include "core/GameClock.h"
#include "core/GameData.h"
#include "engine/core/Application.h"
#include "engine/net/HttpModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/util/JsonUtil.h"
#include "game/core/GameTestFixture.h"
#include "level/GameManager.h"
#include "support/TestCertificate.h"
#include "support/TestHttpsServer.h"
#include "telemetry/KorvathHelper.h"

namespace tracking_testing {

using namespace std::chrono_literals;

constexpr const char* kAppId = "7301";
constexpr const char* kKey = "5f3c9a1e7b2d4c60";
constexpr const char* kSocialId = "123456789012345";
constexpr const char* kAttribution = "abc123def456";
constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";  // the scripted shell's
constexpr long long kStartUnix = 1700000000;                           // 2023-11-14 22:13:20 UTC

inline rv::GameClock::TimePoint FromUnix(double seconds) {
    return rv::GameClock::TimePoint(std::chrono::duration_cast<rv::GameClock::TimePoint::duration>(
        std::chrono::duration<double>(seconds)));
}

// A run of the game against an in-process HTTPS server standing in for the tracking service, on a
// clock the test moves (UTC+8 unless a case fixes another zone).
class TrackingFixture : public game_testing::GameFixture {
protected:
    net_testing::TestCertificate certificate;
    std::filesystem::path authority = certificate.WriteAuthority(data.path() / "authority.pem");
    // What the server answers; set before the request goes out.
    std::atomic<int> status{200};
    std::atomic<bool> silent{false};
    std::unique_ptr<net_testing::TestHttpsServer> server;
    rv::GameClock::TimePoint now = FromUnix(static_cast<double>(kStartUnix));
    rv::GameClock::ScopedSource clock{[this] { return now; }};
    rv::GameClock::ScopedTimeZone zone{8h, "CST"};

    void SetUp() override {
        GameFixture::SetUp();
        server = std::make_unique<net_testing::TestHttpsServer>(certificate, [this](const auto&) {
            net_testing::TestAnswer a;
            a.status = status.load();
            a.never = silent.load();
            return a;
        });
        Deploy(server->Url(""));
        PrepareRun();
        MarkInstalled();
    }

    void TearDown() override {
        harness.reset();  // the client goes with its engine, before the server and the clock
        rv::GameManager::CurrentLevel = nullptr;
        rv::GameManager::CurrentLevelClearTimes = 0;
        rv::KorvathHelper::LevelClose();
        rv::KorvathHelper::SetAdsGameState();
        rv::KorvathHelper::SetRequestTimeOut(0);
        rv::KorvathHelper::VideoTime.ResetRecordTime();
        rv::GameData::SetTestModeABType(rv::GameModeType::Mode_Default);
        rv::DeploySettings::SetCurrent({});
    }

    static void Deploy(const std::string& service) {
        rv::DeploySettings d;
        d.trackingService = service;
        d.trackingAppId = kAppId;
        d.signingKey = kKey;
        d.socialAppId = kSocialId;
        d.attributionToken = kAttribution;
        rv::DeploySettings::SetCurrent(d);
    }

    engine::HttpModule& http() { return engine::HttpModule::Of(harness->engine()); }

    void PrepareRun() { http().SetCaBundle(authority); }
    // A later run of the game on the same data folder.
    void NewRun() {
        harness.reset();
        Start();
        PrepareRun();
    }
    // The install event belongs to the first run on a device; most cases start later.
    static void MarkInstalled() { engine::PlayerPrefs::SetInt(rv::KorvathHelper::kInstallKey, 1); }

    static void Init() { rv::KorvathHelper::Init(kAppId, kKey); }
    void Advance(double seconds) {
        now += std::chrono::duration_cast<rv::GameClock::TimePoint::duration>(
            std::chrono::duration<double>(seconds));
    }

    long long WholeNow() const {
        return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    }

    // Delivers every request in flight (retries included), without running frames.
    void Deliver() { EXPECT_EQ(http().Drain(20), 0u) << "requests still in flight"; }

    std::vector<net_testing::ReceivedRequest> Posts() const {
        std::vector<net_testing::ReceivedRequest> out;
        for (auto& r : server->requests()) {
            if (r.method == "POST") out.push_back(r);
        }
        return out;
    }
    std::vector<net_testing::ReceivedRequest> Gets() const {
        std::vector<net_testing::ReceivedRequest> out;
        for (auto& r : server->requests()) {
            if (r.method == "GET") out.push_back(r);
        }
        return out;
    }

    static engine::Json Parse(const std::string& text) {
        engine::Json j;
        std::string error;
        EXPECT_TRUE(engine::JsonUtil::Parse(text, j, error)) << error << " in " << text;
        return j;
    }
    // Every event posted so far, in the order the server read the requests.
    std::vector<engine::Json> PostedEvents() const {
        std::vector<engine::Json> out;
        for (auto& r : Posts()) {
            const engine::Json body = Parse(r.body);
            for (const auto& e : body["$events"]) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> PostedActions() const {
        std::vector<std::string> out;
        for (auto& e : PostedEvents()) out.push_back(e.value("$action", ""));
        return out;
    }
    // The events of a batch text (event objects joined by ",").
    static engine::Json BatchEvents(const std::string& batch) { return Parse("[" + batch + "]"); }

    // The body members before "$events" for this device and deployment.
    static std::string BodyHead(const std::string& zoneText = "GMT+08:00") {
        return std::string("{\"$uid\":\"") + kDeviceId + "\",\"$fb_id\":\"" + kSocialId +
               "\",\"$adjust_id\":\"" + kAttribution + "\",\"$client\":\"Android\",\"$timezone\":\"" +
               zoneText + "\",\"$events\":[";
    }
    // One event object as the client writes it (no parameters text: `params` is the ","-led member list).
    static std::string EventText(const std::string& action, long long time, int seq,
                                 const std::string& params, int level, const std::string& network = "WIFI") {
        return "{\"$action\":\"" + action + "\",\"$time\":" + std::to_string(time) +
               ",\"$seq\":" + std::to_string(seq) + ",\"$network_type\":\"" + network +
               "\",\"$app_version\":\"" + engine::Application::version() + "\",\"$conf_version\":\"1060\"" +
               params + ",\"level\":" + std::to_string(level) + "}";
    }
};

}  // namespace tracking_testing
