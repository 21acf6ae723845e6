#pragma once

namespace engine {

/// Makes every UI component type known by name to scene data and scripts.
void RegisterUiTypes();

} // namespace engine
