/*
 * Maps key codes to names and back through one table generated from the same macro list as the
 * enum, so the two cannot drift apart.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
constexpr std::array<EnumEntry, kKeyCodeCount> kKeyEntries = {{
#define ENGINE_KEY_ENTRY(name) {#name, int(KeyCode::name)},
    ENGINE_KEY_CODES(ENGINE_KEY_ENTRY)
#undef ENGINE_KEY_ENTRY
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

std::span<const EnumEntry> EnumEntries(KeyCode*) {
    return kKeyEntries;
}

const char* KeyCodeName(KeyCode key) {
    int i = int(key);
    // Enumerators count up from 0 in list order, so the code is also the table index.
    return i >= 0 && i < kKeyCodeCount ? kKeyEntries[size_t(i)].name : "None";
}

KeyCode KeyCodeFromName(std::string_view name) {
    for (const EnumEntry& e : kKeyEntries)
        if (SameIgnoringCase(name, e.name)) return KeyCode(e.value);
    return KeyCode::None;
}

} // namespace engine
