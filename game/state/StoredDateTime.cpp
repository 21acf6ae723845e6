#include "game/state/StoredDateTime.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"

#include <charconv>

namespace game {
namespace {
using engine::WallClock;

constexpr uint64_t kLocalMark = uint64_t{1} << 63;
constexpr int64_t kWrap = int64_t{1} << 62;
constexpr uint64_t kMomentMask = (uint64_t{1} << 62) - 1;
} // namespace

std::string StoredDateTime::Encode(int64_t localTicks, int32_t utcOffsetMinutes) {
    if (localTicks < 0 || localTicks > WallClock::MaxTicks) {
        engine::Log::Warning(engine::Str("Stored date: moment ", localTicks, " is outside the calendar"));
        return {};
    }
    int64_t utc = localTicks - int64_t{utcOffsetMinutes} * WallClock::TicksPerMinute;
    // A local moment just after year 1 began, east of Greenwich, is before it in UTC: it is kept as
    // the 62-bit two's complement, which decoding recognises by its being past the calendar's end.
    if (utc < 0) utc += kWrap;
    uint64_t bits = static_cast<uint64_t>(utc) | kLocalMark;
    return std::to_string(static_cast<int64_t>(bits));
}

std::string StoredDateTime::Encode(int64_t localTicks) {
    return Encode(localTicks, WallClock::UtcOffsetMinutes());
}

std::string StoredDateTime::EncodeNow() {
    return Encode(WallClock::Now(), WallClock::UtcOffsetMinutes());
}

std::optional<int64_t> StoredDateTime::Decode(std::string_view text, int32_t utcOffsetMinutes) {
    // from_chars takes exactly an optional minus and digits: no spaces, no plus, and it reports
    // overflow instead of clamping.
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;

    // A UTC moment may run a little past the calendar's end (late on 9999-12-31, west of Greenwich);
    // only values near 2^62 are wrapped moments from before year 1 began.
    int64_t utc = static_cast<int64_t>(static_cast<uint64_t>(value) & kMomentMask);
    if (utc > kWrap - WallClock::TicksPerDay) utc -= kWrap;
    int64_t local = utc + int64_t{utcOffsetMinutes} * WallClock::TicksPerMinute;
    if (local < 0 || local > WallClock::MaxTicks) return std::nullopt;
    return local;
}

std::optional<int64_t> StoredDateTime::Decode(std::string_view text) {
    return Decode(text, WallClock::UtcOffsetMinutes());
}

} // namespace game
