/*
 * Turns application events into names for the log and folds them into two flags, hidden and
 * ending, that can be read between events.
 */
#include "engine/core/AppLifecycle.h"

namespace engine {

const char* AppEventName(AppEvent event) {
    switch (event) {
    case AppEvent::WillEnterBackground:
        return "will_enter_background";
    case AppEvent::DidEnterBackground:
        return "did_enter_background";
    case AppEvent::WillEnterForeground:
        return "will_enter_foreground";
    case AppEvent::DidEnterForeground:
        return "did_enter_foreground";
    case AppEvent::Terminating:
        return "terminating";
    case AppEvent::LowMemory:
        return "low_memory";
    }
    return "?";
}

void AppLifecycleState::Note(AppEvent event) {
    switch (event) {
    case AppEvent::WillEnterBackground:
    case AppEvent::DidEnterBackground:
        m_background = true;
        break;
    case AppEvent::WillEnterForeground:
    case AppEvent::DidEnterForeground:
        m_background = false;
        break;
    case AppEvent::Terminating:
        // No event clears this flag, so it stays set for the object's life; a later foreground
        // event changes only m_background.
        m_terminating = true;
        break;
    case AppEvent::LowMemory:
        break;
    }
}

} // namespace engine
