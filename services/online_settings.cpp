/*
 * Makes, checks, writes and reads the three values that connect the game to its board. Text found
 * under the three keys goes through one check per value, and a value that fails is emptied and
 * noted, while the others stay as they are. The result is then copied into LeaderboardDatabase's
 * static strings, where an empty one means that part of the board is off.
 */
#include "services/online_settings.h"

#include <random>

#include "services/leaderboard_database.h"

namespace {

// Compares ranges by hand, so the answer does not change with the locale as std::isalnum's can.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string RandomFrom(std::string_view alphabet, size_t length) {
    std::random_device device;  // the system's cryptographic source on Linux
    // Both ends are included: 16 characters give indexes 0 to 15. The alphabet must not be empty,
    // or size() - 1 would wrap round to the largest size_t.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (size_t i = 0; i < length; ++i) out += alphabet[pick(device)];
    return out;
}

}  // namespace

bool IsBoardAddress(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // The prefix test comes first, so back() is never called on an empty string.
    if (!web || url.back() != '/' || url.size() > 2048) return false;
    for (char c : url) {
        auto b = static_cast<unsigned char>(c);
        // Bytes 0x21 to 0x7E pass. A space, a line break or a byte of a UTF-8 accented letter such
        // as 0xC3 refuses the whole address.
        if (b <= 0x20 || b >= 0x7F) return false;
    }
    return true;
}

bool IsWriteCode(const std::string& code) {
    if (code.size() != 44) return false;
    for (char c : code)
        if (!IsAsciiAlnum(c)) return false;
    return true;
}

bool IsReadCode(const std::string& code) {
    if (code.size() != 24) return false;
    for (char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Lengths and alphabets must stay in step with IsWriteCode and IsReadCode, or the next read would
// empty the codes made here.
OnlineSettings FreshOnlineSettings() {
    return {kLocalBoardAddress,
            RandomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 44),
            RandomFrom("0123456789abcdef", 24)};
}

std::string FormatOnlineSettings(const OnlineSettings& s) {
    return "# Space Shooter settings: the online high-score board.\n"
           "# webURL is the board service's address; privateCode and publicCode are the\n"
           "# board's write and read codes, the same the server was given. scripts/play\n"
           "# starts a local spaceshooter-online with these values when the address is on\n"
           "# this machine. Keep this file private: whoever has the write code can add scores.\n"
           "webURL = " +
           s.webURL + "\nprivateCode = " + s.privateCode + "\npublicCode = " + s.publicCode + "\n";
}

OnlineSettings ReadOnlineSettings(const std::map<std::string, std::string>& values,
                                  std::vector<std::string>* notes) {
    // A missing key reads as empty, which fails the checks below, so it gets the same note as a
    // malformed value.
    auto value = [&](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    auto note = [&](std::string text) {
        if (notes) notes->push_back(std::move(text));
    };
    OnlineSettings s{value("webURL"), value("privateCode"), value("publicCode")};
    if (!IsBoardAddress(s.webURL)) {
        // The notes name the key and the rule but leave out the value, so a mistyped code is not
        // repeated in them.
        note(
            "webURL is not an http:// or https:// address ending in '/': the board stays "
            "offline");
        s.webURL.clear();
    }
    if (!IsWriteCode(s.privateCode)) {
        note("privateCode is not 44 letters and digits: scores are not uploaded");
        s.privateCode.clear();
    }
    if (!IsReadCode(s.publicCode)) {
        note("publicCode is not 24 lowercase hexadecimal digits: the board is not downloaded");
        s.publicCode.clear();
    }
    return s;
}

// An address ending in "HOST:8080/lb/" loses four characters and becomes "HOST:8080"; one ending
// in "HOST/x/" loses just its slash. Empty stays empty.
std::string SocialServiceAddress(const std::string& webURL) {
    std::string base = webURL;
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, "/lb/") == 0)
        base.resize(base.size() - 4);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

void ApplyOnlineSettings(const OnlineSettings& s) {
    LeaderboardDatabase::webURL = s.webURL;
    LeaderboardDatabase::privateCode = s.privateCode;
    LeaderboardDatabase::publicCode = s.publicCode;
}
