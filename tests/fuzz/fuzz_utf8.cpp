// The UTF-8 helpers on any bytes: decoded file text is always valid UTF-8 and keeps valid input
// as it was, and cutting text never splits a character.
#include "FuzzCheck.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <string>

using namespace natalium;
using natalium::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);
    const bool valid = fuzz::StrictUtf8(bytes);
    Check(IsValidUtf8(bytes) == valid, "IsValidUtf8 agrees with a strict decoder", bytes);

    const std::string decoded = DecodeFileText(bytes);
    Check(fuzz::StrictUtf8(decoded), "DecodeFileText gives valid UTF-8", bytes);
    if (valid) {
        const std::string_view withoutMark =
            bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
        Check(decoded == withoutMark, "valid UTF-8 stays as it is, without its byte-order mark",
              bytes);
    } else {
        // Windows-1252: every byte is one character.
        Check(fuzz::CodePoints(decoded) == size, "one character for every Windows-1252 byte",
              bytes);
    }
    const std::string converted = Windows1252ToUtf8(bytes);
    Check(fuzz::StrictUtf8(converted) && fuzz::CodePoints(converted) == size,
          "Windows1252ToUtf8 gives one valid character per byte", bytes);

    const std::size_t length = Utf8Length(decoded);
    Check(length == fuzz::CodePoints(decoded), "Utf8Length counts characters", decoded);
    // Every cut of valid text is a valid prefix of the asked length.
    const std::size_t counts[] = {0, 1, size % 41, length / 2, length, length + 1};
    for (const std::size_t count : counts) {
        const std::string left = Utf8Left(decoded, count);
        Check(decoded.starts_with(left), "Utf8Left gives a prefix", decoded);
        Check(fuzz::StrictUtf8(left), "Utf8Left never splits a character", decoded);
        Check(Utf8Length(left) == std::min(count, length), "Utf8Left takes `count` characters",
              decoded);
    }
    // On bytes that are not UTF-8 it still gives a prefix and never reads past the end.
    const std::string rawLeft = Utf8Left(bytes, size % 41);
    Check(bytes.starts_with(rawLeft), "Utf8Left of any bytes gives a prefix", bytes);

    const std::string lower = LowerAscii(bytes);
    Check(lower.size() == size && EqualNoCase(lower, bytes), "LowerAscii folds only case", bytes);
    return 0;
}
