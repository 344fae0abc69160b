/*
 * Gives typed access to two words inside the host's raw pin format record, leaving its other bytes
 * untouched.
 */
#include "shell/qv_types.h"

#include <cstring>

namespace velmora {

namespace {
int32_t ReadInt32(const uint8_t* at)
{
    int32_t value;
    // Copying bytes avoids an int32_t access into a byte array, which has no guaranteed alignment.
    std::memcpy(&value, at, sizeof value);
    return value;
}
void WriteInt32(uint8_t* at, int32_t value)
{
    std::memcpy(at, &value, sizeof value);
}
}  // namespace

int32_t PinFormat::Format() const
{
    return ReadInt32(bytes + kFormatOffset);
}

int32_t PinFormat::BlockLength() const
{
    return ReadInt32(bytes + kBlockLengthOffset);
}

void PinFormat::SetFormat(int32_t value)
{
    WriteInt32(bytes + kFormatOffset, value);
}

void PinFormat::SetBlockLength(int32_t length)
{
    WriteInt32(bytes + kBlockLengthOffset, length);
}

}  // namespace velmora
