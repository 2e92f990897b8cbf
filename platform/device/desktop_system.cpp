/*
 * Opens checked web addresses on desktop Unix through a detached process; on other builds an
 * accepted address does nothing.
 */
#include "platform/device/device.h"

#include "platform/engine/log.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace device {

void DesktopSystem::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        engine::Debug::Log("Not opening an address that is not a web address");
        return;
    }
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // Fork twice so the browser is nobody's zombie; exec the program with an argument vector.
    pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            char program[] = "xdg-open";
            char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
            execvp(program, argv);
            // Reached only when execvp fails; _exit skips the exit handlers copied from the game.
            _exit(127);
        }
        // The middle process leaves at once, so the waitpid below is short and the grandchild is
        // left to the system to reap.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
#endif
}

}  // namespace device
