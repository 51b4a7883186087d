/*
 * Runs the AssetValidator program on whole asset folders and checks its exit code and printed
 * report. A small folder without faults, held as a map from relative path to file text, is the
 * baseline: one test shows that it gives no report, and the fault tests copy it, change a file,
 * write the result to a temporary folder and look for one expected line. A reported fault goes
 * with exit code 1, an empty report with 0. A further test takes the shipped assets as they stand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::ToolPath;

// A folder with one catalogue level whose stage walks the door, then waits on a tap mode: nothing to
// report.
std::map<std::string, std::string> CleanFolder() {
    // The files hold together by name and id, so a change to one can surface in another. Both
    // settings list Level/Chapter, which lists Level/L1; the level's name L1 leads to
    // Scenes/L1.scene.json; there object 4 points with "ref": 3 to the controller on object 3,
    // whose graph Level/L1/Stage is the file Level/L1/Stage.graph.json. The graph in turn names
    // the scene's Door, as the agent of its wait and as the mode target.
    return {
        {"Level Setting.asset.json", R"({"type": "LevelSetting", "Chapters": ["Level/Chapter"]})"},
        {"Level Setting_Lumio.asset.json", R"({"type": "LevelSetting", "Chapters": ["Level/Chapter"]})"},
        {"Level/Chapter.asset.json", R"({"type": "LevelChapterConfig", "Levels": ["Level/L1"]})"},
        {"Level/L1.asset.json", R"({"type": "LevelConfig", "Index": 0, "Mode": 12})"},
        {"Level/L1/Stage.graph.json",
         R"({"start": "walk", "nodes": [
              {"id": "walk", "type": "ActionNode", "outputs": ["tap", "lose"],
               "parameters": {"tasks": [{"type": "WaitTask", "agent": "Door", "parameters": {"seconds": 0.1}}]}},
              {"id": "tap", "type": "ModePlayNode", "outputs": ["win", "lose"],
               "parameters": {"targetMode": "Door", "branchChoices": ["", "lose"]}},
              {"id": "win", "type": "GameOver", "parameters": {"win": true}},
              {"id": "lose", "type": "GameOver", "parameters": {"win": false}}]})"},
        {"Scenes/L1.scene.json",
         R"({"objects": [
              {"id": 1, "name": "Main Camera", "tag": "MainCamera",
               "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]},
              {"id": 2, "name": "Door", "components": [{"type": "BoxCollider2D"}, {"type": "GModeClickSelect"},
                 {"type": "Button", "onClick": [{"target": 2, "method": "Begin"}]}]},
              {"id": 3, "name": "Stage", "components": [{"type": "DialogueTreeController", "graph": "Level/L1/Stage"}]},
              {"id": 4, "name": "Level", "components": [{"type": "GameManager",
                 "Trees": [{"ref": 3, "component": "DialogueTreeController"}]}]}]})"},
    };
}

// Holds its own copies, so the result stays valid after the temporary folders of the run are gone.
struct Outcome {
    int exitCode;
    std::string out;
};

Outcome Validate(const std::map<std::string, std::string>& files) {
    TempDir assets;
    // A folder apart from the assets, so that nothing left in it can turn up among the checked
    // files.
    TempDir run;
    for (const auto& [path, text] : files) assets.Write(path, text);
    const auto r = RunProgram(ToolPath("AssetValidator"), {"--assets", assets.path().string()}, run.path());
    return {r.exitCode, r.out};
}

// The ground for the fault tests: as this folder gives exit code 0 and no output, a line reported
// there comes from the change made to it.
TEST(AssetValidatorTest, ACleanFolderReportsNothing) {
    const Outcome o = Validate(CleanFolder());
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "");
}

// Reads the shipped folder in place. The report is compared as a whole with the empty text, so a
// failure prints the lines it holds.
TEST(AssetValidatorTest, TheShippedAssetsReportNothing) {
    TempDir run;
    const auto r = RunProgram(ToolPath("AssetValidator"), {"--assets", RV_DEFAULT_ASSETS}, run.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST(AssetValidatorTest, EachKindOfFaultIsReportedWithItsFile) {
    struct Case {
        const char* what;
        std::string path;  // the file replaced in the clean folder (or added)
        std::string text;
        // Searched for as a piece of the output, so further lines do not fail the case, and it may
        // be just the start of a line: the malformed graph expects no more than the path and a
        // colon, which leaves the parser's wording free.
        std::string line;  // a line of the report
    };
    const std::map<std::string, std::string> clean = CleanFolder();
    std::string scene = clean.at("Scenes/L1.scene.json");
    std::string graph = clean.at("Level/L1/Stage.graph.json");
    // Takes the text by value, so scene and graph stay whole for the next case, and swaps the
    // first match only. If the fragment is not in the clean text, find gives npos and replace
    // throws std::out_of_range: the test fails instead of validating an unchanged folder. An edit
    // to CleanFolder must therefore keep these fragments to the letter, spaces included.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Where a component is added matters. The drag mode and the unreachable collision mode go on
    // Main Camera, which has no collider; the collision mode with the doubled target goes on Door,
    // which has one. The path of a case is the file changed, not always the one blamed: a graph
    // that names 'Dor' or 'Window' is reported under Scenes/L1.scene.json, where the name finds no
    // object, while a target left out altogether is reported under the graph.
    const Case cases[] = {
        {"an unknown field of a component", "Scenes/L1.scene.json",
         replaced(scene, R"("orthographicSize": 6.4)", R"("orthographicSize": 6.4, "size": 5)"),
         "Scenes/L1.scene.json: object 'Main Camera' component 'Camera': unknown field 'size' of Camera"},
        {"an unknown field of a data asset", "Level/L1.asset.json",
         R"({"type": "LevelConfig", "Index": 0, "Mony": 20})",
         "Level/L1.asset.json: unknown field 'Mony' of LevelConfig"},
        {"a reference to no object", "Scenes/L1.scene.json",
         replaced(scene, R"("graph": "Level/L1/Stage"})",
                  R"("graph": "Level/L1/Stage"}, {"type": "GameManager", "HintRoot": 42})"),
         "Scenes/L1.scene.json: object 'Stage' component 'GameManager' field 'HintRoot': no object with id "
         "42"},
        {"a missing asset", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "BoxCollider2D"})",
                  R"({"type": "BoxCollider2D"}, {"type": "SpriteRenderer", "sprite": "Texture/Gone"})"),
         "Scenes/L1.scene.json: missing asset 'Texture/Gone' (Texture)"},
        {"a mode node that can stall", "Level/L1/Stage.graph.json",
         replaced(graph, R"(["", "lose"])", R"(["win", "lose"])"),
         "Level/L1/Stage.graph.json: mode node 'tap' has no empty branch: a key it does not list stalls the "
         "stage"},
        {"a mode the scene does not have", "Level/L1/Stage.graph.json",
         replaced(graph, R"("targetMode": "Door")", R"("targetMode": "Window")"),
         "Scenes/L1.scene.json: graph 'Level/L1/Stage' node 'tap' field 'targetMode': no object 'Window' in "
         "the scene"},
        {"a mode target that is no mode", "Level/L1/Stage.graph.json",
         replaced(graph, R"("targetMode": "Door")", R"("targetMode": "Main Camera")"),
         "Scenes/L1.scene.json: graph 'Level/L1/Stage' node 'tap' field 'targetMode': object 'Main Camera' "
         "has no "
         "GModeBase component"},
        {"a mode node without its target", "Level/L1/Stage.graph.json",
         replaced(graph, R"("targetMode": "Door", )", ""),
         "Level/L1/Stage.graph.json: node 'tap' field 'targetMode': required, but not set"},
        {"a misspelt agent", "Level/L1/Stage.graph.json",
         replaced(graph, R"("agent": "Door")", R"("agent": "Dor")"),
         "Scenes/L1.scene.json: graph 'Level/L1/Stage' node 'walk' field 'tasks' task 0 agent: no object "
         "'Dor' in "
         "the scene"},
        {"an actor the controller does not have", "Level/L1/Stage.graph.json",
         replaced(graph, R"("type": "ModePlayNode", )", R"("type": "ModePlayNode", "actor": "Cat", )"),
         "Scenes/L1.scene.json: graph 'Level/L1/Stage' node 'tap': no actor 'Cat' on the controller of "
         "'Stage'"},
        {"a reference to an object without the component", "Scenes/L1.scene.json",
         replaced(scene, R"({"ref": 3, "component": "DialogueTreeController"})",
                  R"({"ref": 2, "component": "DialogueTreeController"})"),
         "Scenes/L1.scene.json: object 'Level' component 'GameManager' field 'Trees': object 'Door' has no "
         "DialogueTreeController component"},
        {"a wired call without its target", "Scenes/L1.scene.json",
         replaced(scene, R"({"target": 2, "method": "Begin"})", R"({"method": "Begin"})"),
         "Scenes/L1.scene.json: object 'Door' component 'Button' field 'onClick' entry 0 field 'target': "
         "required, "
         "but not set"},
        {"a check of a component's own", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "GModeClickSelect"},)",
                  R"({"type": "GModeClickSelect"}, {"type": "GModeMultiTouchUnit", "targetObj": 2},)"),
         "Scenes/L1.scene.json: object 'Door' component 'GModeMultiTouchUnit': has no SpriteRenderer to show "
         "the "
         "press"},
        {"a drag mode's setup", "Scenes/L1.scene.json",
         replaced(scene, R"("orthographicSize": 6.4})",
                  R"("orthographicSize": 6.4}, {"type": "GModeDragMove", "m_TargetPosition": [{"key": "in"}]})"),
         "Scenes/L1.scene.json: object 'Main Camera' component 'GModeDragMove': no collider on the object or "
         "below it: it can never be dragged"},
        {"a collision mode's target listed twice", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "GModeClickSelect"},)",
                  R"({"type": "GModeClickSelect"}, {"type": "GModeCollision", "collisionTargets": )"
                  R"([{"target": 2, "key": "a"}, {"target": 2, "key": "b"}]},)"),
         "Scenes/L1.scene.json: object 'Door' component 'GModeCollision': collisionTargets[1]: 'Door' is "
         "listed twice"},
        {"a collision mode no contact can reach", "Scenes/L1.scene.json",
         replaced(scene, R"("orthographicSize": 6.4})", R"("orthographicSize": 6.4}, {"type": "GModeCollision"})"),
         "Scenes/L1.scene.json: object 'Main Camera' component 'GModeCollision': has no collider or body on "
         "its object: no contact can reach it"},
        {"a sling without its body", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "GModeClickSelect"},)",
                  R"({"type": "GModeClickSelect"}, {"type": "GModeSlingShot", "shotObj": 2},)"),
         "Scenes/L1.scene.json: object 'Door' component 'GModeSlingShot': shotObj 'Door' has no Rigidbody2D to "
         "launch"},
        {"an overlap box of no size", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "GModeClickSelect"},)",
                  R"({"type": "GModeClickSelect"}, {"type": "GModeColliderOverlap", "rangeExtents": [0, 1, 1]},)"),
         "Scenes/L1.scene.json: object 'Door' component 'GModeColliderOverlap': rangeExtents must be positive: "
         "the box holds nothing"},
        {"a line mode that keeps no line", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "GModeClickSelect"},)",
                  R"({"type": "GModeClickSelect"}, {"type": "GModePhysicsLine", "m_MaxLineCount": 0},)"),
         "Scenes/L1.scene.json: object 'Door' component 'GModePhysicsLine': m_MaxLineCount below 1 destroys "
         "every line as it is finished"},
        {"an engine component's own check", "Scenes/L1.scene.json",
         replaced(scene, R"({"type": "BoxCollider2D"},)",
                  R"({"type": "BoxCollider2D"}, {"type": "ParticleSystem", "maxParticles": -5},)"),
         "Scenes/L1.scene.json: object 'Door' component 'ParticleSystem': maxParticles is negative; using 0"},
        {"a level without a stage", "Scenes/L1.scene.json",
         replaced(scene, R"("Trees": [{"ref": 3, "component": "DialogueTreeController"}])", R"("Trees": [])"),
         "Level Setting: level 'L1' has no stage (no GameManager with Trees)"},
        {"a level without a scene", "Level/Chapter.asset.json",
         R"({"type": "LevelChapterConfig", "Levels": ["Level/L1", "Level/L2"]})",
         "Level Setting_Lumio: level 'L2' has no scene"},
        {"a malformed graph", "Level/L1/Stage.graph.json", "{\"start\": ", "Level/L1/Stage.graph.json: "},
        {"a level whose scene is a folder", "Level/Chapter.asset.json",
         R"({"type": "LevelChapterConfig", "Levels": ["Level/L1", "Level/L2"]})",
         "Level Setting_Lumio: level 'L2': Scenes/L2.scene.json is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so faults do not add up from one to the next.
        auto files = clean;
        files[c.path] = c.text;
        // Both cases list Level/L2 in the chapter, so its asset must exist for the scene to be the
        // fault under test. The label picks them: rewording it in the table alone would leave the
        // file out. The std::string makes == compare characters; two const char* would compare
        // addresses.
        if (std::string(c.what) == "a level without a scene" || std::string(c.what) == "a level whose scene is a folder")
            files["Level/L2.asset.json"] = R"({"type": "LevelConfig", "Index": 1})";
        // A file written below Scenes/L2.scene.json makes that path a folder: it exists but is no
        // scene file, and the expected line tells this from a scene that is absent.
        if (std::string(c.what) == "a level whose scene is a folder") files["Scenes/L2.scene.json/notes.txt"] = "";
        const Outcome o = Validate(files);
        // EXPECT and not ASSERT, so a failed case does not keep the remaining ones from running.
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_NE(o.out.find(c.line), std::string::npos) << o.out;
    }
}

// Values the readers cannot use are reported like any other fault, never a stop of the validator.
TEST(AssetValidatorTest, UnreadableValuesAreReportedAndTheCheckGoesOn) {
    struct Case {
        const char* what;
        std::string path;
        std::string text;
        std::string line;
    };
    const std::map<std::string, std::string> clean = CleanFolder();
    // The first text fails in the parser: 1e400 is over the largest double, about 1.8e308, and
    // column 46, counted from 1, is where its first digit stands. The second is well-formed JSON
    // whose component type is the number 5; its line names the object 'Level' but no component, as
    // there is no type name to give.
    const Case cases[] = {
        {"a number beyond the double range", "Level/L1.asset.json",
         R"({"type": "LevelConfig", "Index": 0, "Money": 1e400})",
         "Level/L1.asset.json: line 1, column 46: number overflow parsing '1e400'"},
        {"a component type that is not a name", "Scenes/L1.scene.json",
         R"({"objects": [{"name": "Level", "components": [{"type": 5, "Trees": [1]}]}]})",
         "Scenes/L1.scene.json: object 'Level': every component needs a \"type\" name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = clean;
        // The case's text stands for the whole file here. The second case thus leaves a scene with
        // a single object and without the Door that the graph names, so other lines may come with
        // the expected one.
        files[c.path] = c.text;
        const Outcome o = Validate(files);
        // The same code as for the faults above: an unreadable value counts as an ordinary
        // finding.
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_NE(o.out.find(c.line), std::string::npos) << o.out;
    }
}

}  // namespace
