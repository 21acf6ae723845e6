#pragma once
#include <string>
#include <string_view>

namespace engine {

class AssetReader;

/// Registers every PNG asset directly inside `folder` of the asset root (as its index lists them)
/// into the TextureLibrary under its file name without the extension ("pictures/mission_3.png"
/// becomes the picture "mission_3"), as an interface picture (clamped uvs). Pictures that cannot
/// be read are logged and skipped. Returns how many pictures were registered.
int LoadPictureFolder(const AssetReader& assets, std::string_view folder);

/// Decodes PNG bytes into the picture `name`; false (logged, naming `label`) when they cannot be.
bool LoadPictureBytes(const std::string& bytes, const std::string& name, const std::string& label);

} // namespace engine
