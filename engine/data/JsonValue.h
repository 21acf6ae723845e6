#pragma once
// JSON text <-> engine::Value. The rest of the engine never sees the JSON library: scene files,
// scenario files and result files all travel as Values (objects become records with their keys in
// file order, integers stay integers, numbers with a fraction or exponent become floats).
#include "engine/core/Value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class AssetReader;

/// Deepest nesting of arrays and objects a JSON text may have; deeper texts are refused so that
/// nothing downstream recurses without bound.
constexpr int kMaxJsonDepth = 128;

/// Largest JSON file (a scene, a template, a scenario, a scene list) that is read: the game's own
/// scenes are a few hundred kilobytes.
constexpr size_t kMaxJsonFileBytes = size_t{64} << 20;

/// Reads a whole regular file of at most `maxBytes`. Anything else (a folder, a device, a FIFO, a
/// link to one of them, a larger file) is refused at once with a reason that names the file.
bool ReadTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

/// Parses one JSON document. False with a reason (line and column) on malformed text, a duplicate
/// key in one object, nesting deeper than kMaxJsonDepth or an integer beyond 64 bits.
bool ParseJson(std::string_view text, Value& out, std::string& error);
/// Reads (ReadTextFile, at most kMaxJsonFileBytes) and parses a file; the reason names the file.
bool ReadJsonFile(const std::string& path, Value& out, std::string& error);

/// Reads (at most kMaxJsonFileBytes) and parses an asset; the reason names the root and the asset.
bool ReadJsonAsset(const AssetReader& assets, std::string_view name, Value& out, std::string& error);

/// Writes a Value as JSON. References have no JSON form and are written as null, as are
/// non-finite floats. `indent` < 0 writes one line.
std::string WriteJson(const Value& value, int indent = 2);
/// Writes the JSON text to a file (replacing it); false with a reason.
bool WriteJsonFile(const std::string& path, const Value& value, std::string& error);

/// The double that prints as the shortest text of a float (0.4f becomes 0.4, not 0.4000000059604645),
/// so that float fields read back the way they were written.
double ShortestFloat(double value);

} // namespace engine
