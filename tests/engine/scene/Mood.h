/*
 * Enum for a serialized field; files store its number, so keep the values.
 */
#pragma once

namespace scene_tests {

enum class Mood { Calm = 0, Curious = 1, Puzzled = 2 };

}  // namespace scene_tests
