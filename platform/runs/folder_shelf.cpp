/*
 * Keeps named byte blocks as files of one folder, reporting trouble through return values. Names
 * from callers pass PlainName before they touch the disk. Write fills a file with the temporary
 * suffix, syncs it, renames it over the target and syncs the folder, in that order. Names hides
 * files with that suffix, and the constructor deletes those left behind.
 */
#include "platform/runs/folder_shelf.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace runs {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporary = ".tmp";

bool IsTemporary(std::string_view name) {
    // The length is tested first: for a shorter name the subtraction would wrap round.
    return name.size() >= kTemporary.size() &&
           name.substr(name.size() - kTemporary.size()) == kTemporary;
}

// Only plain names of the folder's own files: nothing that reaches elsewhere.
bool PlainName(std::string_view name) {
    // A leading dot rules out "." and ".." along with hidden files. A zero byte is refused because
    // the system calls would end the path there.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// write may take fewer bytes than asked, so the rest is offered again. An interrupted call is
// repeated; a result of 0 counts as failure, or the loop could spin.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder's entry of a renamed file reaches the disk too.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// A folder that does not exist yet simply gives an empty loop; Write creates it.
FolderShelf::FolderShelf(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
        if (IsTemporary(e.path().filename().native())) fs::remove(e.path(), ec);
}

std::vector<std::string> FolderShelf::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        std::string name = e.path().filename().native();
        if (e.is_regular_file(ec) && PlainName(name) && !IsTemporary(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// 0 stands for an empty file as well as for a missing or refused one; a caller that must tell them
// apart looks in Names.
uint64_t FolderShelf::Size(std::string_view name) const {
    if (!PlainName(name)) return 0;
    std::error_code ec;
    uintmax_t size = fs::file_size(folder_ / name, ec);
    return ec ? 0 : size;
}

bool FolderShelf::Read(std::string_view name, std::vector<uint8_t>* bytes) const {
    const uint64_t size = Size(name);
    // Checked before the buffer grows, so an oversized file costs no memory.
    if (size == 0 || size > kLargestFile) return false;
    std::ifstream in(folder_ / name, std::ios::binary);
    if (!in) return false;
    bytes->resize(size);
    in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
    if (static_cast<uint64_t>(in.gcount()) != size) {
        bytes->clear();
        return false;
    }
    return true;
}

bool FolderShelf::Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) {
    // Takes its reason from errno, so errno must still hold the error that matters when this is
    // called.
    auto fail = [&](const std::string& what) {
        if (why) *why = what + ": " + std::strerror(errno);
        return false;
    };
    if (!PlainName(name) || IsTemporary(name)) {
        errno = EINVAL;
        return fail("'" + std::string(name) + "' is not a name for a kept run");
    }
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and gives the reason.
    fs::create_directories(folder_, ec);
    const fs::path target = folder_ / name;
    fs::path temporary = target;
    temporary += kTemporary;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot write '" + temporary.string() + "'");
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        errno = writeError;
        return fail("cannot write '" + temporary.string() + "'");
    }
    // The temporary lies beside its target, so the rename replaces the old file in one step,
    // without a copy.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        errno = renameError;
        return fail("cannot put '" + target.string() + "' in place");
    }
    SyncFolder(folder_);
    return true;
}

void FolderShelf::Remove(std::string_view name) {
    if (!PlainName(name)) return;
    std::error_code ec;
    fs::remove(folder_ / name, ec);
}

}  // namespace runs
