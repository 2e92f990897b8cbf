#include "platform/social/server_social.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <utility>

#include "platform/net/http.h"
#include "platform/social/graph_json.h"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace social {

namespace {

std::string RandomHex(size_t bytes) {
    std::random_device device;  // the system's cryptographic source on Linux
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        unsigned v = device() & 0xFF;
        out += kHex[v >> 4];
        out += kHex[v & 0xF];
    }
    return out;
}

// Writes `text` to a new file that only its owner can read; false if it exists or fails.
bool WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
#if defined(__unix__)
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
#else
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
#endif
}

constexpr size_t kMaxJsonAnswerBytes = 256 * 1024;
constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
constexpr size_t kMaxNameBytes = 64;  // what the server takes
constexpr size_t kMinSecretBytes = 32, kMaxSecretBytes = 256;
constexpr size_t kMaxTokenBytes = 1024;

// A display name the server takes: 1 to 64 bytes of UTF-8 without control characters.
bool UsableName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || !IsUtf8(name)) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// Printable ASCII without blanks: what the game writes as a secret and the server sends as a
// token, and nothing that could end a header line.
bool PlainWord(const std::string& text, size_t minBytes, size_t maxBytes) {
    if (text.size() < minBytes || text.size() > maxBytes) return false;
    for (char c : text)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

uint32_t BigEndian32(const std::string& b, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

std::optional<Picture> PictureFromPng(std::string bytes) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || BigEndian32(bytes, 8) != 13 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    const uint32_t width = BigEndian32(bytes, 16);
    const uint32_t height = BigEndian32(bytes, 20);
    if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide)
        return std::nullopt;
    Picture p;
    p.width = static_cast<int>(width);
    p.height = static_cast<int>(height);
    p.encoded = std::move(bytes);
    return p;
}

ServerSocial::ServerSocial(ServerSocialOptions options) : options_(std::move(options)) {
    if (options_.displayName.empty()) {
        const char* user = std::getenv("USER");
        if (user) options_.displayName = user;
    }
    // A login name may be any bytes; the server takes only a short UTF-8 name.
    if (!UsableName(options_.displayName)) options_.displayName = "Pilot";
}

void ServerSocial::Init(std::function<void()> done) {
    initialized_ = true;
    if (done) due_.push_back(std::move(done));
}

std::string ServerSocial::DeviceSecret() {
    if (options_.secretFile.empty()) {
        static const std::string forThisRun = RandomHex(32);
        return forThisRun;
    }
    std::ifstream in(options_.secretFile, std::ios::binary);
    std::string secret;
    if (in) std::getline(in, secret);
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();  // edited on Windows
    if (PlainWord(secret, kMinSecretBytes, kMaxSecretBytes)) return secret;
    secret = RandomHex(32);
    if (!WritePrivateFile(options_.secretFile, secret)) {
        // Someone else made it first (or the folder is not writable): use what is there.
        std::ifstream again(options_.secretFile, std::ios::binary);
        std::string existing;
        if (again) std::getline(again, existing);
        if (PlainWord(existing, kMinSecretBytes, kMaxSecretBytes)) return existing;
    }
    return secret;
}

void ServerSocial::LogInWithReadPermissions(std::vector<std::string> permissions,
                                            std::function<void(const LoginResult&)> done) {
    nlohmann::json body = {
        {"name", options_.displayName}, {"secret", DeviceSecret()}, {"permissions", permissions}};
    net::Request request;
    request.method = "POST";
    request.url = options_.baseUrl + "/social/login";
    request.headers = {{"Content-Type", "application/json"}};
    // Both texts are checked above; replacing stray bytes keeps dump() from ever throwing.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.maxResponseBytes = kMaxJsonAnswerBytes;
    net::Current().Send(
        std::move(request),
        [this, done = std::move(done)](bool ok, const std::string& text, const std::string& error) {
            LoginResult result;
            auto reply = NestingWithin(text, kMaxJsonDepth)
                             ? nlohmann::json::parse(text, nullptr, false)
                             : nlohmann::json(nlohmann::json::value_t::discarded);
            if (!ok) {
                result.error = error;
            } else if (reply.is_discarded() || !reply.is_object() ||
                       !reply.value("user_id", nlohmann::json()).is_string() ||
                       !reply.value("access_token", nlohmann::json()).is_string() ||
                       !PlainWord(reply["access_token"].get<std::string>(), 1, kMaxTokenBytes)) {
                result.error = "the login answer could not be read";
            } else {
                AccessToken token;
                token.userId = reply["user_id"].get<std::string>();
                auto granted = reply.value("granted_permissions", nlohmann::json::array());
                if (!granted.is_array())
                    granted = reply.value("permissions", nlohmann::json::array());
                if (granted.is_array())
                    for (auto& p : granted)
                        if (p.is_string()) token.permissions.push_back(p.get<std::string>());
                bearer_ = reply["access_token"].get<std::string>();
                token_ = std::move(token);
            }
            if (done) done(result);
        });
}

void ServerSocial::GraphRequest(std::string path, std::function<void(const GraphResult&)> done) {
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
    bool wantsPicture = path.find("/picture") != std::string::npos;
    net::Request request;
    request.url = options_.baseUrl + "/social" + path;
    request.maxResponseBytes = wantsPicture ? kMaxPictureBytes : kMaxJsonAnswerBytes;
    if (!bearer_.empty()) request.headers = {{"Authorization", "Bearer " + bearer_}};
    net::Current().Send(std::move(request),
                        [wantsPicture, done = std::move(done)](bool ok, const std::string& text,
                                                               const std::string& error) {
                            GraphResult result;
                            result.rawResult = text;
                            if (!ok) {
                                result.error = error.empty() ? "request failed" : error;
                            } else if (wantsPicture) {
                                result.picture = PictureFromPng(text);
                                if (!result.picture) result.error = "the answer is not a picture";
                            } else if (auto fields = ParseResultDictionary(text)) {
                                result.fields = std::move(*fields);
                            } else {
                                result.error = "the answer could not be read";
                            }
                            if (done) done(result);
                        });
}

void ServerSocial::Poll() {
    auto due = std::move(due_);
    due_.clear();
    for (auto& f : due) f();
}

}  // namespace social
