#pragma once

namespace rv {

// Placements of the native feed view; none yet.
enum class ENativeType {};

}  // namespace rv
