#pragma once

namespace rv {

// Placements of the cross-promotion view; none yet.
enum class ECrossType {};

}  // namespace rv
