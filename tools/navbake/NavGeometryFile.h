#pragma once
#include "engine/nav/NavMeshBaker.h"

#include <string>

namespace navbake {

/// Reads the geometry description the baker tool takes:
///
///   {
///     "settings": { "cellSize": 0.2, "agentRadius": 0.3, "tileSize": 128, ... },   (optional)
///     "areas":  { "Road": 1, "Sidewalk": 2, "None": 0 },                            (optional)
///     "rects":  [ { "area": "Road", "min": [x, z], "max": [x, z], "y": 0 } ],
///     "quads":  [ { "area": "Sidewalk", "corners": [[x, y, z], [x, y, z], [x, y, z], [x, y, z]] } ],
///     "boxes":  [ { "area": "None", "min": [x, y, z], "max": [x, y, z], "yaw": 0 } ],
///     "meshes": [ { "area": "Road", "vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...] } ]
///   }
///
/// An entry's area is an area number (0: solid, never walkable, such as buildings and roofs; 1 to
/// 15: walkable, see engine/nav/NavArea.h) or one of the names the file's "areas" gives its
/// numbers (the game writes its own table there); an unknown name is an error naming it. A box's
/// area is that of its top. Unknown keys, wrong types and bad indices are errors naming the entry
/// ("boxes[3].min: ..."); nothing is half-read.
class NavGeometryFile {
public:
    static bool ReadText(const std::string& text, engine::NavGeometry& geometry,
                         engine::NavBakeSettings& settings, std::string& error);
    static bool ReadFile(const std::string& path, engine::NavGeometry& geometry,
                         engine::NavBakeSettings& settings, std::string& error);
};

} // namespace navbake
