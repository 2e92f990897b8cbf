/*
 * Logs in to a server over HTTP and fetches graph answers and pictures with the token it receives.
 * StartLogIn chooses a name and goes to Send or, through the dialog, to Ask; a reply then either
 * ends in Finish or leads back to Ask. The state of the login under way is attempt_, and
 * attemptNumber_ lets late replies and dialog answers recognise that they belong to an older one.
 * Init and replaced logins report through due_ on the next Poll, while Finish and graph answers
 * call back directly.
 */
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

// Gives two characters per byte, so RandomHex(32) is 64 characters long and passes the length
// check on secrets.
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
    // O_EXCL makes the check and the creation one step: of two processes starting together only
    // one creates the file, and the other gets false. The mode is given at creation, so the file
    // is at no moment readable by others.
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
constexpr size_t kMinSecretBytes = 32, kMaxSecretBytes = 256;
constexpr size_t kMaxTokenBytes = 1024;

// A display name the server takes: 1 to 64 bytes of UTF-8 without control characters.
bool UsableName(const std::string& name) {
    return IsUsableDisplayName(name) && IsUtf8(name);
}

// Printable ASCII without blanks: what the game writes as a secret and the server sends as a
// token, and nothing that could end a header line.
bool PlainWord(const std::string& text, size_t minBytes, size_t maxBytes) {
    if (text.size() < minBytes || text.size() > maxBytes) return false;
    // Bytes from 0x80 up are refused whether char is signed or not: they are negative and fall
    // under the first test, or exceed 0x7F and meet the second.
    for (char c : text)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

// Needs four bytes from `at` on. The cast through unsigned char stops a byte such as 0x89 from
// being sign-extended over the higher bits.
uint32_t BigEndian32(const std::string& b, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

// Reads only the start of the file, to learn the size and refuse oversized pictures; the pixels
// are not decoded or checked here.
std::optional<Picture> PictureFromPng(std::string bytes) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), width and
    // height (4 each). The length test comes first because the reads after it rely on it.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || BigEndian32(bytes, 8) != 13 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // Compared while still unsigned, so a huge value cannot turn negative and slip under the
    // limit.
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

// Without a file the secret is shared by all instances in this process and gone when it ends. With
// one, the first line is used if it passes PlainWord; otherwise a new secret is drawn and stored.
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

// An unreadable file and an unusable name both give an empty string, which StartLogIn takes as no
// name remembered.
std::string ServerSocial::RememberedName() const {
    if (options_.nameFile.empty()) return {};
    std::ifstream in(options_.nameFile, std::ios::binary);
    std::string name;
    if (in) std::getline(in, name);
    return UsableName(name) ? name : std::string();
}

void ServerSocial::Remember(const std::string& name) const {
    if (options_.nameFile.empty() || RememberedName() == name) return;
    std::error_code ec;
    // The old file has to go first, because WritePrivateFile does not replace an existing one on
    // Unix.
    std::filesystem::remove(options_.nameFile, ec);
    WritePrivateFile(options_.nameFile, name + "\n");
}

void ServerSocial::StartLogIn(std::vector<std::string> permissions, LoginDone done) {
    if (attempt_) {  // a second login replaces the first, which is cancelled
        if (attempt_->fromDialog)
            if (LoginPrompt* prompt = CurrentLoginPrompt()) prompt->CloseLoginDialog();
        if (auto previous = std::move(attempt_->done))
            due_.push_back([previous] { previous(LoginResult{true, {}}); });
        attempt_.reset();
    }
    // Replies to the replaced login still arrive, but carry the old number: after login 2 starts,
    // an answer for number 1 is dropped even though attempt_ is set again.
    ++attemptNumber_;
    attempt_ = Attempt{std::move(permissions), std::move(done), false};
    // A remembered name is tried silently first, then the dialog if one is installed, then the
    // configured name.
    if (std::string name = RememberedName(); !name.empty())
        Send(name);
    else if (CurrentLoginPrompt())
        Ask({}, NameProblem::None);
    else
        Send(options_.displayName);
}

// Needs a login under way. If the dialog has gone in the meantime, the login ends as cancelled.
void ServerSocial::Ask(const std::string& typed, NameProblem problem) {
    LoginPrompt* prompt = CurrentLoginPrompt();
    if (!prompt) {
        Finish(LoginResult{true, {}});
        return;
    }
    attempt_->fromDialog = true;
    const int number = attemptNumber_;
    // The callback holds `this`, so this object must still exist when the player answers.
    prompt->AskDisplayName(typed, problem, [this, number](std::optional<std::string> name) {
        if (!attempt_ || number != attemptNumber_) return;  // a later login took over
        if (!name) {
            Finish(LoginResult{true, {}});
            return;
        }
        // The name goes out as typed; if the server refuses it, the reply leads back to Ask.
        Send(*name);
    });
}

void ServerSocial::Send(const std::string& name) {
    nlohmann::json body = {
        {"name", name}, {"secret", DeviceSecret()}, {"permissions", attempt_->permissions}};
    net::Request request;
    request.method = "POST";
    request.url = options_.baseUrl + "/social/login";
    request.headers = {{"Content-Type", "application/json"}};
    // Replacing stray bytes keeps dump() from ever throwing.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.maxResponseBytes = kMaxJsonAnswerBytes;
    request.forService = true;
    const int number = attemptNumber_;
    // `name` is captured by value because the reply needs it later, to remember it or to put it
    // back into the dialog.
    net::Current().Send(std::move(request), [this, number, name](bool ok, const std::string& text,
                                                                 const std::string& error) {
        if (!attempt_ || number != attemptNumber_) return;  // abandoned
        // The depth is checked before parsing. Unparsable text gives a discarded value here
        // instead of an exception.
        auto reply = NestingWithin(text, kMaxJsonDepth)
                         ? nlohmann::json::parse(text, nullptr, false)
                         : nlohmann::json(nlohmann::json::value_t::discarded);
        // The token goes into a header of every later request: nothing that could end one.
        bool readable = ok && !reply.is_discarded() && reply.is_object() &&
                        reply.value("user_id", nlohmann::json()).is_string() &&
                        reply.value("access_token", nlohmann::json()).is_string() &&
                        PlainWord(reply["access_token"].get<std::string>(), 1, kMaxTokenBytes);
        if (readable) {
            AccessToken token;
            token.userId = reply["user_id"].get<std::string>();
            auto granted = reply.value("granted_permissions", nlohmann::json::array());
            if (!granted.is_array()) granted = reply.value("permissions", nlohmann::json::array());
            // Entries that are not strings are skipped, since get<std::string>() would throw on
            // them.
            if (granted.is_array())
                for (auto& p : granted)
                    if (p.is_string()) token.permissions.push_back(p.get<std::string>());
            bearer_ = reply["access_token"].get<std::string>();
            token_ = std::move(token);
            // Stored only after the server has accepted it, so the next login can use it without
            // asking.
            Remember(name);
            // Has to happen before Finish, which discards the attempt that holds fromDialog.
            if (attempt_->fromDialog)
                if (LoginPrompt* prompt = CurrentLoginPrompt()) prompt->CloseLoginDialog();
            Finish({});
            return;
        }
        const int status = net::StatusOfError(ok ? std::string() : error);
        NameProblem problem = status == 403   ? NameProblem::Taken
                              : status == 400 ? NameProblem::Refused
                              : status == 429 ? NameProblem::TooManyTries
                                              : NameProblem::Unreachable;
        // The player can try another name, or try again once the server is back; a silent
        // login whose name is no longer this device's asks for a new one.
        if (CurrentLoginPrompt() && (attempt_->fromDialog || problem != NameProblem::Unreachable)) {
            // After a dialog the field keeps what the player typed; after a silent login it starts
            // empty. A silent login that merely could not reach the server opens no dialog and
            // fails below.
            Ask(attempt_->fromDialog ? name : std::string(), problem);
            return;
        }
        Finish(LoginResult{false, ok ? "the login answer could not be read"
                                     : (error.empty() ? "the login failed" : error)});
    });
}

void ServerSocial::Finish(const LoginResult& result) {
    // The callback is moved out and the attempt cleared before the call, so that the callback may
    // start a new login at once. Callers must not touch attempt_ after Finish.
    Done done = std::move(attempt_->done);
    attempt_.reset();
    if (done) done(result);
}

void ServerSocial::StartGraphRequest(std::string path, GraphDone done) {
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
    // Decides both the size limit and how the answer is read: a path containing /picture must
    // yield a PNG, any other a JSON object.
    bool wantsPicture = path.find("/picture") != std::string::npos;
    net::Request request;
    request.url = options_.baseUrl + "/social" + path;
    request.maxResponseBytes = wantsPicture ? kMaxPictureBytes : kMaxJsonAnswerBytes;
    request.forService = true;
    // Before the first successful login there is no token, and the request goes out without the
    // header.
    if (!bearer_.empty()) request.headers = {{"Authorization", "Bearer " + bearer_}};
    // Unlike the login callback this one does not hold `this`, so it neither depends on the
    // object's lifetime nor is dropped when another login starts.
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
    // Moved out first, so that a callback which queues another does not disturb the loop; the new
    // one waits for the next Poll.
    auto due = std::move(due_);
    due_.clear();
    for (auto& f : due) f();
}

}  // namespace social
