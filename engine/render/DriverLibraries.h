#pragma once

#include <string>
#include <vector>

namespace engine {

// The shared libraries a GL driver loads while a context is made (the EGL vendor library, the
// Mesa driver and what it brings: its shader compiler, ICU) are unloaded again when the last
// display goes. Keeping them loaded until the process ends keeps what they allocated for good
// reachable from their own globals, so a leak checker at exit does not report their set-up as
// leaked (it would name no library, the library being gone by then), and a process that makes
// many contexts, such as the test programs, loads the driver once.
class DriverLibraries {
public:
    // Notes the libraries loaded now.
    DriverLibraries();
    // Keeps every library loaded since the constructor loaded until the process ends.
    void KeepNewOnesLoaded() const;

private:
    std::vector<std::string> m_before;
};

} // namespace engine
