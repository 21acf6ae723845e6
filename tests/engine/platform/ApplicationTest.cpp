/*
 * Checks that quitting is a plain flag: asking twice leaves it set, and a single ResetQuit clears
 * it however often it was asked.
 */
#include "engine/platform/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Application, QuitIsAskedOnceAndCanBeForgotten) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Application::ResetQuit();
    EXPECT_FALSE(engine::Application::quitRequested());
    engine::Application::Quit();
    engine::Application::Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Application::ResetQuit();
    EXPECT_FALSE(engine::Application::quitRequested());
}
