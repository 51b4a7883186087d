// The window side: letterboxing, window events into the engine, the start options, and runs of the
// game binary in a window under a virtual display and headless.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageComparison.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PlatformWindow.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSetup.h"
#include "engine/render/ScreenshotSchedule.h"
#include "engine/render/WindowInput.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Checks how the window side maps points, feeds SDL events to the engine, parses start options and
// gets pictures out. The event tests hand made-up SDL events to a WindowInput and then begin an
// input frame, because the results are read from the engine's InputState after that frame has
// begun. The option tests parse text and install the render module without a window. The game
// binary tests start a separate process through the shell, then judge its exit status, its error
// output and the picture it wrote against a golden one. The last test presents to an offscreen
// window and counts the rows sent.
const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";

TEST(Letterbox, FitsThePortraitScreenWithBars) {
    struct Case {
        int w, h;
        Rect area;
    };
    // The area keeps the 720:1280 shape at the largest scale that fits, centred. For 1920x1080 the
    // height decides: 1080 / 1280 = 0.84375, so the width is 720 * 0.84375 = 607.5 and each side
    // bar is (1920 - 607.5) / 2 = 656.25. The offsets may thus be fractions of a pixel.
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},           {360, 640, {0, 0, 360, 640}},
        {1000, 1280, {140, 0, 720, 1280}},  // wide: bars left and right
        {720, 1600, {0, 160, 720, 1280}},   // tall: bars above and below
        {1920, 1080, {656.25f, 0, 607.5f, 1080}},
    };
    for (const Case& c : cases) {
        Letterbox box(c.w, c.h, 720, 1280);
        EXPECT_FLOAT_EQ(box.area().x, c.area.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.area().y, c.area.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.area().width, c.area.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.area().height, c.area.height) << c.w << "x" << c.h;
    }
    // Window points (top-left origin) to logical pixels (bottom-left origin) and back.
    Letterbox box(1000, 1280, 720, 1280);
    // The scale is 1 here and the left bar is 140 wide, so the window's top-left picture corner
    // (140, 0) is logical (0, 1280): the bar is taken off x and y is turned over.
    EXPECT_EQ(box.ToLogical({140, 0}), (Vector2{0, 1280}));
    EXPECT_EQ(box.ToLogical({860, 1280}), (Vector2{720, 0}));
    // x is 500 - 140 = 360 and y is 1280 - 1000 = 280.
    EXPECT_EQ(box.ToLogical({500, 1000}), (Vector2{360, 280}));
    const Vector2 back = box.ToWindow(box.ToLogical({321, 456}));
    EXPECT_FLOAT_EQ(back.x, 321);
    EXPECT_FLOAT_EQ(back.y, 456);
    // At half size a window point counts for two logical pixels: x is 90 / 0.5 = 180, y is 1280 -
    // 160 / 0.5 = 960. The event tests below use the same scale.
    Letterbox half(360, 640, 720, 1280);
    EXPECT_EQ(half.ToLogical({90, 160}), (Vector2{180, 960}));
}

class WindowEvents : public testing::Test {
protected:
    // The 360x640 window has no bars, so expected positions are just doubled, with y turned over.
    WindowEvents() : input_(Letterbox(360, 640, 720, 1280)) {}
    void Send(const SDL_Event& e) { input_.Handle(e, h_.engine()); }
    // SDL_Event is a union, so motion and button events must be filled through their own members;
    // writing the button fields for a motion event would put x and y in the wrong place.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, not pixels: 0.25, 0.25 is the point
    // (90, 160) in this window.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // Begins the next input frame, so that events sent before it can be read. The reference is to
    // the engine's own state, so a test may keep it and see later frames through it.
    InputState& Frame() {
        h_.engine().input().BeginFrame(1.0f / 60);
        return h_.engine().input();
    }
    testing_support::EngineHarness h_;
    WindowInput input_;
};

TEST_F(WindowEvents, TheMouseIsFingerZeroInLogicalPixels) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 90, 160));
    InputState& in = Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{180, 960}));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // Motion and release arrive in the same frame; the position must be that of the move, 100 * 2
    // = 200, and the release must still be reported.
    Send(Mouse(SDL_MOUSEMOTION, 100, 160));
    Send(Mouse(SDL_MOUSEBUTTONUP, 100, 160));
    Frame();
    EXPECT_EQ(in.mousePosition(), (Vector2{200, 960}));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // Mouse events made from touches are left to the touch events.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    // Two frames pass so that the finger released above is gone from the count. No release follows
    // the made-up press, so had it been accepted, its finger would still be down and counted.
    Frame();
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(WindowEvents, TouchFingersAreNumberedFromOne) {
    // The SDL ids are arbitrary, so they are mapped to small numbers in the order the fingers go
    // down: 9001 becomes 1 and 42 becomes 2.
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    InputState& in = Frame();
    ASSERT_EQ(in.allTouches().size(), 2u);
    EXPECT_EQ(in.allTouches()[0].fingerId, 1);
    EXPECT_EQ(in.allTouches()[0].position, (Vector2{180, 960}));
    EXPECT_EQ(in.allTouches()[1].fingerId, 2);
    Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
    // The release gets a frame of its own before a new finger goes down and takes over its number.
    Frame();
    Send(Finger(SDL_FINGERDOWN, 7, 0.75f, 0.75f));  // takes the free number 1 again
    Send(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.75f));
    Frame();
    // The touches are looked up by number, since the order in the list after a number is reused is
    // not part of what is tested. Finger 1 is at 0.75 * 720 = 540 and 1280 - 0.75 * 1280 = 320.
    bool sawNew = false;
    for (const Touch& t : in.allTouches()) {
        if (t.fingerId == 1) sawNew = t.position == Vector2{540, 320};
        if (t.fingerId == 2) {
            EXPECT_EQ(t.position, (Vector2{360, 320}));
        }
    }
    EXPECT_TRUE(sawNew);
    Send(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f));  // never went down: ignored
    Frame();
    EXPECT_EQ(in.allTouches().size(), 2u);
}

TEST_F(WindowEvents, FocusPauseAndQuit) {
    Engine& e = h_.engine();
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(e.focused());
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(e.focused());
    // Neither minimising nor restoring may be taken for a wish to quit.
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(e.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(e.quitRequested());
}

TEST(RenderSetup, ReadsSizesAndScreenshotTimes) {
    struct SizeCase {
        const char* text;
        bool ok;
        int w, h;
    };
    // Either case of the x separates the numbers. Both must be positive, nothing may follow the
    // second, and there is an upper limit that 99999 exceeds.
    const SizeCase sizes[] = {{"540x960", true, 540, 960}, {"720X1280", true, 720, 1280},
                              {"0x10", false, 0, 0},       {"10x", false, 0, 0},
                              {"axb", false, 0, 0},        {"10x10x10", false, 0, 0},
                              {"-5x10", false, 0, 0},      {"99999x10", false, 0, 0}};
    for (const SizeCase& c : sizes) {
        int w = 0, h = 0;
        std::string error;
        EXPECT_EQ(RenderSetup::ParseSize(c.text, w, h, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            // The message must name the option, so that the user knows which argument to correct.
            EXPECT_NE(error.find("--size"), std::string::npos) << error;
        }
    }
    struct ShotCase {
        const char* text;
        bool ok;
        double t;
        const char* file;
    };
    // The text is split at the first colon, so the file name may hold more of them:
    // 0.5:/tmp/a:b.png gives 0.5 and /tmp/a:b.png. Time 0 is allowed, but negative times and nan
    // are refused, as is an empty file name.
    const ShotCase shots[] = {{"1:x.png", true, 1, "x.png"}, {"0.5:/tmp/a:b.png", true, 0.5, "/tmp/a:b.png"},
                              {"0:y.png", true, 0, "y.png"}, {"-1:x.png", false, 0, ""},
                              {"x.png", false, 0, ""},       {"1:", false, 0, ""},
                              {"one:x.png", false, 0, ""},   {"nan:x.png", false, 0, ""}};
    for (const ShotCase& c : shots) {
        ScreenshotSchedule::Request r;
        std::string error;
        EXPECT_EQ(ScreenshotSchedule::Parse(c.text, r, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r.time, c.t);
            EXPECT_EQ(r.file, c.file);
        } else {
            EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
        }
    }
}

TEST(RenderSetup, HeadlessInstallAddsTheModuleAndItsScreenshots) {
    testing_support::EngineHarness h(kRoot);
    RenderSetup::Options o;
    o.headless = true;
    o.screenshots = {"2:a.png", "1:b.png"};
    std::string error;
    // A size without an x fails to parse. The remaining options are valid, so only the size can
    // make the install fail, and the same options succeed once it is corrected.
    o.size = "12";
    EXPECT_FALSE(RenderSetup::Install(h.engine(), o, error));
    EXPECT_EQ(h.engine().FindModule<RenderModule>(), nullptr) << "a bad option leaves the engine alone";
    o.size = "540x960";
    ASSERT_TRUE(RenderSetup::Install(h.engine(), o, error)) << error;
    auto* m = h.engine().FindModule<RenderModule>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->screenshots().pending().size(), 2u);
    EXPECT_EQ(m->screenshots().pending()[0].file, "b.png") << "in time order";
    EXPECT_EQ(m->screen().width(), 720) << "the logical screen does not follow the window size";
    EXPECT_EQ(m->window(), nullptr);
}

// The game binary, run through the shell; its exit status and what it printed.
struct ShellRun {
    // The exit code, or -1 when the run did not end by a normal exit.
    int status;
    // Standard error only; standard output is not captured.
    std::string err;
};
// Waits for the command to end, then reads the file its standard error went to. The redirection is
// appended to the text, so the command should be a single one: in a list it would apply to the
// last part alone.
ShellRun Shell(const std::string& command, const std::filesystem::path& errFile) {
    const int raw = std::system((command + " 2> '" + errFile.string() + "'").c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, not the exit code, so it has to be unpacked before it is
    // compared with 0.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// Keeps spaces and other special characters from being read by the shell. The path itself must
// hold no single quote, which would end the quoting early.
std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

class GameBinary : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(RV_BINARY)) GTEST_SKIP() << "no game binary at " << RV_BINARY;
        // Until the application wires the window in, it refuses --screenshot.
        ShellRun probe = Shell(
            Quote(RV_BINARY) + " --headless --frames 1 --screenshot 0:" + Quote(dir_.path() / "p.png") +
                " --assets " + Quote(kRoot) + " --scene RenderShowcase --data-dir " + Quote(dir_.path()),
            dir_.path() / "probe.txt");
        // Only this message skips the test. If the probe fails in another way, the test still runs
        // and reports the failure itself.
        if (probe.err.find("--screenshot is not available in this build yet") != std::string::npos) {
            GTEST_SKIP() << "the game binary has no drawing yet (RenderSetup is not in app/main.cpp)";
        }
    }
    // Starts with a space, so it can be put straight after the other arguments.
    std::string Args(const std::string& more) const {
        return " --assets " + Quote(kRoot) + " --scene RenderShowcase --data-dir " + Quote(dir_.path()) +
               " " + more;
    }
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    static void ExpectGoldenPicture(const std::filesystem::path& file) {
        PixelImage shot, golden;
        std::string error;
        ASSERT_TRUE(ImageCodec::Load(file, shot, error)) << error;
        ASSERT_TRUE(ImageCodec::Load(kRoot / "golden" / "RenderShowcase.png", golden, error)) << error;
        auto r = ImageComparison::Compare(shot, golden, {16, 0.002});
        EXPECT_TRUE(r.matches) << r.differing << " pixels differ";
    }
    testing_support::TempDir dir_;
};

TEST_F(GameBinary, HeadlessScreenshotOfTheShowcase) {
    const auto shot = dir_.path() / "headless.png";
    ShellRun r = Shell(Quote(RV_BINARY) + " --headless --seconds 1.5" + Args("--screenshot 1:" + Quote(shot)),
                       dir_.path() / "err.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectGoldenPicture(shot);
    // The run ends at 0.5 seconds, before the screenshot is due at 1. The picture from the first
    // run still lies at that path, so the status and the message are checked, not the file.
    ShellRun late =
        Shell(Quote(RV_BINARY) + " --headless --seconds 0.5" + Args("--screenshot 1:" + Quote(shot)),
              dir_.path() / "err2.txt");
    EXPECT_NE(late.status, 0) << "a screenshot after the end of the run is an error";
    EXPECT_NE(late.err.find("not taken"), std::string::npos) << late.err;
}

TEST_F(GameBinary, OpensAWindowUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto shot = dir_.path() / "window.png";
    // The -a lets xvfb-run pick a free display number, so a display already in use does not break
    // the run. The picture is held to the same golden file as the headless one.
    ShellRun r =
        Shell("xvfb-run -a " + Quote(RV_BINARY) + " --seconds 2" + Args("--screenshot 1:" + Quote(shot)),
              dir_.path() / "err.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectGoldenPicture(shot);
}

TEST_F(GameBinary, WithoutADisplayFailsWithOneLine) {
    // The variables are removed for the child process only. SDL_VIDEODRIVER goes too, since a
    // driver chosen there could work without a display and hide the failure.
    ShellRun r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Quote(RV_BINARY) +
                           " --seconds 1" + Args(""),
                       dir_.path() / "err.txt");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// The window's own surface (the software renderer asked for, on the offscreen video driver): a frame
// sends only the rows that changed since the last one, and nothing when none did.
TEST(WindowSurface, SendsOnlyTheRowsThatChanged) {
    // SDL reads these while the window is opened, so they must be set before it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    engine::PlatformWindow::Options options;
    options.width = 720;
    options.height = 1280;
    std::string error;
    auto window = engine::PlatformWindow::Open(options, error);
    // Cleared before the ASSERT, which may leave the test, so that later windows and child
    // processes do not inherit them.
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->rendererName(), "window surface");
    engine::RenderTexture screen(720, 1280);
    screen.Clear(engine::Color32{20, 40, 60, 255});
    window->Present(screen);
    EXPECT_EQ(window->lastUploadedRows(), 1280) << "the first frame goes whole";
    window->Present(screen);
    EXPECT_EQ(window->lastUploadedRows(), 0);
    // The two patches cover rows 300 to 309 and 330 to 334. The count is of the whole span from
    // first to last changed row, 334 - 300 + 1 = 35, not 10 + 5 = 15.
    screen.Clear(engine::Color32{200, 0, 0, 255}, engine::RectInt{100, 300, 50, 10});
    screen.Clear(engine::Color32{0, 200, 0, 255}, engine::RectInt{600, 330, 20, 5});
    window->Present(screen);
    EXPECT_EQ(window->lastUploadedRows(), 35) << "rows 300 to 334";
}

}  // namespace
