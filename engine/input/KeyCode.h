#pragma once
// Keyboard keys as the game names them (F fires, R reloads, WASD and the arrows walk, Space jumps).
#include "engine/core/GameObject.h"

#include <span>
#include <string_view>

namespace engine {

#define ENGINE_KEY_CODES(KEY)                                                                                \
    KEY(None)                                                                                                \
    KEY(A)                                                                                                   \
    KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) \
        KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) KEY(Alpha0) KEY(Alpha1)        \
            KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)  \
                KEY(Space) KEY(Return) KEY(Escape) KEY(Backspace) KEY(Tab) KEY(Delete) KEY(UpArrow)          \
                    KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow) KEY(LeftShift) KEY(RightShift)             \
                        KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) KEY(KeypadEnter)       \
                            KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) \
                                KEY(F11) KEY(F12) KEY(Equals) KEY(Minus) KEY(KeypadPlus) KEY(KeypadMinus)

enum class KeyCode : int {
#define ENGINE_KEY_ENUM(name) name,
    ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
        Count
};

constexpr int kKeyCodeCount = int(KeyCode::Count);

/// Names for scene data and scripted sessions: "F", "Space", "LeftShift", "Alpha1", ...
std::span<const EnumEntry> EnumEntries(KeyCode*);
/// The key's name as listed above; "None" for values out of range.
const char* KeyCodeName(KeyCode key);
/// Looks a key up by name, ignoring case ("space", "F", "leftshift"); KeyCode::None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

} // namespace engine
