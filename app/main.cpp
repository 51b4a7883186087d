// Riddle Villa: command line, settings and the start of the application.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/DeploySettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/HttpModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/trace/Trace.h"
#include "engine/util/JsonUtil.h"
#include "level/LevelSetting.h"
#include "localization/LanguageChoice.h"
#include "localization/LocalizationSetting.h"
#include "platform/ZephApplication.h"
#include "shell/DesktopAnalyticsSdk.h"
#include "shell/DesktopAttributionSdk.h"
#include "shell/DesktopShell.h"
#include "shell/ShellModule.h"
#include "shell/SdkModule.h"
#include "shell/ShellSettings.h"
#include "shell/UiShellView.h"
#include "ui/UILaunchLoading.h"

namespace {

// Turns the command line into one run of the game: it parses and checks the options, opens the
// player's preferences, finds the assets, reads the shell and deployment settings, and installs
// the engine's modules before the first scene loads. The frame loop then steps the engine until
// the game asks to quit or a limit is met, after which the quit hooks run, requests drain and the
// engine shuts down. Errors end the run through Fail with one line on stderr: code 2 for arguments
// or scripts that are refused, code 1 for files, stores or scenes that cannot be used.
constexpr const char* kApp = "riddlevilla";
constexpr const char* kFirstScene = "ApplicationScene";
constexpr double kDrainSeconds = 5.0;  // longest wait for requests in flight at the end of a run

// CLI11 writes the parsed values straight into these fields. An empty string means the option was
// not given; the optionals tell an absent limit from a limit of 0, which ends the run before its
// first frame.
struct Options {
    bool headless = false;
    std::string size;
    int fps = 60;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::string scene;
    std::optional<int> level;
    std::string input;
    std::vector<std::string> screenshots;
    std::string trace;
    std::string frameTimes;
    std::string log;
    std::string dataDir;
    std::string assets;
    std::string shell;
    std::string deploy;
    std::string lang;
    bool dumpPrefs = false;
    bool version = false;
};

// Hands the code back so that main can report and leave in a single return statement.
int Fail(int code, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", kApp, line.c_str());
    return code;
}

// For a binary in /opt/rv/bin this tries /opt/rv/bin/assets, then
// /opt/rv/bin/../share/riddlevilla/assets, then the path compiled in. That last one is returned
// unchecked; main tests that the folder exists.
std::filesystem::path DefaultAssets(const char* argv0) {
    // Next to the binary when installed, else the source tree it was built from.
    std::error_code ec;
    // Linux keeps this link pointing at the running binary, while argv[0] may be a bare name found
    // through PATH, so argv[0] is only the fallback. The error_code overloads keep a failure from
    // throwing.
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    for (auto candidate : {exe.parent_path() / "assets", exe.parent_path() / ".." / "share" / kApp / "assets"}) {
        // Asking for a Scenes folder inside keeps an unrelated folder called assets from being
        // picked.
        if (std::filesystem::is_directory(candidate / "Scenes", ec)) return candidate;
    }
    return RV_DEFAULT_ASSETS;
}

// Builds one object keyed by preference name, so an int preference "coins" holding 3 becomes
// "coins": {"type": "int", "value": 3}. Starting from object() makes an empty store come out as an
// empty object rather than null, in line with what main prints when there is no store.
std::string DumpPrefs(const engine::PreferenceStore& store) {
    engine::Json out = engine::Json::object();
    for (const auto& e : store.Entries()) {
        engine::Json item;
        switch (e.type) {
            case engine::PrefType::Int:
                item["type"] = "int";
                item["value"] = e.i;
                break;
            case engine::PrefType::Float:
                item["type"] = "float";
                item["value"] = engine::JsonUtil::FloatValue(static_cast<float>(e.f));
                break;
            case engine::PrefType::String:
                item["type"] = "string";
                item["value"] = e.s;
                break;
        }
        out[e.key] = std::move(item);
    }
    return engine::JsonUtil::Dump(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Must outlive the parse: the options added below hold references to these fields.
    Options o;
    CLI::App app{"Riddle Villa, a brain-teaser puzzle game.", kApp};
    // Has to come before the add calls, because CLI11 gives each option these defaults when it is
    // added. The help texts therefore state their defaults themselves.
    app.option_defaults()->always_capture_default(false);
    app.add_flag("--headless", o.headless, "Run without a window: software rendering, fixed frame time");
    app.add_option("--size", o.size, "Window size WxH (the logical screen stays 720x1280)");
    // The lower bound of 1 also protects the frame length worked out further down as 1.0 / fps.
    app.add_option("--fps", o.fps, "Frames per second of a headless run (default 60)")->check(CLI::Range(1, 1000));
    app.add_option("--seconds", o.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", o.scene, "Start in this scene (development)");
    // No range check is possible yet: the size of the catalogue is known only once the shell is
    // installed, so main checks the position there.
    app.add_option("--level", o.level, "Hand over to catalogue position N after start-up, as a first play");
    app.add_option("--input", o.input, "Play scripted pointer and key input from a JSON file");
    app.add_option("--screenshot", o.screenshots, "T:FILE, a PNG of the screen at game time T; repeatable");
    app.add_option("--trace", o.trace, "Write the event trace (JSON lines) to FILE");
    app.add_option("--frame-times", o.frameTimes,
                   "Write each frame's cost to FILE: CSV lines frame,t,logic_ms,render_ms");
    app.add_option("--log", o.log, "Write the log to FILE");
    app.add_option("--data-dir", o.dataDir, "Player data folder (default $XDG_DATA_HOME/riddlevilla)");
    app.add_option("--assets", o.assets, "Asset folder");
    app.add_option("--shell", o.shell, "Desktop shell settings FILE (JSON)");
    app.add_option("--deploy", o.deploy, "Deployment settings FILE (default: Deploy.json in the asset folder)");
    app.add_option("--lang", o.lang, "Show the game in this language for the run: zh or en (not kept)")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_flag("--dump-prefs", o.dumpPrefs, "Print every stored preference as JSON and exit");
    app.add_flag("--version", o.version, "Print the version and exit");
    try {
        // CallForHelp is itself a kind of ParseError, so its handler must stay first; otherwise
        // --help would end with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Some parse errors span several lines; flattening them keeps the report to one line.
        for (char& c : what) {
            if (c == '\n') c = ' ';
        }
        return Fail(2, what + " (see --help)");
    }
    if (o.version) {
        std::cout << kApp << " " << RV_VERSION << "\n";
        return 0;
    }
    engine::RenderSetup::Options display;
    display.headless = o.headless;
    display.title = "Riddle Villa";
    display.size = o.size;
    display.screenshots = o.screenshots;
    // Refused display options end the run here, before the data folder or the store is touched.
    if (std::string bad; !engine::RenderSetup::Validate(display, bad)) return Fail(2, bad);

    // Read early so that a bad script fails before the store is opened. The engine takes ownership
    // only after its modules are installed.
    std::unique_ptr<engine::ScriptedInput> script;
    if (!o.input.empty()) {
        std::string error;
        // A level's solution script also names its catalogue position ("level"), for the tools.
        script = engine::ScriptedInput::FromFile(o.input, error, {"level"});
        if (!script) return Fail(2, error);
    }

    // The player's data folder and preference store.
    std::filesystem::path dataDir = engine::DataPaths::DataDirectory(
        o.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.dataDir), kApp);
    std::string error;
    if (o.dumpPrefs) {
        // Reading only: a dump works on a read-only store and never changes one; no store is an empty one.
        std::error_code missing;
        // exists also returns false when the path cannot be examined, for instance for lack of
        // permission, and then sets the error code. Such a case goes on to OpenReadOnly and is
        // reported, instead of passing for an empty store.
        if (!std::filesystem::exists(dataDir / "prefs.db", missing) && !missing) {
            std::cout << "{}\n";
            return 0;
        }
        auto store = engine::PreferenceStore::OpenReadOnly(dataDir / "prefs.db", error);
        if (!store) return Fail(1, error);
        std::cout << DumpPrefs(*store) << "\n";
        return 0;
    }
    engine::Logger& logger = engine::Logger::Instance();
    // The log file is opened before the store so that messages from a recovery can reach it.
    if (!o.log.empty() && !logger.OpenFile(o.log, error)) return Fail(1, error);
    // A damaged store is kept aside and rebuilt from what can still be read (logged); the game tells the player.
    auto store = engine::PreferenceStore::OpenOrRecover(dataDir / "prefs.db", error);
    if (!store) return Fail(1, error);

    std::filesystem::path assets = o.assets.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(o.assets);
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) return Fail(1, "asset folder " + assets.string() + " not found");

    shell::ShellSettings shellSettings;
    if (!o.shell.empty()) {
        if (!std::filesystem::is_regular_file(o.shell, ec)) return Fail(1, "cannot read shell settings " + o.shell);
        std::vector<std::string> problems;
        shellSettings = shell::ShellSettings::FromFile(o.shell, problems);
        // Problems here are only warnings: the run goes on with the settings that FromFile
        // returned.
        for (const std::string& p : problems) std::fprintf(stderr, "%s: shell settings %s\n", kApp, p.c_str());
    }
    // Kept as a value of its own, because shellSettings is moved into the desktop shell further
    // down and must not be read after that.
    const bool networkOff = shellSettings.network == shell::ShellSettings::Network::Off;

    // Deployment settings: the file given, else the asset folder's own when it has one.
    {
        const std::filesystem::path deployFile =
            o.deploy.empty() ? assets / rv::DeploySettings::kFileName : std::filesystem::path(o.deploy);
        // A file named on the command line is read even if it does not exist, so that its absence
        // is an error; the asset folder's own file may be missing without a word.
        if (!o.deploy.empty() || std::filesystem::exists(deployFile, ec)) {
            std::vector<std::string> problems;
            auto deploy = rv::DeploySettings::FromFile(deployFile, error, problems);
            if (!deploy) return Fail(1, "deploy settings " + error);
            for (const std::string& p : problems)
                std::fprintf(stderr, "%s: deploy settings %s\n", kApp, p.c_str());
            // Must happen before the HTTP module is set up below, which takes its CA bundle from
            // the current settings.
            rv::DeploySettings::SetCurrent(std::move(*deploy));
        }
    }

    engine::EngineConfig config;
    config.assetsRoot = assets;
    config.dataDir = dataDir;
    config.headless = o.headless;
    config.fps = o.fps;
    engine::Engine game(config);
    if (!o.trace.empty() && !game.trace().Open(o.trace, error)) return Fail(1, error);
    std::ofstream frameTimes;
    if (!o.frameTimes.empty()) {
        frameTimes.open(o.frameTimes, std::ios::trunc);
        if (!frameTimes) return Fail(1, "cannot write frame times to " + o.frameTimes);
        frameTimes << "frame,t,logic_ms,render_ms\n";
    }
    // Call it after a Step, since it reads the cost of the last frame and the clock as that step
    // left them. Without --frame-times it does nothing.
    auto recordFrame = [&]() {
        if (!frameTimes.is_open()) return;
        const engine::FrameCost& cost = game.lastFrameCost();
        char line[96];
        std::snprintf(line, sizeof line, "%llu,%.4f,%.3f,%.3f\n", static_cast<unsigned long long>(game.time().frameCount),
                      game.time().unscaledTime, cost.logicMs, cost.renderMs);
        frameTimes << line;
    };
    if (!engine::RenderSetup::Install(game, display, error)) return Fail(1, error);
    // The engine takes over the store here, so the local variable must not be used again.
    game.SetPrefs(std::move(store));
    engine::PhysicsModule::Of(game);  // project layers and gravity before the first scene
    auto& http = engine::HttpModule::Of(game);
    // The bundle and the network switch are set before the shell, the SDKs and the first scene
    // exist, so requests from those already follow them.
    http.SetCaBundle(rv::DeploySettings::Current().caBundle);
    http.SetNetworkAvailable(!networkOff);
    rv::LocalizationSetting::InstallHook();
    // The option's own check lets only zh and en get this far.
    if (!o.lang.empty()) rv::LanguageChoice::CommandLine() = rv::LanguageChoice::ParseCode(o.lang);
    shell::DesktopShell::Environment shellEnvironment;
    shellEnvironment.dataDir = dataDir;
    shellEnvironment.assetsRoot = assets;
    shellEnvironment.openUrls = !o.headless;  // headless runs never start a browser
    auto& desktopShell =
        shell::ShellModule::Install(game, std::make_unique<shell::DesktopShell>(std::move(shellSettings), shellEnvironment));
    if (!o.headless) desktopShell.SetView(std::make_shared<shell::UiShellView>());  // toasts and adverts on screen
    shell::SdkModule::Install(game, std::make_unique<shell::DesktopAnalyticsSdk>(),
                              std::make_unique<shell::DesktopAttributionSdk>());
    if (script) {
        // Attach needs the script while this pointer still owns it; the next line moves it away
        // and leaves the pointer null.
        script->Attach(game);
        game.AddInputSource(std::move(script));
    }

    // Tests whether the option was given, not its value: position 0 is a valid choice.
    if (o.level) {
        // The edition's catalogue, which needs the shell to tell the edition.
        const int count = static_cast<int>(rv::LevelSetting::Instance()->Levels().size());
        if (*o.level < 0 || *o.level >= count) {
            // With 40 levels the message ends in "40 levels (positions 0 to 39)". An empty
            // catalogue is worded apart, as its range would read 0 to -1.
            const std::string size = count == 0 ? "no levels"
                                                 : std::to_string(count) + " levels (positions 0 to " +
                                                       std::to_string(count - 1) + ")";
            return Fail(2, "--level " + std::to_string(*o.level) + ": the catalogue has " + size);
        }
        // Has to be set before the first scene loads below, since start-up is what hands over to
        // the level.
        rv::UILaunchLoading::StartLevelOverride = *o.level;
    }

    const std::string first = o.scene.empty() ? kFirstScene : o.scene;
    {
        // A first scene that does not load is one line on the console, with its first error; the
        // messages of a load that works are shown as usual once it is done.
        std::vector<std::pair<engine::LogType, std::string>> held;
        const bool wasOn = logger.outputEnabled();
        // Console output is off during the load while the handler below collects the messages, so
        // they can be shown or summed up once the outcome is known.
        logger.SetOutputEnabled(false);
        auto id = logger.messageReceived.Connect(
            [&](const std::string& message, const std::string&, engine::LogType type) { held.emplace_back(type, message); });
        const bool loaded = game.scenes().LoadSceneNow(first);
        // The handler writes into held by reference, so it must be gone before this block ends.
        logger.messageReceived.Disconnect(id);
        // The application object switches console output off when it is created; that stays so.
        const bool consoleOn = wasOn && rv::ZephApplication::instance() == nullptr;
        logger.SetOutputEnabled(consoleOn);
        if (!loaded) {
            std::string reason;
            // Only the first error or exception is quoted; later ones often just follow from it.
            for (const auto& [type, message] : held) {
                if (type == engine::LogType::Error || type == engine::LogType::Exception) {
                    reason = ": " + message;
                    break;
                }
            }
            return Fail(1, "cannot start: scene '" + first + "' did not load" + reason);
        }
        // Replays the held messages in their original order, unless the console is meant to stay
        // quiet.
        for (const auto& [type, message] : held) {
            if (consoleOn) std::fprintf(stderr, "%s\n", engine::Logger::ConsoleLine(type, message).c_str());
        }
    }

    // Headless runs step exact frames, as fast as they can when limited; a window keeps to real time
    // at 60 frames a second.
    const bool limited = o.seconds.has_value() || o.frames.has_value();
    // Used only by headless runs without a limit; at the default 60 it is about 16.7 ms.
    const auto frameLength = std::chrono::duration<double>(1.0 / o.fps);
    auto nextFrame = std::chrono::steady_clock::now();
    engine::FramePacer pacer(60);
    const engine::TimeState& t = game.time();
    while (!game.quitRequested()) {
        // Limits are tested before a step, so --frames 3 stops as soon as the count reaches 3 and
        // does not start another frame.
        if (o.frames && static_cast<long long>(t.frameCount) >= *o.frames) break;
        // The small tolerance absorbs rounding in the summed frame times. Sixty steps of 1/60 may
        // add up to a hair under 1.0, and --seconds 1 would then run a 61st frame.
        if (o.seconds && t.unscaledTime >= *o.seconds - 1e-9) break;
        if (!o.headless) {
            // In a window the pacer sets the pace, whatever --fps says, and what Wait returns is
            // passed on as the step's argument.
            game.Step(pacer.Wait());
            recordFrame();
            continue;
        }
        game.Step();
        recordFrame();
        if (!limited) {
            // The next deadline counts from the last deadline, not from now, so one late wake-up
            // does not shift all later frames. After a stall the deadlines lie in the past and
            // sleep_until returns at once until the loop has caught up.
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            std::this_thread::sleep_until(nextFrame);
        }
    }
    // Quitting counts as going to the background: what the quit hooks send is waited for.
    game.BroadcastQuit();
    http.Drain(kDrainSeconds);  // returns at once when nothing is in flight
    game.Shutdown();
    if (auto* render = game.FindModule<engine::RenderModule>()) {
        // The body returns on its first pass, so one pending screenshot is enough to fail the run,
        // and only that one is named.
        for (const auto& shot : render->screenshots().pending()) {
            return Fail(1, "screenshot " + shot.file.string() + " at " + std::to_string(shot.time) +
                               " s not taken: the run ended at " + std::to_string(t.unscaledTime) + " s");
        }
        if (render->screenshotFailures() > 0) return Fail(1, "a screenshot could not be written (see the log)");
    }
    return 0;
}
