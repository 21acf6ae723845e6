/*
 * Turns a JSON description of level geometry into calls on an engine::NavGeometry, with optional
 * bake settings. ReadFile loads the text and hands it to ReadText, which parses it and runs Read
 * over the root object. Read takes settings and area names first, then walks the four geometry
 * lists, resolving each entry's area through the names. The helpers check a value's type before
 * converting it and carry a "where" path that grows on the way down, so a failure names the exact
 * element. Failures unwind to ReadText, which fills the caller's outputs only after the whole
 * document has been accepted.
 */
#include "tools/navbake/NavGeometryFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace navbake {
namespace {

using engine::NavArea;
using engine::Vec3;
using nlohmann::json;

/// Errors travel as exceptions inside the reader only; ReadText turns them into a message.
struct ReadError {
    std::string message;
};

// Being noreturn lets callers use the checked value straight after the test, and lets AreaOf end
// on a call to it without a return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ReadError{where + ": " + what};
}

// Also establishes that j is an object, so entry readers call it before they look up any key.
void OnlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail(where, "expected an object");
    const std::set<std::string> allowed(keys.begin(), keys.end());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) Fail(where, "unknown key \"" + it.key() + "\"");
}

// Returns a reference into the parsed tree, valid only as long as the root that ReadText holds.
const json& Need(const json& j, const std::string& where, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

float Number(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(where, "expected a finite number");
    return float(v);
}

// Requires the exact count, so callers may index the result without checking. A bad second element
// of boxes[3].min is reported as "boxes[3].min[1]: expected a number".
std::vector<float> Numbers(const json& j, const std::string& where, size_t count) {
    if (!j.is_array() || j.size() != count) Fail(where, "expected " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(Number(j[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

Vec3 Point(const json& j, const std::string& where) {
    const auto v = Numbers(j, where, 3);
    return {v[0], v[1], v[2]};
}

/// The file's own names for its area numbers ("areas": {"Road": 1, ...}).
using AreaNames = std::map<std::string, NavArea>;

AreaNames ReadAreaNames(const json& j) {
    if (!j.is_object()) Fail("areas", "expected an object of area names and numbers");
    AreaNames names;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "areas." + it.key();
        if (it.key().empty()) Fail("areas", "an area name is empty");
        // Anything that is not an integer becomes -1, so the range test below rejects wrong types
        // and out-of-range numbers with one message.
        const int64_t n = it->is_number_integer() ? it->get<int64_t>() : -1;
        if (n < 0 || n > engine::kNavLastArea)
            Fail(where, "expected an area number from 0 to " + std::to_string(engine::kNavLastArea));
        names[it.key()] = NavArea(it->get<int64_t>());
    }
    return names;
}

/// An entry's area: a name from the file's "areas", or a number.
NavArea AreaOf(const json& j, const AreaNames& names, const std::string& where) {
    // A number is taken directly, whether or not the file's names include it. A value written as
    // 1.0 is stored as floating point, so it is refused here and by the string test.
    if (j.is_number_integer()) {
        const int64_t n = j.get<int64_t>();
        if (n < 0 || n > engine::kNavLastArea)
            Fail(where,
                 "area " + std::to_string(n) + " is not from 0 to " + std::to_string(engine::kNavLastArea));
        return NavArea(n);
    }
    if (!j.is_string()) Fail(where, "expected an area name or number");
    const std::string name = j.get<std::string>();
    if (auto it = names.find(name); it != names.end()) return it->second;
    std::string known;
    // Lists the accepted names in the map's sorted order, for example "Road, Sidewalk", so that a
    // misspelling is easy to spot.
    for (const auto& [n, number] : names)
        known += (known.empty() ? "" : ", ") + n;
    Fail(where, "unknown area \"" + name + "\"" +
                    (known.empty() ? std::string(" (the file names no areas)")
                                   : " (the file's areas: " + known + ")"));
}

// A missing list counts as empty, which makes every geometry section optional. The callback
// receives the entry and its path, such as "boxes[3]".
template <class F> void EachEntry(const json& root, const char* key, F&& f) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_array()) Fail(key, "expected a list");
    for (size_t i = 0; i < it->size(); ++i)
        f((*it)[i], std::string(key) + "[" + std::to_string(i) + "]");
}

void ReadSettings(const json& j, engine::NavBakeSettings& s) {
    // The table is both the list of accepted float keys and the place each value goes: the
    // pointers lead into s, so a new float setting needs only a row here. Keys absent from the
    // file leave their fields as they were.
    const std::map<std::string, float*> floats = {
        {"cellSize", &s.cellSize},
        {"cellHeight", &s.cellHeight},
        {"agentRadius", &s.agentRadius},
        {"agentHeight", &s.agentHeight},
        {"agentMaxClimb", &s.agentMaxClimb},
        {"agentMaxSlope", &s.agentMaxSlope},
        {"regionMinSize", &s.regionMinSize},
        {"regionMergeSize", &s.regionMergeSize},
        {"edgeMaxLength", &s.edgeMaxLength},
        {"edgeMaxError", &s.edgeMaxError},
        {"detailSampleDistance", &s.detailSampleDistance},
        {"detailSampleMaxError", &s.detailSampleMaxError},
    };
    if (!j.is_object()) Fail("settings", "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "settings." + it.key();
        // Handled apart from the table because it is an integer field.
        if (it.key() == "tileSize") {
            if (!it->is_number_integer()) Fail(where, "expected a whole number");
            s.tileSize = it->get<int>();
        } else if (auto f = floats.find(it.key()); f != floats.end()) {
            *f->second = Number(*it, where);
        } else {
            Fail("settings", "unknown key \"" + it.key() + "\"");
        }
    }
}

// Writes to g and s as it goes, so a failure can leave both partly filled; ReadText therefore
// passes in working copies.
void Read(const json& root, engine::NavGeometry& g, engine::NavBakeSettings& s) {
    OnlyKeys(root, "file", {"settings", "areas", "rects", "quads", "boxes", "meshes"});
    if (auto it = root.find("settings"); it != root.end()) ReadSettings(*it, s);
    AreaNames names;
    // Must run before the lists below, since their entries may refer to these names.
    if (auto it = root.find("areas"); it != root.end()) names = ReadAreaNames(*it);
    auto Area = [&names](const json& j, const std::string& where) { return AreaOf(j, names, where); };
    EachEntry(root, "rects", [&](const json& e, const std::string& w) {
        OnlyKeys(e, w, {"area", "min", "max", "y"});
        // These pairs are x and z; the height comes separately from "y".
        const auto lo = Numbers(Need(e, w, "min"), w + ".min", 2),
                   hi = Numbers(Need(e, w, "max"), w + ".max", 2);
        g.AddRect(lo[0], lo[1], hi[0], hi[1], Number(Need(e, w, "y"), w + ".y"),
                  Area(Need(e, w, "area"), w + ".area"));
    });
    EachEntry(root, "quads", [&](const json& e, const std::string& w) {
        OnlyKeys(e, w, {"area", "corners"});
        const json& c = Need(e, w, "corners");
        if (!c.is_array() || c.size() != 4) Fail(w + ".corners", "expected 4 points");
        Vec3 p[4];
        for (size_t i = 0; i < 4; ++i)
            p[i] = Point(c[i], w + ".corners[" + std::to_string(i) + "]");
        g.AddQuad(p[0], p[1], p[2], p[3], Area(Need(e, w, "area"), w + ".area"));
    });
    EachEntry(root, "boxes", [&](const json& e, const std::string& w) {
        OnlyKeys(e, w, {"area", "min", "max", "yaw"});
        const Vec3 lo = Point(Need(e, w, "min"), w + ".min"), hi = Point(Need(e, w, "max"), w + ".max");
        // Equal bounds pass, so a box may be flat along an axis.
        if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) Fail(w, "min must not be above max");
        // The contains test has to come first: operator[] on a const json must not be given a
        // missing key.
        const float yaw = e.contains("yaw") ? Number(e["yaw"], w + ".yaw") : 0.0f;
        g.AddBox(lo, hi, Area(Need(e, w, "area"), w + ".area"), yaw);
    });
    EachEntry(root, "meshes", [&](const json& e, const std::string& w) {
        OnlyKeys(e, w, {"area", "vertices", "triangles"});
        const json& vs = Need(e, w, "vertices");
        const json& ts = Need(e, w, "triangles");
        if (!vs.is_array()) Fail(w + ".vertices", "expected a list of points");
        // An empty list passes, while 7 indices fail because 7 % 3 is 1.
        if (!ts.is_array() || ts.size() % 3 != 0)
            Fail(w + ".triangles", "expected a list of indices, three per triangle");
        // Filled before the triangles are read, because each index is checked against its size.
        // Indices count within this entry: with 4 vertices, 0 to 3 are valid.
        std::vector<Vec3> verts;
        for (size_t i = 0; i < vs.size(); ++i)
            verts.push_back(Point(vs[i], w + ".vertices[" + std::to_string(i) + "]"));
        std::vector<uint32_t> idx;
        for (size_t i = 0; i < ts.size(); ++i) {
            // The unsigned test rejects negative and fractional values before the conversion.
            if (!ts[i].is_number_unsigned() || ts[i].get<uint64_t>() >= verts.size())
                Fail(w + ".triangles[" + std::to_string(i) + "]", "expected the index of a listed vertex");
            idx.push_back(ts[i].get<uint32_t>());
        }
        g.AddMesh(verts, idx, Area(Need(e, w, "area"), w + ".area"));
    });
}

} // namespace

bool NavGeometryFile::ReadText(const std::string& text, engine::NavGeometry& geometry,
                               engine::NavBakeSettings& settings, std::string& error) {
    // The false argument turns parser exceptions off; a syntax error gives a discarded value
    // instead.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "malformed JSON";
        return false;
    }
    engine::NavGeometry g;
    // Starts from the caller's settings, so those act as defaults for whatever the file omits.
    engine::NavBakeSettings s = settings;
    try {
        Read(root, g, s);
    } catch (const ReadError& e) {
        error = e.message;
        return false;
    }
    // Replaces the caller's geometry rather than adding to it.
    geometry = std::move(g);
    settings = s;
    return true;
}

bool NavGeometryFile::ReadFile(const std::string& path, engine::NavGeometry& geometry,
                               engine::NavBakeSettings& settings, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    // An empty file yields an empty string, which ReadText reports as malformed JSON.
    text << f.rdbuf();
    if (!ReadText(text.str(), geometry, settings, error)) {
        // Puts the path in front of the reader's message, giving for instance "level.json:
        // boxes[3]: min must not be above max".
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace navbake
