#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "http/reply.h"

namespace online {

// The game's browser build served from a folder (`--web DIR`): the page, its script, the
// WebAssembly and the data file, each with its MIME type, gzip-compressed for clients that
// accept it (a precompressed FILE.gz beside the file when there is one, else compressed once
// and kept in memory), with an ETag so a reload can be answered "304 Not Modified". Files whose
// names carry their content's hash ("spaceshooter.3fa9c2d1e0b4a7c8.wasm") never change: the
// browser keeps them for a year without asking again; every other file (the page, its service
// worker, its manifest) is asked after on each visit ("no-cache"), so a new build shows at once.
// Only regular files inside the folder are served: no "..", no hidden names, no links out of it.
class WebFiles {
public:
    // Throws std::runtime_error when `root` is not a folder with an index.html.
    explicit WebFiles(const std::filesystem::path& root);

    struct Request {
        std::string_view path;             // the raw path of the target ("/", "/a%20b.js")
        std::string_view accept_encoding;  // the request's Accept-Encoding header
        std::string_view if_none_match;    // the request's If-None-Match header
    };
    // The answer to a GET or HEAD; nothing when the path names no file of the game (the
    // caller answers 404 as for any unknown request).
    std::optional<Reply> handle(const Request& request);

    const std::filesystem::path& root() const { return root_; }

    // "application/wasm" for "x.wasm" and so on; application/octet-stream when unknown.
    static std::string_view content_type(const std::filesystem::path& file);
    // True when an Accept-Encoding header accepts gzip (with a weight above 0).
    static bool accepts_gzip(std::string_view accept_encoding);
    // True for a name like "spaceshooter.3fa9c2d1e0b4a7c8.wasm": a part of 8 to 64 lowercase
    // hexadecimal digits between two dots, just before the extension.
    static bool names_its_content(const std::filesystem::path& file);
    // The Cache-Control value for `file` (see above).
    static std::string_view cache_control(const std::filesystem::path& file);

private:
    struct Cached {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::shared_ptr<const std::string> plain;
        std::shared_ptr<const std::string> gzip;  // empty until asked for
    };
    std::optional<std::filesystem::path> resolve(std::string_view raw_path) const;

    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::filesystem::path, Cached> cache_;
};

// gzip (RFC 1952) of `data` at the best compression.
std::string gzip_compress(std::string_view data);

}  // namespace online
