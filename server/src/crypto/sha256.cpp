/*
 * Hashes bytes with OpenSSL in one call and writes bytes as lowercase hex; sha256_hex chains the
 * two, so its result has 64 characters.
 */
#include "crypto/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace online {

Sha256Digest sha256(std::string_view data) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

std::string sha256_hex(std::string_view data) {
    const Sha256Digest digest = sha256(data);
    return to_hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string to_hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be signed, and a negative value would shift to a negative index. As
        // unsigned, 0xAF gives 10 and 15, written "af".
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0f]);
    }
    return out;
}

}  // namespace online
