/*
 * Converts bytes in a named character set to UTF-8 with iconv in a single call. An empty name,
 * "UTF-8" or "UTF8" skips iconv and only checks that the bytes are valid UTF-8.
 */
#include "platform/Charset.h"

#include "platform/Utf8Text.h"

#include <cerrno>
#include <iconv.h>

namespace natalium {

std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset)
{
    if (charset.empty() || EqualNoCase(charset, "UTF-8") || EqualNoCase(charset, "UTF8")) {
        if (IsValidUtf8(bytes))
            return std::string(bytes);
        return std::nullopt;
    }
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    // This leaves room for four output bytes per input byte plus some slack. Too small a buffer
    // makes iconv fail, which returns nothing.
    out.resize(bytes.size() * 4 + 16);
    // iconv's interface takes non-const pointers but does not write through the input one.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // Input that is left over or rejected yields nothing, never a partial text.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace natalium
