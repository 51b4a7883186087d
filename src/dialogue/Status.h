#pragma once

namespace dialogue {

// What a dialogue node or an action task is doing. Nodes report Running while they wait and
// Success when done; Resting means not run yet (or interrupted).
enum class Status { Failure = 0, Success = 1, Running = 2, Resting = 3 };

}  // namespace dialogue
