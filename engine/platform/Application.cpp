/*
 * Keeps one process-wide quit flag: Quit raises it, logging only the first request, and it stays
 * up until ResetQuit.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
bool g_quit = false;
}

void Application::Quit() {
    if (!g_quit) Log::Info("the application is quitting");
    g_quit = true;
}

bool Application::quitRequested() {
    return g_quit;
}

void Application::ResetQuit() {
    g_quit = false;
}

} // namespace engine
