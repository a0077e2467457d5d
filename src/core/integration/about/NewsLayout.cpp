/*
 * Lays out and places the news window. It picks the news file by interface language and finds the
 * text's main point size by counting characters per size. It turns a line count into pixel heights
 * with fixed margins and buttons, then centres the window over its owner and keeps it on the
 * screen.
 */
#include "core/integration/about/NewsLayout.h"

#include "core/support/Language.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace natalium {

std::string NewsFilePath(const std::string& programFolder, std::string_view languageCode)
{
    return programFolder + EnNl(languageCode, "Message.rtf", "Bericht.rtf");
}

double MainPointSize(const RichDocument& document)
{
    // Characters per point size. The map is walked in rising order and only a strictly longer
    // count replaces the size, so on a tie the smaller size wins.
    std::map<double, std::size_t> lengths;
    for (const Paragraph& paragraph : document.paragraphs)
        for (const TextRun& run : paragraph.runs)
            lengths[run.pointSize] += run.text.size();
    double size = 10.0;
    std::size_t longest = 0;
    for (const auto& [pointSize, length] : lengths)
        if (length > longest) {
            longest = length;
            size = pointSize;
        }
    return size;
}

NewsLayout ComputeNewsLayout(int lineCount, double pointSize, int maxClientHeight)
{
    NewsLayout layout;
    layout.clientWidth = layout.textWidth + 2 * layout.textLeft;
    // Example: 11 lines at 10 pt give 10 x 10 x 2.55 = 255 px of text; 0 or 1 line still counts as
    // one.
    const int lines = std::max(lineCount - 1, 1);
    layout.textHeight = static_cast<int>(std::lround(lines * pointSize * 2.55));
    // Margins above and below the text (2 x 17) plus two button heights (70), 104 px in all. The
    // button stands one button height below the text.
    const int frame = 2 * layout.textTop + 2 * layout.buttonHeight;
    const int oneLine = static_cast<int>(std::lround(pointSize * 2.55));
    // The one-line floor is applied last, so it wins when maxClientHeight leaves room for less
    // than a line.
    layout.textHeight = std::max(std::min(layout.textHeight, maxClientHeight - frame), oneLine);
    layout.clientHeight = frame + layout.textHeight;
    layout.buttonTop = layout.textTop + layout.textHeight + layout.buttonHeight;
    layout.buttonLeft = (layout.clientWidth - layout.buttonWidth) / 2;
    return layout;
}

WindowPlace PlaceNewsWindow(int width, int height, const Box& owner, int screenWidth,
                            int screenHeight)
{
    WindowPlace place;
    place.left = owner.left + (owner.width - width) / 2;
    place.top = owner.top + (owner.height - height) / 2;
    if (place.top < 0)
        place.top = 10;
    if (place.left < 0)
        place.left = 10;
    // These screen checks run after the negative ones and can push top or left below zero again,
    // which the last two lines set back to 0.
    if (place.top + height > screenHeight - 40)
        place.top = screenHeight - height - 40;
    if (place.left + width > screenWidth)
        place.left = screenWidth - width - 10;
    place.top = std::max(place.top, 0);
    place.left = std::max(place.left, 0);
    return place;
}

} // namespace natalium
