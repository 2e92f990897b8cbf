/*
 * Starts a program with its output redirected into two pipes and gathers what it prints while a
 * test waits on it. The waiting loops go through pump(), which moves bytes from the pipes into
 * out_ and err_. wait_for_line() and finish() both poll for the exit and share status_, which is
 * set once when the process is reaped. run_program() wraps construction, finish() and the copying
 * of results into one call.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace online::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Turns the raw value from waitpid() into a shell-style code: exit 3 gives 3, and death by SIGTERM
// (15) gives 143.
int decode_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::map<std::string, std::string>& environment) {
    int out_pipe[2];
    int err_pipe[2];
    // O_CLOEXEC keeps the pipe descriptors themselves out of the child. The copies that dup2 makes
    // on descriptors 1 and 2 do not carry the flag, so they survive the exec.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);

    // Going through a map leaves one entry per name, with the caller's value written last so that
    // it wins.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [key, value] : environment) merged[key] = value;
    std::vector<std::string> env_text;
    for (const auto& [key, value] : merged) env_text.push_back(key + "=" + value);
    // These pointers refer into env_text, so that vector must be complete first: growing it later
    // would move the strings.
    std::vector<char*> env_pointers;
    for (std::string& text : env_text) env_pointers.push_back(text.data());
    env_pointers.push_back(nullptr);

    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // posix_spawnp() looks the program up in PATH and returns the error number instead of setting
    // errno, hence strerror(result) below.
    const int result =
        posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write ends, or the pipes would never reach end of file after the
    // child exits.
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
    if (result != 0) {
        close(out_fd_);
        close(err_fd_);
        throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(result));
    }
}

ChildProcess::~ChildProcess() {
    if (!status_) finish(true, std::chrono::seconds(5));
    close(out_fd_);
    close(err_fd_);
}

// Takes at most 4096 bytes from each stream per call, so callers repeat it. POLLHUP counts as
// readable because data can remain after the writer has gone.
void ChildProcess::pump(int timeout_ms) {
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    char buffer[4096];
    for (pollfd& fd : fds) {
        if (!(fd.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(fd.fd, buffer, sizeof buffer);
        if (n > 0) (fd.fd == out_fd_ ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ChildProcess::wait_for_line(const std::string& needle,
                                                       std::chrono::milliseconds timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    while (SteadyClock::now() < deadline) {
        std::size_t newline;
        // consumed_ marks the start of the first unexamined line, and a later call goes on from
        // there. With "a\nready\n" and the needle "ready" it moves from 0 to 2 to 8.
        while ((newline = out_.find('\n', consumed_)) != std::string::npos) {
            const std::string line = out_.substr(consumed_, newline - consumed_);
            consumed_ = newline + 1;
            if (line.find(needle) != std::string::npos) return line;
        }
        int status = 0;
        // A process can be reaped only once, so the status is kept for finish().
        if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        if (status_) {
            pump(0);
            if (out_.find('\n', consumed_) == std::string::npos) return std::nullopt;
            continue;
        }
        pump(20);
    }
    return std::nullopt;
}

int ChildProcess::finish(bool terminate, std::chrono::milliseconds timeout) {
    if (!status_ && terminate) kill(pid_, SIGTERM);
    const auto deadline = SteadyClock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = status;
            break;
        }
        if (SteadyClock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            status_ = status;
            break;
        }
        // Reading while waiting matters: a child that fills a pipe nobody empties would block and
        // never exit.
        pump(10);
    }
    // Collect what is still in the pipes.
    for (int i = 0; i < 50; ++i) {
        const std::size_t before = out_.size() + err_.size();
        pump(5);
        if (out_.size() + err_.size() == before) break;
    }
    return decode_status(*status_);
}

int run_program(const std::vector<std::string>& command, std::string* out, std::string* err,
                const std::map<std::string, std::string>& environment) {
    ChildProcess child(command, environment);
    const int code = child.finish(false);
    if (out) *out = child.output();
    if (err) *err = child.errors();
    return code;
}

int free_loopback_port() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace online::test
