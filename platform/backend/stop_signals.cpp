/*
 * Keeps the last stop signal in one variable that the handler writes and StopSignal polls, so
 * nothing but a store and a handler reset happens inside the handler.
 */
#include "platform/backend/stop_signals.h"

#include <csignal>

namespace backend {

namespace {

// The type C++ lets a handler write safely; volatile makes each poll reread it.
volatile std::sig_atomic_t caught = 0;

void OnStopSignal(int signal) {
    caught = signal;
    std::signal(signal, SIG_DFL);  // the next one is not held back
}

}  // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal() {
    return caught;
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace backend
