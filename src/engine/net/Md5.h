#pragma once

#include <string>
#include <string_view>

namespace engine {

// MD5 digests, as the services sign their requests with.
class Md5 {
public:
    // Lower-case hexadecimal digest of the bytes.
    static std::string Hex(std::string_view bytes);
};

}  // namespace engine
