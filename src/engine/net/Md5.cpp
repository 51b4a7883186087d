/*
 * Hashes bytes with OpenSSL and writes each digest byte as two hex digits, high half first, so
 * 0x3f becomes "3f".
 */
#include "engine/net/Md5.h"

#include <openssl/evp.h>

namespace engine {

std::string Md5::Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Callers see a failed digest as an empty string.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 0x0f]);
    }
    return out;
}

}  // namespace engine
