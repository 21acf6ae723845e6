#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

/// The player's options beyond the original settings: each is a saved integer key of its own,
/// holding the index of the chosen entry. Entry 0 is always the default and the game's classic
/// behaviour, so a store that has never seen a key (every store from before the options) plays as
/// it always did. The original settings ("Sound", "Senstivity", ...) are not options here.
enum class Option {
    KillCam,               ///< when bullet time plays: KillCamMode
    BallisticReadout,      ///< range, wind and hold-over marks through the scope: off / on
    ZoomScaledSensitivity, ///< look speed follows the zoom, so a drag moves the view alike: off / on
    InvertLook,            ///< dragging up looks down: off / on
    MarkerPalette,         ///< target marker colours: MarkerPalette
    ReduceFlashes,         ///< no muzzle flash, softer explosions, no white hit flashes: off / on
    TextSize,              ///< HUD and menu text: TextSize
    Subtitles,             ///< captions for the spoken and important sound cues: off / on
    FrameCap,              ///< FrameCap
    RenderScale,           ///< RenderScale
    Count
};

/// KillCam's entries.
enum class KillCamMode { DecisiveShots = 0, Always = 1, Never = 2 };
/// MarkerPalette's entries: the classic colours and three palettes safe for colour blindness.
enum class MarkerPalette { Standard = 0, Deuteranopia = 1, Protanopia = 2, Tritanopia = 3 };
/// TextSize's entries.
enum class TextSize { Normal = 0, Large = 1, Largest = 2 };
/// FrameCap's entries.
enum class FrameCap { Unlimited = 0, Fps60 = 1, Fps30 = 2 };
/// RenderScale's entries.
enum class RenderScale { Full = 0, ThreeQuarters = 1, Half = 2 };

/// What the settings panels show of one option.
struct OptionInfo {
    Option id;
    const char* key;     ///< the saved key
    const char* caption; ///< the row's caption
    std::array<const char*, 4> choices; ///< entry labels; unused slots are null
    int count;           ///< number of entries
};

class GameOptions {
public:
    static constexpr int kCount = int(Option::Count);

    static const OptionInfo& Info(Option option);
    /// The option saved under `key`, or null.
    static const OptionInfo* Find(std::string_view key);
    /// The saved entry: 0 when the key is missing; a value outside the entries (a damaged store)
    /// reads as 0 and logs once per option.
    static int Get(Option option);
    template <class E> static E As(Option option) { return E(Get(option)); }
    static bool On(Option option) { return Get(option) != 0; }
    /// Saves `choice` at once when it is one of the entries (else logs and keeps the old value);
    /// returns the entry saved.
    static int Set(Option option, int choice);
    /// Moves `step` entries on, wrapping round, saves and returns the new entry.
    static int Cycle(Option option, int step);
    /// The label of the saved entry.
    static const char* Label(Option option);
    /// Bumped by every change: whoever applies an option (the frame cap, the text size) compares
    /// it with the revision it last applied instead of holding a callback that could outlive it.
    static uint32_t Revision();
};

} // namespace game
