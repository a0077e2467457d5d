#include "core/integration/about/NewsLayout.h"

#include <gtest/gtest.h>

namespace natalium::test {
namespace {

TEST(NewsLayout, SizedToTheTextWithTheButtonBelow)
{
    const NewsLayout layout = ComputeNewsLayout(21, 10.0, 10000);
    EXPECT_EQ(layout.clientWidth, 631 + 2 * 17);
    EXPECT_EQ(layout.textHeight, 510); // 20 lines x 10 pt x 2.55
    EXPECT_EQ(layout.clientHeight, 2 * layout.textTop + layout.textHeight + 2 * 35);
    EXPECT_EQ(layout.buttonTop, layout.textTop + layout.textHeight + 35);
    EXPECT_EQ(layout.buttonLeft + layout.buttonWidth / 2, layout.clientWidth / 2);

    // One line or none still leaves room for a line; a screen too small makes the text scroll.
    EXPECT_EQ(ComputeNewsLayout(1, 10.0, 10000).textHeight, 26);
    EXPECT_EQ(ComputeNewsLayout(0, 10.0, 10000).textHeight, 26);
    EXPECT_EQ(ComputeNewsLayout(500, 10.0, 700).clientHeight, 700);
}

TEST(NewsLayout, PlacedOverTheOwnerAndOnTheScreen)
{
    const struct {
        Box owner;
        int width, height;
        int left, top;
    } cases[] = {
        {{100, 100, 700, 400}, 665, 300, 117, 150},             // centred
        {{-500, -400, 300, 200}, 665, 300, 10, 10},             // off the top left
        {{100, 600, 700, 400}, 665, 300, 117, 768 - 300 - 40},  // kept 40 px above the bottom
        {{900, 100, 700, 400}, 665, 300, 1024 - 665 - 10, 150}, // kept inside the right edge
        {{0, 0, 700, 400}, 2000, 1000, 0, 0},                   // larger than the screen: on it
    };
    for (const auto& c : cases) {
        const WindowPlace place = PlaceNewsWindow(c.width, c.height, c.owner, 1024, 768);
        EXPECT_EQ(place.left, c.left) << c.owner.left << "," << c.owner.top;
        EXPECT_EQ(place.top, c.top) << c.owner.left << "," << c.owner.top;
    }
}

TEST(NewsLayout, FileByLanguageAndMainSize)
{
    EXPECT_EQ(NewsFilePath("/opt/n/", "ENU"), "/opt/n/Message.rtf");
    EXPECT_EQ(NewsFilePath("/opt/n/", "NLD"), "/opt/n/Bericht.rtf");
    RichDocument document;
    EXPECT_EQ(MainPointSize(document), 10.0);
    document.paragraphs.resize(2);
    TextRun title{"Title", true, false, false, 16.0, {}};
    TextRun body{"Much more text in the body", false, false, false, 11.0, {}};
    document.paragraphs[0].runs = {title};
    document.paragraphs[1].runs = {body};
    EXPECT_EQ(MainPointSize(document), 11.0);
}

} // namespace
} // namespace natalium::test
