#pragma once

namespace engine {

/// Makes the navigation components known by name to scene files and the scenario runner.
void RegisterNavTypes();

} // namespace engine
