/*
 * Turns a settings file into a key-value map plus notes for the user. Loading runs in a fixed
 * order: create the file if it is absent, tighten its permissions, read it whole, then parse it.
 * Failures don't throw from the file checks; they become notes, and the caller gets whatever
 * values were read, possibly none.
 */
#include "platform/prefs/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/prefs/store_path.h"

namespace prefs {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Creates `path` with `text`, mode 0600; false if it exists already or cannot be written.
bool CreatePrivate(const std::filesystem::path& path, const std::string& text, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // O_EXCL makes an existing file fail the open, so settings already there are never
    // overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the condition so that the descriptor is released even after a short
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) why = "could not write all of it";
    return ok;
}

}  // namespace

std::filesystem::path DefaultSettingsPath() {
    return DefaultStorePath().parent_path() / "settings.conf";
}

std::map<std::string, std::string> ParseSettings(std::string_view text,
                                                 std::vector<std::string>* notes) {
    std::map<std::string, std::string> values;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        // Without a final newline, end is the text's size, so start passes it and the loop stops.
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        std::string_view key = eq == std::string_view::npos ? line : Trim(line.substr(0, eq));
        if (eq == std::string_view::npos || key.empty()) {
            if (notes) notes->push_back("line " + std::to_string(number) + " is not key = value");
            continue;
        }
        // Only the first '=' splits: "a = b=c" gives "a" the value "b=c", and "a =" gives an empty
        // one. A repeated key keeps its last value.
        values[std::string(key)] = std::string(Trim(line.substr(eq + 1)));
    }
    return values;
}

SettingsFile LoadSettingsFile(const std::filesystem::path& path,
                              const std::function<std::string()>& defaults) {
    SettingsFile file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && defaults) {
        std::string why;
        if (CreatePrivate(path, defaults(), why)) {
            file.created = true;
            file.notes.push_back("wrote fresh settings to " + path.string());
        } else if (!std::filesystem::exists(path, ec)) {
            // Reached only while the file is still absent; one that appeared after the first check
            // is simply read below.
            file.notes.push_back("could not write " + path.string() + ": " + why);
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        if (::chmod(path.c_str(), 0600) == 0)
            file.notes.push_back(path.string() + " was readable by others; it is private now");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Adds this note only if no earlier one was made.
        if (!file.created && file.notes.empty())
            file.notes.push_back("could not read " + path.string());
        return file;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> notes;
    file.values = ParseSettings(text.str(), &notes);
    for (auto& n : notes) file.notes.push_back(path.string() + ": " + n);
    return file;
}

}  // namespace prefs
