#include "runs/verifier_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <stdexcept>

extern char** environ;

namespace online {
namespace {

using Clock = std::chrono::steady_clock;

// AddressSanitizer reserves terabytes of address space: a worker built with it gets no cap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCapMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCapMemory = false;
#else
constexpr bool kCapMemory = true;
#endif
#else
constexpr bool kCapMemory = true;
#endif

// Before its file is read the worker may take the floor; the cap of the whole run is set as
// soon as its length is known, never above this.
constexpr rlim_t kLongestCpuSeconds = 600;
// What a worker may write: a few short lines.
constexpr std::size_t kMostReportBytes = 64 * 1024;

class Pipe {
public:
    Pipe() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    int read_end() const { return fds_[0]; }
    int write_end() const { return fds_[1]; }
    void close_read() { close_fd(fds_[0]); }
    void close_write() { close_fd(fds_[1]); }

private:
    static void close_fd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fds_[2] = {-1, -1};
};

// A started worker; killed and reaped when it goes, whatever happened.
class WorkerProcess {
public:
    WorkerProcess(const VerifierLimits& limits, Pipe& input, Pipe& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input.read_end(), 0);
        posix_spawn_file_actions_adddup2(&actions, output.write_end(), 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string program = limits.worker_program;
        std::string flag = "--verify-worker";
        char* argv[] = {program.data(), flag.data(), nullptr};
        const int error = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start the verification worker " + program + ": " +
                                     std::strerror(error));
        }
        // The worker waits for its input: the limits are in place before it reads a byte.
        set_cpu_limit(static_cast<rlim_t>(std::ceil(limits.cpu_floor_seconds)), kLongestCpuSeconds);
        if (kCapMemory) {
            const rlimit memory{limits.memory_bytes, limits.memory_bytes};
            ::prlimit(pid_, RLIMIT_AS, &memory, nullptr);
        }
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid_), limits.nice);
    }
    ~WorkerProcess() {
        if (pid_ <= 0) return;
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // The soft limit ends the worker with SIGXCPU, the hard one (a second later) with SIGKILL.
    void set_cpu_limit(rlim_t soft, rlim_t hard) {
        const rlimit cpu{soft, hard};
        ::prlimit(pid_, RLIMIT_CPU, &cpu, nullptr);
    }

    // Waits for the worker to end; its wait status.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

Verification refused(std::string reason) {
    Verification v;
    v.status = Verification::Status::refused;
    v.reason = std::move(reason);
    return v;
}

Verification failed(std::string reason) {
    Verification v;
    v.status = Verification::Status::failed;
    v.reason = std::move(reason);
    return v;
}

}  // namespace

long cpu_cap_seconds(const VerifierLimits& limits, std::uint32_t frames) {
    const double seconds = 2 * limits.cpu_seconds_per_frame * frames + limits.cpu_floor_seconds;
    return static_cast<long>(std::min<double>(std::ceil(seconds), kLongestCpuSeconds));
}

Verification fly_in_worker(const VerifierLimits& limits, const std::string& recording,
                           const VerifierPool::EarlyCheck& check) {
    Pipe input, output;
    // A worker that cannot be started is the server's own fault: it throws, and the request
    // is answered 500 with the cause in the log, not in the answer.
    std::optional<WorkerProcess> worker;
    worker.emplace(limits, input, output);
    input.close_read();
    output.close_write();
    ::fcntl(input.write_end(), F_SETFL, O_NONBLOCK);

    Verification v;
    std::string report;
    std::size_t written = 0;
    // A niced worker on a busy host may wait for the processor: the wall-clock limit is
    // generous, and it only guards against a worker that hangs without using its CPU time.
    Clock::time_point deadline =
        Clock::now() + std::chrono::seconds(3 * static_cast<long>(limits.cpu_floor_seconds) + 10);
    bool input_open = true;
    while (true) {
        pollfd fds[2] = {{output.read_end(), POLLIN, 0}, {input.write_end(), POLLOUT, 0}};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return failed("the verification took too long; try again later");
        const int ready = ::poll(fds, input_open ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) return failed("cannot wait for the verification worker");
        if (input_open && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n =
                ::write(input.write_end(), recording.data() + written, recording.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == recording.size()) {
                input.close_write();  // all sent, or the worker stopped reading (it says why)
                input_open = false;
            }
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::read(output.read_end(), buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) break;  // the worker ended
        report.append(buffer, static_cast<std::size_t>(n));
        if (report.size() > kMostReportBytes) return failed("the verification worker misbehaved");
        // Lines as they come: the summary is checked before the flight begins.
        for (std::size_t end; (end = report.find('\n')) != std::string::npos;) {
            const std::string line = report.substr(0, end);
            report.erase(0, end + 1);
            if (auto reason = parse_bad_line(line)) return refused(std::move(*reason));
            if (auto summary = parse_summary_line(line)) {
                if (check) {
                    if (auto refusal = check(*summary)) return refused(std::move(*refusal));
                }
                const long cap = cpu_cap_seconds(limits, summary->frames);
                worker->set_cpu_limit(static_cast<rlim_t>(cap), static_cast<rlim_t>(cap + 1));
                deadline = Clock::now() + std::chrono::seconds(3 * cap + 10);
                v.summary = std::move(summary);
                continue;
            }
            if (auto result = parse_result_line(line); result && v.summary) {
                v.result = std::move(result);
                v.status = Verification::Status::flown;
                return v;
            }
            return failed("the verification worker misbehaved");
        }
    }
    const int status = worker->wait();
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
        return refused("the run took more computing time than a run of its length may");
    }
    return refused("the recording could not be flown");
}

struct VerifierPool::Job {
    std::shared_ptr<const std::string> recording;
    EarlyCheck check;
    std::promise<Verification> done;
};

VerifierPool::VerifierPool(VerifierLimits limits) : limits_(std::move(limits)) {
    for (int i = 0; i < std::max(1, limits_.workers); ++i)
        threads_.emplace_back([this] { serve(); });
}

VerifierPool::~VerifierPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

Verification VerifierPool::verify(std::shared_ptr<const std::string> recording, EarlyCheck check) {
    auto job = std::make_shared<Job>();
    job->recording = std::move(recording);
    job->check = std::move(check);
    std::future<Verification> outcome = job->done.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || waiting_.size() >= limits_.queue) {
            Verification busy;
            busy.status = Verification::Status::busy;
            return busy;
        }
        waiting_.push_back(job);
    }
    ready_.notify_one();
    return outcome.get();
}

void VerifierPool::serve() {
    // A worker that stops reading must not end the server with SIGPIPE: writes then fail.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopping, nothing left
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        try {
            job->done.set_value(fly_in_worker(limits_, *job->recording, job->check));
        } catch (...) {
            job->done.set_exception(std::current_exception());
        }
    }
}

}  // namespace online
