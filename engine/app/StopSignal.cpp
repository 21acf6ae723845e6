/*
 * Turns SIGINT and SIGTERM into a value that a loop can poll. The handler and Request write the
 * same atomic: -1 means no request, 0 a request without a signal, and a positive number is the
 * signal. Install keeps the handlers it replaces until Uninstall puts them back.
 */
#include "engine/app/StopSignal.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {
// Written by the handler: lock-free atomics are safe to touch from a signal handler.
std::atomic<int> g_signal{-1};
struct sigaction g_oldInt, g_oldTerm;
bool g_installed = false;

extern "C" void OnStopSignal(int signal) {
    g_signal.store(signal);
}
} // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction oldInt {}, oldTerm {};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    // A repeated Install must not save OnStopSignal as the handler to go back to.
    if (!g_installed) {
        g_oldInt = oldInt;
        g_oldTerm = oldTerm;
        g_installed = true;
    }
    Clear();
}

void StopSignal::Uninstall() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    g_installed = false;
}

bool StopSignal::Requested() {
    return g_signal.load() >= 0;
}

int StopSignal::Signal() {
    int s = g_signal.load();
    return s > 0 ? s : 0;
}

void StopSignal::Request(int signal) {
    g_signal.store(signal < 0 ? 0 : signal);
}

void StopSignal::Clear() {
    g_signal.store(-1);
}

} // namespace engine
