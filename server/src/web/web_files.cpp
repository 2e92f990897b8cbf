/*
 * Serves the game's page and its assets from one folder over HTTP. A request path is first
 * resolved to a real file inside the root, then the file's time and size give the entity tag,
 * which either settles the request with a 304 or leads on to the bytes. Those bytes, plain and
 * gzipped, are kept in a cache shared between requests under a mutex and are reread when the
 * file's time or size changes. A path that leads to no servable file yields an empty optional, not
 * an error reply.
 */
#include "web/web_files.h"

#include <zlib.h>

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "http/target.h"

namespace fs = std::filesystem;

namespace online {
namespace {

// Larger files are no game file: refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct TypeOf {
    std::string_view extension;
    std::string_view type;
    // Decides both whether gzip is offered and whether the reply carries Vary. PNG is already
    // compressed, so a second pass would cost time for almost no gain.
    bool compressible;
};

constexpr std::array<TypeOf, 12> kTypes = {{
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".svg", "image/svg+xml", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".png", "image/png", false},
    {".ico", "image/x-icon", true},
}};

// The comparison is exact and includes the dot, so ".HTML" finds nothing. The pointer refers to
// the constant table and never dangles; null means an unknown extension, which is sent
// uncompressed.
const TypeOf* find_type(const fs::path& file) {
    const std::string extension = file.extension().string();
    for (const TypeOf& t : kTypes)
        if (t.extension == extension) return &t;
    return nullptr;
}

std::optional<std::string> read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Tests the input stream, not `bytes`: inserting an empty file sets failbit on the output, yet
    // an empty file is a valid result.
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

// Built from metadata alone, so a conditional request can be answered without reading the file. A
// size of 4096 gives a tag starting "1000-. The clock's epoch is up to the library and ticks may
// be negative; the cast yields plain hex digits without a sign.
std::string entity_tag(const fs::file_time_type& modified, std::uintmax_t size) {
    const auto ticks = modified.time_since_epoch().count();
    std::ostringstream tag;
    tag << '"' << std::hex << size << '-' << static_cast<unsigned long long>(ticks) << '"';
    return tag.str();
}

bool tag_listed(std::string_view if_none_match, std::string_view tag) {
    if (if_none_match == "*") return true;
    std::size_t start = 0;
    while (start <= if_none_match.size()) {
        std::size_t end = if_none_match.find(',', start);
        if (end == std::string_view::npos) end = if_none_match.size();
        std::string_view item = if_none_match.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // A weak tag counts as a match, so W/"1000-5" equals "1000-5".
        if (item.starts_with("W/")) item.remove_prefix(2);
        if (item == tag) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string gzip_compress(std::string_view data) {
    z_stream stream{};
    // 15 + 16: a gzip wrapper rather than a zlib one.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("gzip: cannot start");
    // With room for the worst case, a single deflate call with Z_FINISH can consume all input and
    // end the stream, so no output loop is needed.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Runs before the result is checked, so zlib's state is freed on failure too; total_out is a
    // field of our own struct and stays readable.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: cannot compress");
    out.resize(stream.total_out);
    return out;
}

WebFiles::WebFiles(const fs::path& root) {
    std::error_code error;
    // The canonical form, with links resolved, is what resolve() compares against; with any other
    // form, files inside the folder could appear to be outside.
    root_ = fs::canonical(root, error);
    if (error || !fs::is_directory(root_, error))
        throw std::runtime_error("--web: '" + root.string() + "' is not a folder");
    if (!fs::is_regular_file(root_ / "index.html", error))
        throw std::runtime_error("--web: '" + root.string() +
                                 "' has no index.html (build the game's page with scripts/web)");
}

std::string_view WebFiles::content_type(const fs::path& file) {
    const TypeOf* t = find_type(file);
    return t ? t->type : "application/octet-stream";
}

// The first entry naming gzip, x-gzip or * decides. For "br, gzip;q=0.5", br is skipped and the
// weight "0.5" starts as zero until the 5 clears it, so the answer is true; "gzip;q=0.00" gives
// false.
bool WebFiles::accepts_gzip(std::string_view header) {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(start, end - start);
        start = end + 1;
        std::string_view name = item.substr(0, item.find(';'));
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != "gzip" && lower != "x-gzip" && lower != "*") continue;
        // "q=0" (or 0.0, 0.00...) refuses it.
        std::size_t q = item.find("q=");
        if (q == std::string_view::npos) return true;
        std::string_view weight = item.substr(q + 2);
        bool zero = !weight.empty() && weight.front() == '0';
        for (char c : weight.substr(weight.empty() ? 0 : 1)) {
            if (c == ' ') break;
            if (c != '.' && c != '0') zero = false;
        }
        return !zero;
    }
    return false;
}

// For "app.3fa9c2d1.js" the stem is "app.3fa9c2d1" and its last part has eight lowercase hex
// digits, so it passes. In "app.min.js", "min" is too short. A name that passes is cached for a
// year, so its content must never change under that name.
bool WebFiles::names_its_content(const fs::path& file) {
    const std::string stem = file.stem().string();  // "spaceshooter.3fa9c2d1e0b4a7c8"
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string::npos || dot == 0 || file.extension().empty()) return false;
    const std::string_view hash = std::string_view(stem).substr(dot + 1);
    if (hash.size() < 8 || hash.size() > 64) return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string_view WebFiles::cache_control(const fs::path& file) {
    if (names_its_content(file)) return "public, max-age=31536000, immutable";
    // Browsers may keep the file but must ask again before using it; the ETag then makes an
    // unchanged file cost just a 304.
    return "no-cache";
}

std::optional<fs::path> WebFiles::resolve(std::string_view raw_path) const {
    if (raw_path.empty() || raw_path.front() != '/') return std::nullopt;
    // "+" is a plain character in a path; only "%hh" escapes are decoded.
    std::string escaped;
    for (char c : raw_path) {
        if (c == '+')
            escaped += "%2B";
        else
            escaped += c;
    }
    // Decoding comes before the segment checks, so an escaped dot or slash is judged like a
    // literal one.
    std::optional<std::string> path = percent_decode(escaped);
    if (!path) return std::nullopt;
    if (*path == "/") *path = "/index.html";
    fs::path relative;
    std::size_t start = 1;
    // The <= matters for a trailing slash: "/a/" has size 3, and at start 3 it yields an empty
    // segment, which is refused. With < it would pass as "/a".
    while (start <= path->size()) {
        std::size_t end = path->find('/', start);
        if (end == std::string::npos) end = path->size();
        const std::string segment = path->substr(start, end - start);
        start = end + 1;
        // Empty segments ("//"), hidden names, "..", and bytes no file of the game has.
        if (segment.empty() || segment.front() == '.') return std::nullopt;
        for (char c : segment)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return std::nullopt;
        relative /= segment;
    }
    std::error_code error;
    // Also fails for a path that does not exist, so missing files end here.
    const fs::path file = fs::canonical(root_ / relative, error);
    if (error) return std::nullopt;
    // A link may lead out of the folder: what it leads to must still be inside.
    const fs::path inside = file.lexically_relative(root_);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

std::optional<Reply> WebFiles::handle(const Request& request) {
    const std::optional<fs::path> file = resolve(request.path);
    if (!file) return std::nullopt;
    std::error_code error;
    const auto modified = fs::last_write_time(*file, error);
    if (error) return std::nullopt;
    const std::uintmax_t size = fs::file_size(*file, error);
    if (error || size > kMaxFileBytes) return std::nullopt;

    const TypeOf* type = find_type(*file);
    const bool compressible = type && type->compressible;
    const bool gzip = compressible && accepts_gzip(request.accept_encoding);
    const std::string tag = entity_tag(modified, size);

    Reply reply;
    reply.content_type = std::string(content_type(*file));
    reply.headers = {{"ETag", tag},
                     {"Cache-Control", std::string(cache_control(*file))},
                     {"X-Content-Type-Options", "nosniff"}};
    // Set even when this reply goes out plain, so that a shared cache keeps the two encodings
    // apart.
    if (compressible) reply.headers.emplace_back("Vary", "Accept-Encoding");
    if (type && type->extension == ".html") {
        // A page of its own origin only (the game loads nothing from elsewhere): the browser
        // then gives it its precise clock (frame timings) and shared memory.
        reply.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
        reply.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
    }
    if (!request.if_none_match.empty() && tag_listed(request.if_none_match, tag)) {
        reply.status = 304;
        return reply;
    }

    // Held through reading and compressing, so simultaneous first requests for a file do that work
    // once while the others wait.
    std::lock_guard lock(mutex_);
    Cached& cached = cache_[*file];
    if (!cached.plain || cached.modified != modified || cached.size != size) {
        std::optional<std::string> bytes = read_file(*file);
        // A size other than the one measured above means the file changed in between. The entry is
        // dropped so that bytes are never stored under a tag that does not describe them.
        if (!bytes || bytes->size() != size) {
            cache_.erase(*file);
            return std::nullopt;
        }
        // Replacing the whole entry also discards the old gzip form. Replies already handed out
        // keep their own shared pointers to the earlier bytes.
        cached =
            Cached{modified, size, std::make_shared<const std::string>(std::move(*bytes)), nullptr};
    }
    if (gzip && !cached.gzip) {
        // A FILE.gz made by the build at the same time or later is the same bytes compressed.
        fs::path packed = *file;
        packed += ".gz";
        std::optional<std::string> precompressed;
        if (fs::is_regular_file(packed, error) && fs::last_write_time(packed, error) >= modified &&
            !error)
            precompressed = read_file(packed);
        // Made on the first request that accepts gzip and kept until the plain bytes are replaced.
        // If the packed file cannot be read, the bytes are compressed here instead.
        cached.gzip = std::make_shared<const std::string>(
            precompressed ? std::move(*precompressed) : gzip_compress(*cached.plain));
    }
    if (gzip) {
        reply.body = cached.gzip;
        reply.headers.emplace_back("Content-Encoding", "gzip");
    } else {
        reply.body = cached.plain;
    }
    return reply;
}

}  // namespace online
