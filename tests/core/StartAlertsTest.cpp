#include "core/integration/desktop/StartAlerts.h"

#include "core/messages/MessageComposer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace natalium {
namespace {

class RecordingDesktop : public DesktopAlerts {
public:
    int sounds = 0;
    std::vector<std::pair<std::string, std::string>> notifications;
    void PlayMessageSound() override { ++sounds; }
    void Notify(const std::string& summary, const std::string& body) override
    {
        notifications.emplace_back(summary, body);
    }
};

const std::vector<ReminderLine> kViewWithToday = {
    {"Yesterday (Monday) Ann turned 40 years", kPastText},
    {"Today (Tuesday) Peter turns 40 years", kTodayText},
    {"Today (Tuesday) Kees has his birthday", std::nullopt}, // keeps the colour before it
    {"Tomorrow (Wednesday) Marie turns 7 years", kComingText},
};
const std::vector<ReminderLine> kViewWithoutToday = {
    {"Yesterday (Monday) Ann turned 40 years", kPastText},
    {"Tomorrow (Wednesday) Marie turns 7 years", kComingText},
};

TEST(StartAlerts, TodaysSentencesFollowTheViewColours)
{
    EXPECT_EQ(TodaySentences(kViewWithToday),
              (std::vector<std::string>{"Today (Tuesday) Peter turns 40 years",
                                        "Today (Tuesday) Kees has his birthday"}));
    EXPECT_TRUE(TodaySentences(kViewWithoutToday).empty());
}

struct AlertCase {
    bool birthdayToday;
    bool soundOn;
    bool notifyOn;
    bool autoMode;
    int sounds;
    int notifications;
};

class StartAlertCases : public ::testing::TestWithParam<AlertCase> {};

// The sound and the notification come once per start, and only when they are due.
TEST_P(StartAlertCases, AskTheDesktopAtMostOnce)
{
    const AlertCase& c = GetParam();
    TSettings settings;
    settings.SoundOn = c.soundOn;
    settings.NotifyOn = c.notifyOn;
    settings.LanguageCode = "NLD";
    RecordingDesktop desktop;
    StartAlerts alerts;
    const auto& view = c.birthdayToday ? kViewWithToday : kViewWithoutToday;
    alerts.ViewShown(view, settings, c.autoMode, desktop);
    alerts.ViewShown(view, settings, c.autoMode, desktop); // a later rebuild of the view
    EXPECT_EQ(desktop.sounds, c.sounds);
    ASSERT_EQ(desktop.notifications.size(), static_cast<std::size_t>(c.notifications));
    if (c.notifications > 0) {
        EXPECT_EQ(desktop.notifications[0].first, "Natalium - Jarig vandaag");
        EXPECT_EQ(desktop.notifications[0].second,
                  "Today (Tuesday) Peter turns 40 years\nToday (Tuesday) Kees has his birthday");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartAlertCases,
                         ::testing::Values(AlertCase{true, true, true, true, 1, 1},
                                           AlertCase{true, true, true, false, 1, 0},
                                           AlertCase{true, false, true, true, 0, 1},
                                           AlertCase{true, true, false, true, 1, 0},
                                           AlertCase{false, true, true, true, 0, 0},
                                           AlertCase{false, true, true, false, 0, 0}));

TEST(StartAlerts, AViewWithoutTodayFirstMeansNoLaterAlert)
{
    // The date watch rebuilds the view after midnight; that is no start.
    TSettings settings;
    RecordingDesktop desktop;
    StartAlerts alerts;
    alerts.ViewShown(kViewWithoutToday, settings, true, desktop);
    alerts.ViewShown(kViewWithToday, settings, true, desktop);
    EXPECT_EQ(desktop.sounds, 0);
    EXPECT_TRUE(desktop.notifications.empty());
}

} // namespace
} // namespace natalium
