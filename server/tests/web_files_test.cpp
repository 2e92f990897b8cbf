// The game's browser build served from a folder (--web DIR), with the page's settings.
#include "web/web_files.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <regex>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace online::test {
namespace {

namespace fs = std::filesystem;

// Replaces a file that exists. The stream is a temporary, closed at the end of its statement, so
// the bytes are on disk before the next line reads them or sets the file's time. Binary mode keeps
// line ends as given.
void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Unpacks in a single call, so the result has to fit the 1 MiB buffer; a larger one would not
// reach Z_STREAM_END and the test would fail.
std::string gunzip(const std::string& packed) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib accept a gzip wrapper and nothing else,
    // so a bare zlib stream fails here.
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    std::string out(1 << 20, '\0');
    // zlib's input pointer is not const by default, though inflate does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Names are compared with case, and the first match wins. A missing header gives an empty string,
// so comparing with "" also checks that a header is absent.
std::string header(const Reply& reply, const std::string& name) {
    for (const auto& [n, v] : reply.headers)
        if (n == name) return v;
    return {};
}

// Calls WebFiles directly, without a server or a socket, on a fresh folder for each test. An empty
// optional from get() means the path is not served.
class WebFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir.path() / "web" / "index.html",
                   "<!doctype html><title>Space Shooter</title>");
        // Five thousand equal bytes shrink to a few dozen, so a compressed answer is easy to tell
        // from a plain one by its size.
        write_file(dir.path() / "web" / "spaceshooter.wasm", std::string(5000, '\x01'));
        write_file(dir.path() / "web" / "icon.png", "\x89PNG not compressed again");
        write_file(dir.path() / "web" / ".secret", "hidden");
        // It lies beside the served folder, one step up, as the target for paths and links that
        // try to leave it.
        write_file(dir.path() / "outside.txt", "not the game's");
        // Comes after the files are written, because the constructor throws when the folder has no
        // index.html.
        files = std::make_unique<WebFiles>(dir.path() / "web");
    }
    std::optional<Reply> get(std::string_view path, std::string_view encoding = {},
                             std::string_view tag = {}) {
        return files->handle({path, encoding, tag});
    }

    TempDir dir;
    std::unique_ptr<WebFiles> files;
};

TEST(WebFilesTypes, ContentTypeByExtension) {
    // An unknown type is sent as plain bytes, and so is a name with no extension. WebAssembly
    // needs its exact type, or browsers refuse to compile it while it streams in.
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html; charset=utf-8"},
        {"spaceshooter.js", "text/javascript; charset=utf-8"},
        {"spaceshooter.wasm", "application/wasm"},
        {"spaceshooter.data", "application/octet-stream"},
        {"icon.png", "image/png"},
        {"manifest.webmanifest", "application/manifest+json"},
        {"no_extension", "application/octet-stream"},
    };
    for (const auto& [file, type] : cases) EXPECT_EQ(WebFiles::content_type(file), type) << file;
}

TEST(WebFilesTypes, AcceptEncodingGzip) {
    // In HTTP a weight of zero means "not acceptable", however many zeros are written, so
    // "gzip;q=0" is a refusal although it names gzip. "*" covers gzip too, "x-gzip" is its old
    // alias, and case does not count.
    const std::pair<const char*, bool> cases[] = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"br, GZIP;q=0.5", true},
        {"deflate, br", false},
        {"", false},
        {"gzip;q=0", false},
        {"gzip; q=0.000", false},
        {"*", true},
        {"identity", false},
        {"x-gzip", true},
    };
    for (const auto& [value, accepted] : cases)
        EXPECT_EQ(WebFiles::accepts_gzip(value), accepted) << value;
}

TEST(WebFilesTypes, NamesThatCarryTheirContentsHash) {
    // The hash must be the part right before the extension, with a name in front of it. Parts of
    // 8, 16 and 64 lowercase hex digits pass; 7 digits, a "g" among them, or another part after
    // the hash do not.
    const std::pair<const char*, bool> cases[] = {
        {"spaceshooter.3fa9c2d1e0b4a7c8.wasm", true},
        {"DejaVuSans.0123abcd.ttf", true},
        {"icon-192.0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef.png", true},
        {"spaceshooter.wasm", false},
        {"index.html", false},
        {"sw.js", false},
        {"spaceshooter.3FA9C2D1E0B4A7C8.wasm", false},  // the build writes lowercase
        {"spaceshooter.3fa9c2d.wasm", false},           // too short to be a content hash
        {"spaceshooter.3fa9c2d1e0b4a7c8", false},       // no extension after it
        {".3fa9c2d1e0b4a7c8.js", false},
        {"spaceshooter.3fa9c2d1e0b4a7cg.js", false},
        {"a.3fa9c2d1e0b4a7c8.b.js", false},
    };
    for (const auto& [file, hashed] : cases) {
        EXPECT_EQ(WebFiles::names_its_content(file), hashed) << file;
        // Both answers are checked together because the second follows from the first: 31536000
        // seconds is 365 days, and a browser told "immutable" does not ask again. A name wrongly
        // taken for a hashed one would leave visitors with an old file for that long.
        EXPECT_EQ(WebFiles::cache_control(file),
                  hashed ? "public, max-age=31536000, immutable" : "no-cache")
            << file;
    }
}

TEST_F(WebFilesTest, RootIsThePageAndGzipGoesToClientsThatTakeIt) {
    auto plain = get("/");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(plain->content_type, "text/html; charset=utf-8");
    EXPECT_EQ(*plain->body, "<!doctype html><title>Space Shooter</title>");
    EXPECT_EQ(header(*plain, "Content-Encoding"), "");
    // Sent with the plain answer too: without it a shared cache could hand this copy, or a packed
    // one, to a client that asked for the other.
    EXPECT_EQ(header(*plain, "Vary"), "Accept-Encoding");

    auto packed = get("/spaceshooter.wasm", "gzip, deflate, br");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->content_type, "application/wasm");
    EXPECT_EQ(header(*packed, "Content-Encoding"), "gzip");
    EXPECT_LT(packed->body->size(), 200u);
    EXPECT_EQ(gunzip(*packed->body), std::string(5000, '\x01'));

    // Pictures are compressed already: sent as they are.
    auto png = get("/icon.png", "gzip");
    ASSERT_TRUE(png);
    EXPECT_EQ(header(*png, "Content-Encoding"), "");
    EXPECT_EQ(png->content_type, "image/png");
}

TEST_F(WebFilesTest, PrecompressedFileWhenItIsNotOlder) {
    const fs::path wasm = dir.path() / "web" / "spaceshooter.wasm";
    // Valid gzip, but of a text that is not the wasm's contents, so the body shows whether the .gz
    // was sent or the file was compressed on the spot.
    const std::string marker = gzip_compress("made by the build");
    // += adds to the name itself, where / would start a new path part. It changes its left side,
    // hence the copy of `wasm`.
    write_file(fs::path(wasm) += ".gz", marker);
    // The time is set by hand, since two files written in quick succession may carry the same one.
    fs::last_write_time(fs::path(wasm) += ".gz",
                        fs::last_write_time(wasm) + std::chrono::seconds(1));
    auto reply = get("/spaceshooter.wasm", "gzip");
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply->body, marker);

    // An older .gz is stale: the file itself is compressed instead.
    WebFiles fresh(dir.path() / "web");
    // The .gz now counts as an hour older than its file. A second WebFiles answers, so nothing the
    // first may have kept from the earlier request can decide the result.
    fs::last_write_time(fs::path(wasm) += ".gz", fs::last_write_time(wasm) - std::chrono::hours(1));
    auto again = fresh.handle({"/spaceshooter.wasm", "gzip", ""});
    ASSERT_TRUE(again);
    EXPECT_EQ(gunzip(*again->body), std::string(5000, '\x01'));
}

TEST_F(WebFilesTest, OnlyFilesInsideTheFolder) {
    fs::create_symlink(dir.path() / "outside.txt", dir.path() / "web" / "link.txt");
    // The folder has to exist, so that "/sub/../../outside.txt" climbs through a real one and
    // "/sub" is refused for being a folder, not for being missing.
    fs::create_directories(dir.path() / "web" / "sub");
    // The escaped forms matter because a check made before decoding would miss them: "%2e%2e"
    // becomes "..", "%2F" a slash and "%5c" a backslash. "%00" would cut the name short in a C
    // call, "%zz" is no escape at all, and "relative" lacks the leading slash.
    for (const char* path :
         {"/../outside.txt", "/%2e%2e/outside.txt", "/sub/../../outside.txt",
          "/%2E%2E%2Foutside.txt", "/.secret", "//outside.txt", "/link.txt", "/sub", "/sub/",
          "/missing.js", "/index.html%00.png", "relative", "/a%zz", "/..%5coutside.txt"})
        EXPECT_FALSE(get(path)) << path;
    // A link that stays inside is fine.
    fs::create_symlink(dir.path() / "web" / "index.html", dir.path() / "web" / "sub" / "page.html");
    EXPECT_TRUE(get("/sub/page.html"));
}

TEST_F(WebFilesTest, EntityTagAnswersNotModifiedAndChangesWithTheFile) {
    auto first = get("/index.html");
    ASSERT_TRUE(first);
    // The tag is kept as sent, quotes included, since it goes back in that form.
    const std::string tag = header(*first, "ETag");
    ASSERT_FALSE(tag.empty());
    // If-None-Match may list several tags, and one match is enough, wherever it stands.
    auto same = get("/index.html", "", "\"other\", " + tag);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 304);
    EXPECT_FALSE(same->body);
    // The answer without the file still says how to keep it.
    EXPECT_EQ(header(*same, "ETag"), tag);
    EXPECT_EQ(header(*same, "Cache-Control"), "no-cache");

    const fs::path page = dir.path() / "web" / "index.html";
    // Read before the file is rewritten, as the new time is reckoned from it.
    const auto modified = fs::last_write_time(page);
    write_file(page, "<!doctype html><title>New</title>");
    // Two seconds later than before, so the change shows even where file times are coarse or both
    // writes fall into the same tick.
    fs::last_write_time(page, modified + std::chrono::seconds(2));
    // The old tag is sent again and must no longer match: the full new page comes back, not a 304.
    auto changed = get("/index.html", "", tag);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(*changed->body, "<!doctype html><title>New</title>");
    EXPECT_NE(header(*changed, "ETag"), tag);
}

TEST(WebFilesFolder, NeedsAFolderWithThePage) {
    TempDir dir;
    // A wrong folder is reported when the object is made, before any request is served.
    EXPECT_THROW(WebFiles(dir.path() / "missing"), std::runtime_error);
    EXPECT_THROW(WebFiles(dir.path()), std::runtime_error);  // no index.html
}

// The program serves the game beside the board: the page, and the board's answers as before.
TEST(WebFilesProgram, ServesThePageBesideTheBoard) {
    TempDir dir;
    write_file(dir.path() / "web" / "index.html", "<!doctype html>");
    // Port 0 lets the system pick a free one, so tests can run side by side. The data folder is
    // moved into the temporary one to keep the server away from the user's own data.
    ChildProcess server(
        {SERVER_EXECUTABLE, "--listen", "127.0.0.1:0", "--web", (dir.path() / "web").string()},
        {{"XDG_DATA_HOME", (dir.path() / "data").string()}});
    // Once this line appears, the real port can be read from it and the client may connect.
    auto line = server.wait_for_line("serving the game at", std::chrono::seconds(10));
    ASSERT_TRUE(line) << server.errors();
    // The match points into the text of `line`, so `line` must outlive it.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(*line, match, std::regex("127\\.0\\.0\\.1:([0-9]+)/")));
    httplib::Client client("127.0.0.1", std::stoi(match[1]));
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // A path under /lb/ goes to the board even with a page being served, and an unknown one there
    // is a 404.
    auto board = client.Get("/lb/nothing");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 404);
    EXPECT_EQ(client.Get("/missing.js")->status, 404);
    EXPECT_EQ(server.finish(true), 0);

    // The second start names a folder that does not exist: the program must end with an error that
    // says so, not run on without the game.
    ChildProcess refused(
        {SERVER_EXECUTABLE, "--listen", "127.0.0.1:0", "--web", (dir.path() / "nothing").string()},
        {{"XDG_DATA_HOME", (dir.path() / "data").string()}});
    EXPECT_NE(refused.finish(false), 0);
    EXPECT_NE(refused.errors().find("is not a folder"), std::string::npos) << refused.errors();
}

// Over the wire: the page is asked after on each visit and answered 304 while it is the same;
// a file named by its content is kept for good; the board's answers are never kept.
TEST(WebFilesProgram, BrowsersKeepThePageFilesAndRevalidateThePage) {
    TempDir dir;
    write_file(dir.path() / "web" / "index.html", "<!doctype html>");
    write_file(dir.path() / "web" / "spaceshooter.0123456789abcdef.wasm", "\x00asm");
    ChildProcess server(
        {SERVER_EXECUTABLE, "--listen", "127.0.0.1:0", "--web", (dir.path() / "web").string()},
        {{"XDG_DATA_HOME", (dir.path() / "data").string()}});
    auto line = server.wait_for_line("serving the game at", std::chrono::seconds(10));
    ASSERT_TRUE(line) << server.errors();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(*line, match, std::regex("127\\.0\\.0\\.1:([0-9]+)/")));
    httplib::Client client("127.0.0.1", std::stoi(match[1]));

    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
    const std::string tag = page->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    // Does what a browser does on its next visit: the stored tag goes out, and the answer is
    // headers without a body.
    auto again = client.Get("/", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->body, "");
    EXPECT_EQ(again->get_header_value("ETag"), tag);
    EXPECT_EQ(again->get_header_value("Cache-Control"), "no-cache");

    auto wasm = client.Get("/spaceshooter.0123456789abcdef.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->status, 200);
    EXPECT_EQ(wasm->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");

    auto board = client.Get("/lb/nothing");
    ASSERT_TRUE(board);
    // Even the board's 404 must not be kept, or a browser could go on showing it after the board
    // has changed.
    EXPECT_EQ(board->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(server.finish(true), 0);
}

// The page's settings name this server's board and its codes; a server without --web has no
// page and no such document, and the codes stay out of its log.
TEST(WebFilesProgram, PageSettingsAreTheServersBoard) {
    TempDir dir;
    write_file(dir.path() / "web" / "index.html", "<!doctype html>");
    // Long and distinct codes cannot turn up by chance in the page's settings or the log, so a
    // plain search for them is a sound check.
    const std::string write_code(44, 'W'), read_code = "0123456789abcdef01234567";
    const std::string admin_code(44, 'K');
    // Both starts share the codes and the data folder; --web is the one difference, so the missing
    // settings document at the end is due to that alone. With --verify off, the plain add below
    // needs no recording.
    auto start = [&](bool web) {
        std::vector<std::string> args = {SERVER_EXECUTABLE, "--listen",     "127.0.0.1:0",
                                         "--write-code",    write_code,     "--read-code",
                                         read_code,         "--admin-code", admin_code,
                                         "--verify",        "off"};
        if (web) args.insert(args.end(), {"--web", (dir.path() / "web").string()});
        return std::make_unique<ChildProcess>(
            args,
            std::map<std::string, std::string>{{"XDG_DATA_HOME", (dir.path() / "data").string()}});
    };
    // Returns 0 for failure, a port no server can report, because ASSERT macros cannot be used in
    // a function that returns a value. The caller asserts on it.
    auto port_of = [](ChildProcess& server) {
        auto line = server.wait_for_line("serving the board at", std::chrono::seconds(10));
        std::smatch match;
        if (!line || !std::regex_search(*line, match, std::regex("127\\.0\\.0\\.1:([0-9]+)/")))
            return 0;
        return std::stoi(match[1]);
    };

    auto served = start(true);
    const int port = port_of(*served);
    ASSERT_NE(port, 0) << served->errors();
    httplib::Client client("127.0.0.1", port);
    auto settings = client.Get("/online-settings.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->status, 200);
    EXPECT_EQ(settings->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(settings->get_header_value("Cache-Control"), "no-store");
    const auto json = nlohmann::json::parse(settings->body);
    // A relative address: the page resolves it against the place it was loaded from, so it holds
    // for any host name or port.
    EXPECT_EQ(json.at("webURL"), "lb/");
    EXPECT_EQ(json.at("privateCode"), write_code);
    EXPECT_EQ(json.at("publicCode"), read_code);
    EXPECT_EQ(settings->body.find(admin_code), std::string::npos);
    // Whoever loads the page holds its codes: they add and read, they do not wipe the board.
    ASSERT_EQ(client.Get("/lb/" + write_code + "/add/kept/1")->status, 200);
    EXPECT_EQ(client.Get("/lb/" + write_code + "_" + read_code + "/clear")->status, 403);
    EXPECT_EQ(client.Get("/lb/" + write_code + "_" + read_code + "/delete/kept")->status, 403);
    // One entry with its score still there shows that neither the clear nor the delete above took
    // effect.
    EXPECT_EQ(client.Get("/lb/" + read_code + "/pipe/")->body.substr(0, 7), "kept|1|");
    EXPECT_EQ(client.Post("/online-settings.json", "", "text/plain")->status, 404);
    // The server is ended before its log is searched, so lines written while it stops are searched
    // too.
    EXPECT_EQ(served->finish(true), 0);
    EXPECT_EQ(served->errors().find(write_code), std::string::npos) << served->errors();
    EXPECT_EQ(served->output().find(write_code), std::string::npos);

    auto bare = start(false);
    const int bare_port = port_of(*bare);
    ASSERT_NE(bare_port, 0) << bare->errors();
    httplib::Client bare_client("127.0.0.1", bare_port);
    EXPECT_EQ(bare_client.Get("/online-settings.json")->status, 404);
    EXPECT_EQ(bare->finish(true), 0);
}

}  // namespace
}  // namespace online::test
