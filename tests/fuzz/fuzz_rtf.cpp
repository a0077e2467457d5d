// The RTF reader on any input: it never crashes or hangs, gives valid UTF-8 text without line
// breaks in its runs, keeps tab stops ascending, and reads text that does not start as RTF as
// an empty document.
#include "FuzzCheck.h"
#include "core/lists/RtfReader.h"

#include <algorithm>

using namespace natalium;
using natalium::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    const RtfReadResult read = ReadRtf(text);
    if (!read.isRtf) {
        Check(read.document.paragraphs.empty(), "text that is not RTF gives no paragraphs", text);
        return 0;
    }
    std::size_t characters = 0;
    for (const Paragraph& paragraph : read.document.paragraphs) {
        Check(std::is_sorted(paragraph.tabStops.begin(), paragraph.tabStops.end()),
              "tab stops ascend");
        for (const TextRun& run : paragraph.runs) {
            Check(!run.text.empty(), "no empty runs", text);
            Check(fuzz::StrictUtf8(run.text), "runs are valid UTF-8", run.text);
            Check(run.text.find_first_of("\r\n") == std::string::npos, "runs hold no line breaks",
                  run.text);
            Check(run.pointSize > 0 && run.pointSize <= 1638, "point sizes are sane");
            characters += fuzz::CodePoints(run.text);
        }
    }
    // Every character comes from at least one byte of input.
    Check(characters <= size, "no more characters than input bytes", text);
    Check(fuzz::StrictUtf8(read.document.fontName), "the font name is valid UTF-8",
          read.document.fontName);
    return 0;
}
