/*
 * Fills strings from the kernel's random source and maps such bytes to characters, drawing again
 * until enough are usable.
 */
#include "crypto/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace online {

std::string random_bytes(std::size_t count) {
    std::string out(count, '\0');
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes after the bytes already filled.
    while (filled < count) {
        const ssize_t got = getrandom(out.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the system random source failed");
        }
        filled += static_cast<std::size_t>(got);
    }
    return out;
}

std::string random_text(std::size_t length, std::string_view alphabet) {
    // More than 256 characters would make limit 0, and the loop below would reject every byte
    // forever.
    if (alphabet.empty() || alphabet.size() > 256) throw std::invalid_argument("bad alphabet");
    // Largest multiple of the alphabet size that fits in a byte: bytes above it are redrawn.
    const unsigned limit = 256 - (256 % alphabet.size());
    std::string out;
    out.reserve(length);
    while (out.size() < length) {
        // The 8 spare bytes make up for rejected ones, so a second batch is seldom needed.
        for (const char c : random_bytes(length - out.size() + 8)) {
            const auto byte = static_cast<unsigned char>(c);
            // With 62 characters limit is 248, so 248 to 255 are skipped; with 16 it is 256 and no
            // byte is.
            if (byte >= limit) continue;
            out.push_back(alphabet[byte % alphabet.size()]);
            if (out.size() == length) break;
        }
    }
    return out;
}

}  // namespace online
