/*
 * Keeps the player's options as small integers in the key-value store, each one an index into a
 * fixed list of choices. A constant table gives every option its key, title and choices, and the
 * other functions look options up there by enum value. Get turns unusable saved values into entry
 * 0, and changes go through Set, which also advances a revision counter.
 */
#include "game/state/GameOptions.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

#include <string>

namespace game {
namespace {

// The position in the table is the option's enum value. Entry 0 of the choices is also the
// fallback for a bad saved value, and nullptr fills the places beyond count.
constexpr std::array<OptionInfo, GameOptions::kCount> kOptions = {{
    {Option::KillCam, "OptKillCam", "Kill cam", {"Decisive shots", "Always", "Never", nullptr}, 3},
    {Option::BallisticReadout, "OptReadout", "Ballistic readout", {"Off", "On", nullptr, nullptr}, 2},
    {Option::ZoomScaledSensitivity, "OptZoomSensitivity", "Zoom-scaled aim", {"Off", "On", nullptr, nullptr}, 2},
    {Option::InvertLook, "OptInvertLook", "Invert vertical look", {"Off", "On", nullptr, nullptr}, 2},
    {Option::MarkerPalette, "OptMarkerPalette", "Marker colours",
     {"Standard", "Deuteranopia", "Protanopia", "Tritanopia"}, 4},
    {Option::ReduceFlashes, "OptReduceFlashes", "Reduce flashes", {"Off", "On", nullptr, nullptr}, 2},
    {Option::TextSize, "OptTextSize", "Text size", {"Normal", "Large", "Largest", nullptr}, 3},
    {Option::Subtitles, "OptSubtitles", "Subtitles", {"Off", "On", nullptr, nullptr}, 2},
    {Option::FrameCap, "OptFrameCap", "Frame rate", {"Unlimited", "60 fps", "30 fps", nullptr}, 3},
    {Option::RenderScale, "OptRenderScale", "Render scale", {"100%", "75%", "50%", nullptr}, 3},
}};

// Lookups index the table directly by enum value, so a row out of order would silently read and
// write another option's key; this stops the build instead.
static_assert([] {
    for (int i = 0; i < GameOptions::kCount; ++i) {
        if (int(kOptions[i].id) != i) return false;
        if (kOptions[i].count < 2 || kOptions[i].count > 4) return false;
    }
    return true;
}(), "the options table lists every option once, in order, with 2 to 4 entries");

// Goes up with each accepted Set, even when the choice is unchanged, so a reader can compare it
// with a remembered number to notice changes.
uint32_t gRevision = 0;
std::array<bool, GameOptions::kCount> gWarned{};

bool Valid(Option option) {
    return int(option) >= 0 && int(option) < GameOptions::kCount;
}

} // namespace

const OptionInfo& GameOptions::Info(Option option) {
    if (!Valid(option)) {
        engine::Log::Error("options: there is no option " + std::to_string(int(option)));
        // The return type is a reference, so an unknown option still needs a real row to refer to.
        return kOptions[0];
    }
    return kOptions[size_t(option)];
}

const OptionInfo* GameOptions::Find(std::string_view key) {
    for (const OptionInfo& info : kOptions)
        if (key == info.key) return &info;
    return nullptr;
}

int GameOptions::Get(Option option) {
    if (!Valid(option)) return 0;
    const OptionInfo& info = kOptions[size_t(option)];
    const int value = engine::PlayerPrefs::GetInt(info.key);
    if (value >= 0 && value < info.count) return value;
    // Warns once per option however often Get runs; an accepted Set clears the mark. The bad value
    // itself stays in the store.
    if (!gWarned[size_t(option)]) {
        gWarned[size_t(option)] = true;
        engine::Log::Warning(std::string("options: saved \"") + info.key + "\" = " + std::to_string(value) +
                             " is not one of its entries; using \"" + info.choices[0] + "\"");
    }
    return 0;
}

int GameOptions::Set(Option option, int choice) {
    if (!Valid(option)) return 0;
    const OptionInfo& info = kOptions[size_t(option)];
    if (choice < 0 || choice >= info.count) {
        engine::Log::Error(std::string("options: \"") + info.key + "\" has no entry " + std::to_string(choice));
        // A refused choice leaves the store and the revision alone, and the caller gets the choice
        // still in force.
        return Get(option);
    }
    engine::PlayerPrefs::SetInt(info.key, choice);
    gWarned[size_t(option)] = false;
    ++gRevision;
    return Get(option);
}

int GameOptions::Cycle(Option option, int step) {
    if (!Valid(option)) return 0;
    const int count = kOptions[size_t(option)].count;
    // The second modulo handles steps below zero, since % keeps the sign in C++. With 3 choices,
    // going from 0 by -1 gives -1, then 2, the last entry.
    const int next = ((Get(option) + step) % count + count) % count;
    return Set(option, next);
}

const char* GameOptions::Label(Option option) {
    // Get stays below count, so the nullptr fillers are not reached. An unknown option gives row 0
    // and choice 0, hence "Decisive shots".
    return Info(option).choices[size_t(Get(option))];
}

uint32_t GameOptions::Revision() {
    return gRevision;
}

} // namespace game
