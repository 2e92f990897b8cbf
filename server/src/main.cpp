// spaceshooter-online: the game's high-score board and social identity server.
#include <pthread.h>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/config_file.h"
#include "app/options.h"
#include "app/settings.h"
#include "http/online_server.h"
#include "http/tls_context.h"
#include "runs/verify_worker.h"
#include "storage/store_location.h"
#include "web/web_files.h"

namespace {

// The exit status for bad options or settings; failures once the server is being set up or running
// return 1.
constexpr int kUsageExit = 2;

int usage_error(const std::string& message) {
    std::cerr << "spaceshooter-online: " << message
              << "\nTry 'spaceshooter-online --help' for the options.\n";
    return kUsageExit;
}

// This very program, which the verification workers run (see runs/verifier_pool.h).
std::string own_program() {
    // The link names the running executable whatever argv[0] or the working directory is. On
    // failure the result is empty, which main reports as a warning and not as a reason to stop.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Keeps an unset variable (nothing) apart from one set to an empty string.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace online;

    // A verification worker the server started: a recording in, its report out.
    if (argc == 2 && std::strcmp(argv[1], "--verify-worker") == 0) {
        // Decided before the options are parsed, so a worker reads no settings, opens no store and
        // binds no port. Its result becomes the process's exit status.
        return run_verify_worker(stdin, stdout);
    }

    const auto parsed = parse_command_line(argc, argv);
    if (const auto* error = std::get_if<UsageError>(&parsed)) return usage_error(error->message);
    // A reference into `parsed`, valid to the end of main; the error alternative has already
    // returned above.
    const CommandLine& line = std::get<CommandLine>(parsed);
    if (line.help) {
        std::cout << usage_text();
        return 0;
    }
    if (line.version) {
        std::cout << "spaceshooter-online " << SPACESHOOTER_ONLINE_VERSION << "\n";
        return 0;
    }

    const auto resolved = resolve_settings(line, environment);
    if (const auto* error = std::get_if<SettingsError>(&resolved)) {
        // Errors with the usage status also get the hint about --help; the others print only their
        // message and keep their own exit status.
        if (error->exit_code == kUsageExit) return usage_error(error->message);
        std::cerr << "spaceshooter-online: " << error->message << "\n";
        return error->exit_code;
    }
    const ResolvedSettings& result = std::get<ResolvedSettings>(resolved);
    const Settings& settings = result.settings;
    for (const std::string& notice : result.notices) {
        std::cerr << "spaceshooter-online: " << notice << "\n";
    }

    // A certificate or key that cannot serve is a bad option: refused before anything starts.
    std::shared_ptr<TlsContext> tls;
    if (settings.tls_cert && settings.tls_key) {
        try {
            tls = TlsContext::load(*settings.tls_cert, *settings.tls_key);
        } catch (const TlsSetupError& error) {
            return usage_error(error.what());
        }
    }

    // Signals are taken by one thread with sigwait, so block them before any thread starts.
    sigset_t stop_signals;
    // A new thread inherits the signal mask of the one that starts it. A thread started before
    // this block would still accept SIGTERM, whose default action ends the process without
    // server.stop().
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    try {
        // Only the SQLite store has its data directory prepared here, and that must happen before
        // open_storage uses it.
        if (std::holds_alternative<SqliteLocation>(settings.store)) {
            if (auto error = ensure_private_directory(settings.data_dir)) {
                std::cerr << "spaceshooter-online: " << error->message << "\n";
                return 1;
            }
        }
        const std::unique_ptr<Storage> storage = open_storage(settings.store, settings.data_dir);

        ServerOptions options;
        options.codes = settings.codes;
        options.pipe_limit = settings.pipe_limit;
        options.max_entries = settings.max_entries;
        options.pacing = settings.pacing;
        options.token_lifetime = settings.token_lifetime;
        options.threads = settings.threads;
        options.public_names = settings.public_names;
        options.limits.trust_proxy = settings.trust_proxy;
        options.limits.max_connections_per_client = settings.max_connections_per_client;
        options.tls = tls;
        options.verified_adds = settings.verified_adds;
        options.verifier.worker_program = own_program();
        // A positive setting is taken as it is. Otherwise half the hardware threads are used, but
        // at least one: 8 give 4, while 1, or 0 when the count is unknown, gives 1.
        options.verifier.workers =
            settings.verify_workers > 0
                ? settings.verify_workers
                : std::max(1, static_cast<int>(std::thread::hardware_concurrency() / 2));
        options.verifier.queue = settings.verify_queue;
        if (options.verifier.worker_program.empty()) {
            std::cerr << "spaceshooter-online: cannot find this program's own file: uploaded "
                         "runs cannot be verified\n";
        }
        // Declared before the server so that it is destroyed after it: the options carry only a
        // raw pointer to it. The storage, passed by reference, is declared earlier for the same
        // order.
        std::unique_ptr<WebFiles> web_files;
        if (line.web) {
            web_files = std::make_unique<WebFiles>(*line.web);
            options.web_files = web_files.get();
        }
        OnlineServer server(*storage, options);
        // The printed addresses use the port that bind returns, not the one from the settings.
        const int port = server.bind(settings.host, settings.port);

        // A colon in the host marks an IPv6 address, which needs brackets in a URL: "::1" with
        // port 8443 gives "[::1]:8443".
        const bool v6 = settings.host.find(':') != std::string::npos;
        const std::string base = (tls ? "https://" : "http://") +
                                 (v6 ? "[" + settings.host + "]" : settings.host) + ":" +
                                 std::to_string(port);
        // std::endl flushes, so the line appears at once even when standard output is a pipe or a
        // file.
        std::cout << "spaceshooter-online: serving the board at " << base << "/lb/ and the social "
                  << "service at " << base << "/social/ from the "
                  << describe(settings.store, settings.data_dir) << std::endl;
        if (web_files) {
            std::cout << "spaceshooter-online: serving the game at " << base << "/ from "
                      << web_files->root().string() << std::endl;
        }

        // The thread uses `server` and `stop_signals` by reference, so it must be joined before
        // either goes out of scope. It waits for one signal, calls stop and ends.
        std::thread signal_waiter([&] {
            int signal_number = 0;
            sigwait(&stop_signals, &signal_number);
            server.stop();
        });
        // Leaving this scope with the thread still joinable would call std::terminate, so the
        // waiter is woken and joined before the exception goes on to the outer handler.
        try {
            server.run();
        } catch (...) {
            kill(getpid(), SIGTERM);  // wake the waiter so it can be joined
            signal_waiter.join();
            throw;
        }
        // If run returned by itself, this wakes the waiter, which then calls stop on a server that
        // has already finished running. If a signal already ended the wait, this one stays
        // pending, because SIGTERM is blocked, and the join returns.
        kill(getpid(), SIGTERM);
        signal_waiter.join();
        std::cerr << "spaceshooter-online: stopped\n";
    } catch (const std::exception& error) {
        // Also reached when opening the store, reading the web files or binding the port throws.
        std::cerr << "spaceshooter-online: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
