#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/view/Camera.h"
#include "game/ui/UiFixture.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomSceneManager.h"

namespace villa_testing {

using Mode = rv::RoomSceneManager::EOpenMode;

// The shipped villa scene with the shipped UI root over it, the run's villa progress and, in front of
// the shipped windows, plain test windows for the main menu and the room screen.
class VillaFixture : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ResetVilla();
        WriteWindow("MainMenu");
        WriteWindow("Room");
        WriteScene("Elsewhere");
        engine::Object* run = Engine().world().CreateObject("Run");
        Engine().world().DontDestroyOnLoad(run);
        run->AddComponent<rv::RoomDataManager>();
        ASSERT_NE(CreateRoot(), nullptr);
        log.Clear();
    }
    void TearDown() override {
        ResetVilla();
        UiFixture::TearDown();
    }
    static void ResetVilla() {
        rv::RoomSceneManager::CurrentOpenMode = Mode::None;
        rv::RoomSceneManager::NextLevelConfig.reset();
        rv::RoomSceneManager::UnlockAreaKey.clear();
    }

    static void SetLevelIndex(int index) { engine::PlayerPrefs::SetInt("LevelIndex", index); }

    // Loads the villa in `mode`, coming from another scene as a player does (leaving the villa resets
    // its open state).
    rv::RoomSceneManager* Visit(Mode mode) {
        if (Engine().scenes().activeSceneName() == "HouseScene") {
            EXPECT_TRUE(Engine().scenes().LoadSceneNow("Elsewhere"));
        }
        rv::RoomSceneManager::CurrentOpenMode = mode;
        EXPECT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
        rv::RoomSceneManager* villa = rv::RoomSceneManager::Instance();
        EXPECT_NE(villa, nullptr);
        return villa;
    }

    static engine::Camera& Cam() { return *engine::Camera::main(); }
    static float CamX() { return engine::Camera::main()->transform().position().x; }
    static float PointX(const rv::RoomSceneManager& villa, std::size_t i) {
        return villa.CameraPoints.at(i)->position().x;
    }
    static float FirstX(const rv::RoomSceneManager& villa) { return PointX(villa, 0); }
    static float LastX(const rv::RoomSceneManager& villa) {
        return PointX(villa, villa.CameraPoints.size() - 1);
    }

    // A finger drag across the screen at mid height, `steps` moves from `fromX` to `toX` pixels.
    void Drag(float fromX, float toX, int steps = 20) {
        engine::PointerInput in;
        in.kind = engine::PointerInput::Kind::Down;
        in.position = {fromX, 640.0f};
        Engine().input().Push(in);
        Step();
        in.kind = engine::PointerInput::Kind::Move;
        for (int i = 1; i <= steps; ++i) {
            in.position = {fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps), 640.0f};
            Engine().input().Push(in);
            Step();
        }
        in.kind = engine::PointerInput::Kind::Up;
        Engine().input().Push(in);
        Step();
    }

    // The "mode" of every "camera" trace line so far.
    std::vector<std::string> CameraModes() const {
        std::vector<std::string> modes;
        for (const auto& e : harness->TraceEvents("camera")) modes.push_back(e.value("mode", ""));
        return modes;
    }

    engine::Object* Find(const std::string& name) {
        engine::Object* o = Engine().world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
};

}  // namespace villa_testing
