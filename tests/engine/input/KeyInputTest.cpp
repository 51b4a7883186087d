// Keys: down, held and up per frame, key names, the window's key events and key steps of input scripts.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Letterbox.h"
#include "engine/render/WindowInput.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::ScriptedInput;

// What one frame shows of a key: "D" down, "H" held, "U" up, in that order; "-" for nothing.
std::string Seen(const InputState& in, KeyCode k) {
    // The frame of a press gives "DH" since the key counts as held at once; the frame of a release
    // gives "U" alone because it no longer does.
    std::string s;
    if (in.GetKeyDown(k)) s += 'D';
    if (in.GetKey(k)) s += 'H';
    if (in.GetKeyUp(k)) s += 'U';
    return s.empty() ? "-" : s;
}

struct KeySequence {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    // Events pushed before each frame: +P down, -P up.
    std::vector<std::vector<bool>> framesOfEvents;
    // One entry a frame, so as long as framesOfEvents; the vectors are compared whole and a
    // different length fails.
    std::vector<std::string> seen;
};

class KeysPerFrame : public ::testing::TestWithParam<KeySequence> {};

TEST_P(KeysPerFrame, EachDownAndUpIsSeenInExactlyOneFrame) {
    const KeySequence& c = GetParam();
    InputState in;
    std::vector<std::string> seen;
    for (const auto& events : c.framesOfEvents) {
        // Events only queue up here; BeginFrame is what turns them into the state that Seen reads,
        // so the pushes must come before it.
        for (bool down : events) in.PushKey({KeyCode::P, down});
        in.BeginFrame(0.02f);
        seen.push_back(Seen(in, KeyCode::P));
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_FALSE(in.GetKey(KeyCode::Q)) << "other keys are untouched";
}

// The rule behind the expected values: a key changes at most once a frame, and what is left waits
// for the next. Four events in one frame (down, up, down, up) therefore take four frames to show,
// "DH", "U", "DH", "U", and the fifth is quiet. A down for a key already down, or an up for one
// that is not, is dropped and uses up no frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeysPerFrame,
    ::testing::Values(
        KeySequence{"PressHoldRelease", {{true}, {}, {}, {false}, {}}, {"DH", "H", "H", "U", "-"}},
        KeySequence{"DownAndUpInOneFrame", {{true, false}, {}, {}}, {"DH", "U", "-"}},
        KeySequence{"TwoPressesInOneFrame", {{true, false, true, false}, {}, {}, {}, {}},
                    {"DH", "U", "DH", "U", "-"}},
        KeySequence{"UpAndDownAgainWhileHeld", {{true}, {false, true}, {}, {}}, {"DH", "U", "DH", "H"}},
        KeySequence{"RepeatedDownsAreNoNewDown", {{true}, {true}, {true, true}, {false}}, {"DH", "H", "H", "U"}},
        KeySequence{"UpOfAKeyNotDownIsNothing", {{false}, {}, {true}}, {"-", "-", "DH"}}),
    [](const ::testing::TestParamInfo<KeySequence>& p) { return std::string(p.param.name); });

TEST(Keys, AnyKeyAndReleaseOnFocusLoss) {
    InputState in;
    in.PushKey({KeyCode::Escape, true});
    in.PushKey({KeyCode::F11, true});
    in.BeginFrame(0.02f);
    EXPECT_TRUE(in.anyKey());
    EXPECT_TRUE(in.anyKeyDown());
    in.BeginFrame(0.02f);
    EXPECT_TRUE(in.anyKey());
    // Two keys went down together, and neither is new in the second frame: the limit of one change
    // a frame holds for a key by itself, not for the keyboard.
    EXPECT_FALSE(in.anyKeyDown());

    // A down still queued is lifted too; the releases are seen once, in the next frame.
    in.PushKey({KeyCode::Space, true});
    // Called while Space is still in the queue, before a frame has seen it. Its release has to be
    // queued behind the down, or Space would stay held with no event left to lift it.
    in.ReleaseKeys();
    in.BeginFrame(0.02f);
    EXPECT_EQ(Seen(in, KeyCode::Escape), "U");
    EXPECT_EQ(Seen(in, KeyCode::F11), "U");
    EXPECT_EQ(Seen(in, KeyCode::Space), "DH") << "its down and up are seen in two frames";
    in.BeginFrame(0.02f);
    EXPECT_EQ(Seen(in, KeyCode::Space), "U");
    EXPECT_FALSE(in.anyKey());
}

TEST(KeyNames, EveryKeyIsFoundByItsNameInAnyCase) {
    std::vector<KeyCode> keys{KeyCode::Backspace, KeyCode::Tab,       KeyCode::Return,     KeyCode::Escape,
                              KeyCode::Space,     KeyCode::UpArrow,   KeyCode::DownArrow,  KeyCode::RightArrow,
                              KeyCode::LeftArrow};
    // The loops walk over the numeric values, so they rely on the letters, the digits and the
    // function keys being consecutive in KeyCode; the size check below fails if one of the ranges
    // has a gap.
    for (int c = static_cast<int>(KeyCode::A); c <= static_cast<int>(KeyCode::Z); ++c) keys.push_back(KeyCode(c));
    for (int c = static_cast<int>(KeyCode::Alpha0); c <= static_cast<int>(KeyCode::Alpha9); ++c)
        keys.push_back(KeyCode(c));
    for (int c = static_cast<int>(KeyCode::F1); c <= static_cast<int>(KeyCode::F12); ++c) keys.push_back(KeyCode(c));
    ASSERT_EQ(keys.size(), 9u + 26u + 10u + 12u);
    for (KeyCode k : keys) {
        const std::string name(engine::KeyCodeName(k));
        // An assertion, since without a name there is nothing to parse back for this key.
        ASSERT_FALSE(name.empty()) << static_cast<int>(k);
        EXPECT_EQ(engine::ParseKeyCode(name), k) << name;
        std::string lower = name;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(engine::ParseKeyCode(lower), k) << lower;
    }
    EXPECT_EQ(engine::KeyCodeName(KeyCode::P), "P");
    EXPECT_EQ(engine::KeyCodeName(KeyCode::F11), "F11");
    EXPECT_EQ(engine::ParseKeyCode("7"), KeyCode::Alpha7);
    EXPECT_EQ(engine::KeyCodeName(KeyCode::None), "");
    // A number that belongs to no key gets the same empty name as None, so callers can test for
    // empty.
    EXPECT_EQ(engine::KeyCodeName(KeyCode(300)), "");
    // Names must match as a whole: no short forms ("Esc", "Up"), nothing extra ("PP"), and F0 and
    // F13 lie just outside F1 to F12.
    for (const char* bad : {"", "F13", "F0", "Esc", "PP", "?", "Alpha10", "Up"}) {
        EXPECT_FALSE(engine::ParseKeyCode(bad).has_value()) << bad;
    }
}

TEST(KeyFacade, ReadsTheRunningEnginesKeys) {
    testing_support::EngineHarness h;
    // The facade is static and takes no engine; it finds the one the harness keeps running, so the
    // harness must outlive these calls. The push shows only after the Step, which begins a frame.
    h.engine().input().PushKey({KeyCode::P, true});
    h.Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::P));
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::P));
    EXPECT_TRUE(engine::Input::anyKeyDown());
    h.engine().input().PushKey({KeyCode::P, false});
    h.Step();
    EXPECT_FALSE(engine::Input::GetKey(KeyCode::P));
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::P));
    EXPECT_FALSE(engine::Input::anyKey());
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    // Zeroed first, so scancode, modifiers and the rest hold no leftovers; a handler can only go
    // by the type, the key symbol and the repeat flag.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST(WindowKeys, SdlKeysBecomeEngineKeysAndTypedText) {
    testing_support::EngineHarness h;
    engine::WindowInput window(engine::Letterbox(720, 1280, 720, 1280));
    // The engine's own state, the one Handle is expected to feed. The test begins frames on it
    // directly, without running the engine's whole step.
    InputState& in = h.engine().input();
    const std::pair<SDL_Keycode, KeyCode> mapped[] = {
        {SDLK_p, KeyCode::P},          {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},     {SDLK_9, KeyCode::Alpha9},      {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_SPACE, KeyCode::Space},
        {SDLK_UP, KeyCode::UpArrow},   {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_F1, KeyCode::F1},     {SDLK_F11, KeyCode::F11},
        {SDLK_F12, KeyCode::F12},      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
    };
    // Every key is let go before the next comes, which matters for Return: two SDL keys map to it,
    // and the second could show no new down if the first were still held.
    for (auto [sym, key] : mapped) {
        const std::string what(engine::KeyCodeName(key));
        window.Handle(Key(SDL_KEYDOWN, sym), h.engine());
        // Queued in the same frame as the real down. If it counted as a press, it would disturb
        // the "H" expected in the second frame.
        window.Handle(Key(SDL_KEYDOWN, sym, 1), h.engine());  // held: the platform repeats it
        in.BeginFrame(0.02f);
        EXPECT_EQ(Seen(in, key), "DH") << what;
        in.BeginFrame(0.02f);
        EXPECT_EQ(Seen(in, key), "H") << what << ": a repeat is no new down";
        window.Handle(Key(SDL_KEYUP, sym), h.engine());
        in.BeginFrame(0.02f);
        EXPECT_EQ(Seen(in, key), "U") << what;
    }

    // Keys the engine does not report change nothing.
    window.Handle(Key(SDL_KEYDOWN, SDLK_LSHIFT), h.engine());
    in.BeginFrame(0.02f);
    EXPECT_FALSE(in.anyKey());

    // Typed text, with backspace and return as the text field reads them (repeats type again).
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is an "h" and a two-byte UTF-8 character, to show that bytes above 127 pass through
    // unchanged. The size argument keeps the copy inside SDL's fixed array.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "h\xC3\xA9");
    window.Handle(text, h.engine());
    window.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE), h.engine());
    window.Handle(Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1), h.engine());
    window.Handle(Key(SDL_KEYDOWN, SDLK_RETURN), h.engine());
    in.BeginFrame(0.02f);
    // The repeat of backspace does count here: as a key it is no new down, as typing it deletes
    // once more. All of it arrives in a single frame and in order; the limit of one change a frame
    // is for keys, not for text.
    EXPECT_EQ(in.inputString(), "h\xC3\xA9\b\b\n");

    // Leaving the window lifts what is held: its release would go to another window.
    window.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), h.engine());
    in.BeginFrame(0.02f);
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window.Handle(blur, h.engine());
    in.BeginFrame(0.02f);
    EXPECT_EQ(Seen(in, KeyCode::Escape), "U");
    // Backspace and Return were not let go after the typing above, so this also shows that losing
    // focus lifts every held key, not just the latest one.
    EXPECT_FALSE(in.anyKey());
}

// Tells two failures apart: text that is not JSON is a mistake in the test and fails it here,
// while a script that the format refuses comes back as false with its message in error. The scene
// is dropped, as the key steps name none.
bool ParseSteps(const char* text, std::vector<ScriptedInput::Step>& steps, std::string& error) {
    engine::Json doc;
    std::string why;
    EXPECT_TRUE(engine::JsonUtil::Parse(text, doc, why)) << why;
    std::optional<std::string> scene;
    return ScriptedInput::Parse(doc, scene, steps, error);
}

TEST(KeySteps, ReadKeyActionAndSeconds) {
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    // The first step gives only time and key, to show the defaults: a press of 0.05 s. The second
    // writes the name in lower case, which is accepted just as ParseKeyCode accepts it.
    ASSERT_TRUE(ParseSteps(R"([{"t": 1, "key": "P"}, {"t": 2, "key": "escape", "action": "down"},
                               {"t": 3, "key": "Escape", "action": "up"},
                               {"t": 4, "key": "F11", "action": "press", "seconds": 0.5}])",
                           steps, error))
        << error;
    // Stops the test here if the count is off, because the lines below index into the list.
    ASSERT_EQ(steps.size(), 4u);
    using A = ScriptedInput::Step::KeyAction;
    EXPECT_EQ(steps[0].kind, ScriptedInput::Step::Kind::Key);
    EXPECT_EQ(steps[0].key, KeyCode::P);
    EXPECT_EQ(steps[0].keyAction, A::Press);
    EXPECT_FLOAT_EQ(steps[0].seconds, 0.05f);
    EXPECT_EQ(steps[1].key, KeyCode::Escape);
    EXPECT_EQ(steps[1].keyAction, A::Down);
    EXPECT_EQ(steps[2].keyAction, A::Up);
    EXPECT_EQ(steps[3].key, KeyCode::F11);
    EXPECT_FLOAT_EQ(steps[3].seconds, 0.5f);

    // Steps are counted from 1 in messages. A member that belongs to another kind of step is
    // refused instead of ignored, so a misplaced "finger" or "action" doesn't go unnoticed.
    const std::pair<const char*, const char*> bad[] = {
        {R"([{"t": 0, "key": "Esc"}])", "step 1: unknown key \"Esc\""},
        {R"([{"t": 0, "key": 27}])", "step 1: \"key\" must be a key name"},
        {R"([{"t": 0, "key": "P", "action": "hold"}])", "step 1: \"action\" must be \"press\", \"down\" or \"up\""},
        {R"([{"t": 0, "tap": [1, 2], "action": "down"}])", "step 1: \"action\" belongs to \"key\""},
        {R"([{"t": 0, "key": "P", "finger": 1}])", "step 1: \"finger\" belongs to pointer steps"},
        {R"([{"t": 0, "key": "P", "tap": [1, 2]}])", "step 1: one action a step"},
    };
    for (auto [text, expected] : bad) {
        EXPECT_FALSE(ParseSteps(text, steps, error)) << text;
        // Only the beginning is compared, which leaves a message free to go on, for instance with
        // a hint.
        EXPECT_TRUE(error.starts_with(expected)) << text << "\n" << error;
    }
}

TEST(KeySteps, PlayedKeysAreSeenOnceAtTheirTimes) {
    testing_support::EngineHarness h(RV_TEST_FIXTURES, 50);  // frames of 0.02 s
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    ASSERT_TRUE(ParseSteps(R"([{"t": 0.1, "key": "P"}, {"t": 0.2, "key": "Escape", "action": "down"},
                               {"t": 0.3, "key": "Escape", "action": "up"},
                               {"t": 0.4, "key": "Space", "seconds": 0}])",
                           steps, error))
        << error;
    // No scene is given, so the times count from the start of the run.
    auto script = std::make_unique<ScriptedInput>(std::nullopt, std::move(steps));
    // Taken before the move, since script is empty afterwards; the engine owns the object, so the
    // pointer is good only while the harness lives.
    ScriptedInput* raw = script.get();
    h.engine().AddInputSource(std::move(script));
    std::vector<std::string> log;
    // Thirty frames are 0.6 s, enough to pass the last release at 0.42. P goes down at 0.10 and is
    // due up at 0.15, which falls between the frames at 0.14 and 0.16, so the later one shows it.
    for (int frame = 0; frame < 30; ++frame) {
        h.Step();
        for (KeyCode k : {KeyCode::P, KeyCode::Escape, KeyCode::Space}) {
            const InputState& in = h.engine().input();
            // Frames in which a key is merely held are left out, so the log has one line a change,
            // and a change seen twice would add a line.
            if (in.GetKeyDown(k) || in.GetKeyUp(k)) {
                char at[16];
                // Two decimals, because times built from steps of 0.02 s are not exact in floating
                // point.
                std::snprintf(at, sizeof(at), "%.2f", h.engine().time().frameTime);
                log.push_back(std::string(engine::KeyCodeName(k)) + " " + Seen(in, k) + " @" + at);
            }
        }
    }
    // A press lasts its seconds (0.05 s: let go in the first frame 0.05 s after the down); a press of no
    // length is let go in the next frame; down and up are steps of their own.
    EXPECT_EQ(log, (std::vector<std::string>{"P DH @0.10", "P U @0.16", "Escape DH @0.20", "Escape U @0.30",
                                             "Space DH @0.40", "Space U @0.42"}));
    EXPECT_TRUE(raw->finished());
}

}  // namespace
