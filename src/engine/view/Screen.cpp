/*
 * Reads each value from the engine's ScreenState on every call, so a SetSize shows at the next
 * read.
 */
#include "engine/view/Screen.h"

#include "engine/core/Engine.h"
#include "engine/view/ScreenState.h"

namespace engine {

int Screen::width() { return Engine::Get().screen().width; }
int Screen::height() { return Engine::Get().screen().height; }
float Screen::dpi() { return Engine::Get().screen().dpi; }
Rect Screen::safeArea() { return Engine::Get().screen().safeArea; }

}  // namespace engine
