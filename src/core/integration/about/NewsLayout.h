#pragma once
// Where the news window's parts go and where the window stands: sized to its text, centred
// over the main window and kept on the screen.
#include "core/lists/RichText.h"

#include <string>
#include <string_view>

namespace natalium {

// The news file of the interface language: "Message.rtf" (English) or "Bericht.rtf" (Dutch)
// in the program folder.
std::string NewsFilePath(const std::string& programFolder, std::string_view languageCode);

// The point size most of the document's text has; 10 for an empty document.
double MainPointSize(const RichDocument& document);

struct NewsLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int textLeft = 17;
    int textTop = 17;
    int textWidth = 631;
    int textHeight = 0;
    int buttonLeft = 0;
    int buttonTop = 0;
    int buttonWidth = 100;
    int buttonHeight = 35;
};

// The layout for `lineCount` lines of text in `pointSize`; the text gets
// (lines - 1) x size x 2.55 pixels, at least one line, and the whole window no more than
// `maxClientHeight` (the text then scrolls).
NewsLayout ComputeNewsLayout(int lineCount, double pointSize, int maxClientHeight);

struct WindowPlace {
    int left = 0;
    int top = 0;
};

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Centred over `owner`; a negative top or left becomes 10; a window that would come within
// 40 px of the screen's bottom is raised, one that passes the right edge moved left; never
// above or left of the screen.
WindowPlace PlaceNewsWindow(int width, int height, const Box& owner, int screenWidth,
                            int screenHeight);

} // namespace natalium
