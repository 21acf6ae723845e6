#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The stored date-time text of "sysString": the decimal text of a signed 64-bit value whose low
/// 62 bits are the UTC moment in 100 ns ticks since 0001-01-01 and whose bit 63 marks a moment
/// taken from the local clock (so the text starts with a minus sign).
///
/// Times given and returned are local ticks (see engine::WallClock); the offset is local minus UTC
/// in minutes. The overloads without an offset use the wall clock's current offset, as the game does.
class StoredDateTime {
public:
    /// Encodes a local moment in 0..WallClock::MaxTicks. A moment outside that range gives an
    /// empty text (logged), which decodes as "no date", as a missing key does.
    static std::string Encode(int64_t localTicks, int32_t utcOffsetMinutes);
    static std::string Encode(int64_t localTicks);
    /// The current moment of the wall clock, encoded.
    static std::string EncodeNow();

    /// The local moment of a stored text, or no date when the text is not a signed 64-bit decimal
    /// (digits with an optional leading minus, nothing else) or does not name a moment in
    /// 0..WallClock::MaxTicks local time. The caller decides what no date means.
    static std::optional<int64_t> Decode(std::string_view text, int32_t utcOffsetMinutes);
    static std::optional<int64_t> Decode(std::string_view text);
};

} // namespace game
