/*
 * Tells whether a name may be joined to the asset root, testing the name as a whole, then its
 * characters, then its '/'-separated steps, and stopping at the first that fails with a reason
 * that quotes the name.
 */
#include "engine/assets/AssetName.h"

namespace engine {

bool CheckAssetName(std::string_view name, std::string& error) {
    auto refuse = [&](const char* why) {
        error = "asset name '" + std::string(name) + "' " + why;
        return false;
    };
    if (name.empty()) return refuse("is empty");
    if (name.front() == '/') return refuse("must be relative to the asset root");
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("holds a control character");
        if (c == '\\') return refuse("may not hold a backslash (steps are separated by '/')");
        if (c == ':') return refuse("may not hold a colon");
    }
    size_t start = 0;
    // The `<=` lets a trailing slash show up as an empty step: for "a/" `start` reaches 2, the
    // size, and the name is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        std::string_view step = name.substr(start, slash - start);
        if (step.empty() || step == "." || step == "..") return refuse("may not hold empty, '.' or '..' steps");
        start = slash + 1;
    }
    return true;
}

} // namespace engine
