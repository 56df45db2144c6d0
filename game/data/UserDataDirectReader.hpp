// The save record read straight from its bytes in one bounded pass, for the layout our writer and the
// .NET serializer make of it. Anything else is left to the general reader, which also explains why it
// refuses a stream; this one only ever says "not my layout".
#pragma once

#include <cstdint>
#include <span>

#include "game/data/UserData.hpp"

namespace game {

// True when `bytes` are that layout and hold a record the general reader reads without a remark;
// `out` then holds the record. False leaves `out` in an unspecified state: read the bytes the general
// way.
bool ReadRecordDirect(std::span<const std::uint8_t> bytes, UserData& out);

}  // namespace game
