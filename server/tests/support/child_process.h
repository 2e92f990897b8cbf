#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace online::test {

// A program started by a test, with its standard output and error captured through pipes.
// The destructor ends it (SIGTERM, then SIGKILL) if it still runs.
class ChildProcess {
public:
    // `environment` entries replace or add variables of the test's own environment.
    ChildProcess(const std::vector<std::string>& command,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads standard output until a line holding `needle` arrives; that line, or nothing
    // when the program exits or the time runs out first.
    std::optional<std::string> wait_for_line(const std::string& needle,
                                             std::chrono::milliseconds timeout);

    // Waits for the exit (sending SIGTERM first when `terminate`); the exit code, or
    // 128 + signal number.
    int finish(bool terminate, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    const std::string& output() const { return out_; }
    pid_t pid() const { return pid_; }
    const std::string& errors() const { return err_; }

private:
    void pump(int timeout_ms);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::string out_;
    std::string err_;
    std::size_t consumed_ = 0;
    std::optional<int> status_;
};

// Runs a program to its end and returns its exit code; output in `out`/`err` when given.
int run_program(const std::vector<std::string>& command, std::string* out = nullptr,
                std::string* err = nullptr,
                const std::map<std::string, std::string>& environment = {});

// A TCP port on the loopback that was free a moment ago.
int free_loopback_port();

}  // namespace online::test
