#pragma once

#include <memory>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace online::test {

// A private redis-server on a free loopback port, with no persistence, in a temp folder.
class RedisProcess {
public:
    // Nothing when the redis-server program is not installed.
    static std::optional<std::string> find_program();

    RedisProcess();
    ~RedisProcess();

    int port() const { return port_; }
    // Stops the server as a hung one would be (SIGSTOP), and lets it go on (SIGCONT).
    void pause();
    void resume();

private:
    TempDir dir_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace online::test
