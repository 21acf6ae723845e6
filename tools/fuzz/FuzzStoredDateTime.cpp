// libFuzzer target: the stored date-time text. The first two bytes choose a UTC offset, the rest is
// the text. Whatever decodes must encode back to a text that decodes to the same moment.
#include "engine/core/Log.h"
#include "game/state/StoredDateTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t offset = int32_t((data[0] << 8 | data[1]) % 2879) - 1439; // -1439 .. 1439 minutes
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::optional<int64_t> moment = game::StoredDateTime::Decode(text, offset);
    if (!moment) return 0;
    std::string again = game::StoredDateTime::Encode(*moment, offset);
    std::optional<int64_t> back = game::StoredDateTime::Decode(again, offset);
    if (!back || *back != *moment) std::abort();
    return 0;
}
