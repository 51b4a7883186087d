// Fields written back: references by id (naming the component when the id alone would find another),
// assets by name, and the reports for what a file cannot name.
#include <gtest/gtest.h>

#include <memory>

#include "FieldHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/core/WriteContext.h"
#include "engine/scene/Prefab.h"
#include "engine/util/JsonUtil.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

using engine::Json;
using scene_tests::FieldHolder;
using testing_support::LogCapture;
using testing_support::Probe;

class FieldWrite : public testing_support::WorldFixture {
protected:
    // Makes a fresh context whose ids cover just Holder and Target. A reference to any other
    // object cannot be written, which the second test relies on.
    engine::WriteContext Context() {
        engine::WriteContext ctx("out.scene.json", &h.engine().assets());
        ctx.objectIds = {{holderObject, 1}, {target, 2}};
        return ctx;
    }

    // Members are initialised in the order they are declared, so holderObject has to stay above
    // holder, which adds a component to it.
    engine::Object* holderObject = Make("Holder");
    engine::Object* target = Make("Target");
    FieldHolder* holder = holderObject->AddComponent<FieldHolder>();
};

TEST_F(FieldWrite, ReferencesAndAssetsAreWrittenAsAFileNamesThem) {
    target->AddComponent<Probe>("first");
    // Added after "first", so its index among the target's Probes is 1. Swapping the two would
    // change what is written below.
    auto* second = target->AddComponent<Probe>("second");
    holder->target = target;
    holder->anchor = &target->transform();
    holder->probe = target->GetComponent<Probe>();
    holder->anyComponent = second;
    holder->crate = engine::Prefab::Load(h.engine().assets(), "Props/Crate");
    ASSERT_NE(holder->crate, nullptr);

    engine::WriteContext ctx = Context();
    Json out;
    ASSERT_TRUE(engine::WriteFields(out, holder->TypeSelf(), holder->GetType(), ctx));
    EXPECT_EQ(out["target"], 2);
    EXPECT_EQ(out["anchor"], 2);
    EXPECT_EQ(out["probe"], 2) << "the object's first Probe reads back from the id alone";
    // The id alone would not lead back to this Probe, so the type and its place, counted from 0,
    // are written too.
    EXPECT_EQ(out["anyComponent"], Json::parse(R"({"ref": 2, "component": "Probe", "index": 1})"));
    EXPECT_EQ(out["crate"], "Props/Crate");
    EXPECT_EQ(out["settings"], nullptr);

    // Read back into another holder, the values are the same ones.
    auto* copy = Make("Copy")->AddComponent<FieldHolder>();
    engine::LoadContext in("out.scene.json", &h.engine().assets());
    // The reverse of the map in Context, with the same ids, so every number written finds its
    // object again.
    in.objectsById = {{1, holderObject}, {2, target}};
    ASSERT_TRUE(engine::ReadFields(out, copy->TypeSelf(), copy->GetType(), in));
    EXPECT_EQ(copy->anyComponent.get(), second);
    EXPECT_EQ(copy->probe.get(), holder->probe.get());
    // Compares pointers: loading "Props/Crate" by name again gives the same Prefab, not a second
    // one.
    EXPECT_EQ(copy->crate, holder->crate);
}

TEST_F(FieldWrite, WhatAFileCannotNameIsReportedAndWrittenAsNull) {
    engine::Object* elsewhere = Make("Elsewhere");
    holder->target = elsewhere;
    // Built directly instead of loaded, so no asset name leads back to it, although it is given
    // the name "Made".
    holder->crate = std::make_shared<engine::Prefab>("Made", std::make_unique<Json>(Json::object()), "");
    engine::WriteContext ctx = Context();
    Json out;
    LogCapture log;
    // One failure does not end the writing: target and crate both fail, and each gets its null and
    // its own report.
    EXPECT_FALSE(engine::WriteFields(out, holder->TypeSelf(), holder->GetType(), ctx));
    EXPECT_EQ(out["target"], nullptr);
    EXPECT_EQ(out["crate"], nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error,
                        "out.scene.json: field 'target': 'Elsewhere' is not among the objects written"),
              1);
    EXPECT_EQ(log.Count(engine::LogType::Error,
                        "out.scene.json: field 'crate': an asset (Prefab) made in code has no name"),
              1);
}

}  // namespace
