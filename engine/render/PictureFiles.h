#pragma once
#include <string>

namespace engine {

/// Registers every PNG file of `folder` into the TextureLibrary under its file name without the
/// extension ("mission_3.png" becomes the picture "mission_3"), as an interface picture (clamped
/// uvs). Files that cannot be read are logged and skipped; a missing folder loads nothing. Returns
/// how many pictures were registered.
int LoadPictureFolder(const std::string& folder);

/// Reads one PNG file into `name`; false (logged) when it cannot be read.
bool LoadPictureFile(const std::string& path, const std::string& name);

} // namespace engine
