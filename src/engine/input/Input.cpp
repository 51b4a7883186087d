/*
 * Gives game code static access to the input of the running engine. The calls forward to the
 * InputState owned by that engine, looked up anew each time, so nothing is cached here.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {
InputState& S() { return Engine::Get().input(); }
}  // namespace

bool Input::GetKey(KeyCode key) { return S().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return S().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return S().GetKeyUp(key); }
bool Input::anyKey() { return S().anyKey(); }
bool Input::anyKeyDown() { return S().anyKeyDown(); }
bool Input::GetMouseButton(int button) { return S().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return S().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return S().GetMouseButtonUp(button); }
Vector2 Input::mousePosition() { return S().mousePosition(); }
std::string Input::inputString() { return S().inputString(); }
int Input::touchCount() { return S().touchCount(); }
Touch Input::GetTouch(int index) {
    // An index out of range gives a default Touch instead of reaching InputState.
    if (index < 0 || index >= S().touchCount()) return {};
    return S().GetTouch(index);
}
bool Input::multiTouchEnabled() { return S().multiTouchEnabled; }
// InputState::BeginFrame reads the flag when it builds the reported touches, so a change shows
// from the next frame.
void Input::SetMultiTouchEnabled(bool on) { S().multiTouchEnabled = on; }

}  // namespace engine
