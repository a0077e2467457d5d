#include "platform/PrintableText.h"

#include "platform/Utf8Text.h"

namespace natalium {

std::string ReplaceControlCharacters(std::string_view text)
{
    std::string converted;
    if (!IsValidUtf8(text)) {
        converted = Windows1252ToUtf8(text);
        text = converted;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In valid UTF-8 a byte below 0x80 is always a character of its own, and the C1
        // controls U+0080..U+009F are exactly the pairs C2 80 .. C2 9F.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            out += kReplacementCharacter;
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += kReplacementCharacter;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string CutWithEllipsis(std::string_view text, std::size_t limit)
{
    std::string head = Utf8Left(text, limit);
    if (head.size() == text.size())
        return head;
    return head + "\xE2\x80\xA6";
}

} // namespace natalium
