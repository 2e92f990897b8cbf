#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace online {

// A request as the handlers see it, independent of the connection layer that read it.
struct HttpRequest {
    std::string method;
    std::string target;  // exactly as it stood on the request line
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Who sent it, as text ("192.0.2.7", "2001:db8::1"): the peer's address, or behind the
    // operator's own proxy (--trust-proxy) the client that proxy named in X-Forwarded-For.
    std::string client_address;

    bool has_header(std::string_view name) const { return find(name) != nullptr; }
    // The first value of the header (names compared in any case), empty without one.
    std::string get_header_value(std::string_view name) const {
        const std::string* value = find(name);
        return value ? *value : std::string();
    }

private:
    const std::string* find(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() != name.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < key.size() && same; ++i) {
                same = lower(key[i]) == lower(name[i]);
            }
            if (same) return &value;
        }
        return nullptr;
    }
    static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
};

}  // namespace online
