#include "core/integration/desktop/StartAlerts.h"

#include "core/messages/MessageComposer.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace natalium::test {
namespace {

class RecordingDesktop : public DesktopAlerts {
public:
    int sounds = 0;
    std::vector<DesktopNotice> notifications;
    void PlayMessageSound() override { ++sounds; }
    void Notify(const DesktopNotice& notice) override { notifications.push_back(notice); }
};

const std::vector<ReminderLine> kViewWithToday = {
    {"Yesterday (Monday) Ann turned 40 years", kPastText},
    {"Today (Tuesday) Peter turns 40 years", kTodayText},
    {"Today (Tuesday) Kees has his birthday", std::nullopt}, // keeps the colour before it
    {"Tomorrow (Wednesday) Marie turns 7 years", kComingText},
    {"Friday Joost turns 12 years", std::nullopt},
};
const std::vector<ReminderLine> kViewWithoutToday = {
    {"Yesterday (Monday) Ann turned 40 years", kPastText},
    {"Tomorrow (Wednesday) Marie turns 7 years", kComingText},
};
const std::vector<ReminderLine> kViewOnlyToday = {
    {"Today (Tuesday) Peter turns 40 years", kTodayText},
};

constexpr int kTuesday = 740'000; // a day number; only equality with other days matters

TEST(StartAlerts, SentencesFollowTheViewColours)
{
    EXPECT_EQ(TodaySentences(kViewWithToday),
              (std::vector<std::string>{"Today (Tuesday) Peter turns 40 years",
                                        "Today (Tuesday) Kees has his birthday"}));
    EXPECT_TRUE(TodaySentences(kViewWithoutToday).empty());
    EXPECT_EQ(ComingSentences(kViewWithToday),
              (std::vector<std::string>{"Tomorrow (Wednesday) Marie turns 7 years",
                                        "Friday Joost turns 12 years"}));
    EXPECT_TRUE(ComingSentences(kViewOnlyToday).empty());
    // The padding the view leaves where a word is empty is not shown in a notification.
    EXPECT_EQ(ComingSentences({{"Tomorrow (Wednesday) Marie turns 7 ", kComingText}}),
              (std::vector<std::string>{"Tomorrow (Wednesday) Marie turns 7"}));
}

// A fresh settings file per test: the day of the last notice of coming birthdays is kept there.
class StartAlertsTest : public ::testing::Test {
protected:
    const ConfigStore store{(NewFolder("alerts") / "Natalium.conf").string()};
    RecordingDesktop desktop;

    // One start of the program: a new StartAlerts, the view built twice as the date watch does.
    void Start(const std::vector<ReminderLine>& view, const TSettings& settings, bool autoMode,
               int today)
    {
        StartAlerts alerts;
        alerts.ViewShown(view, settings, autoMode, today, store, desktop);
        alerts.ViewShown(view, settings, autoMode, today, store, desktop);
    }
};

struct AlertCase {
    const char* name;
    bool birthdayToday;
    bool soundOn;
    bool notifyOn;
    bool autoMode;
    int sounds;
    int notifications;
};

std::ostream& operator<<(std::ostream& out, const AlertCase& c)
{
    return out << c.name;
}

class StartAlertCases : public StartAlertsTest, public ::testing::WithParamInterface<AlertCase> {};

// Today's sound and notification come once per start, and only when they are due; without the
// option for coming birthdays nothing is said about them.
TEST_P(StartAlertCases, AskTheDesktopAtMostOnce)
{
    const AlertCase& c = GetParam();
    TSettings settings;
    settings.SoundOn = c.soundOn;
    settings.NotifyOn = c.notifyOn;
    settings.LanguageCode = "NLD";
    Start(c.birthdayToday ? kViewWithToday : kViewWithoutToday, settings, c.autoMode, kTuesday);
    EXPECT_EQ(desktop.sounds, c.sounds);
    ASSERT_EQ(desktop.notifications.size(), static_cast<std::size_t>(c.notifications));
    if (c.notifications > 0) {
        EXPECT_EQ(desktop.notifications[0].summary, "Natalium - Jarig vandaag");
        EXPECT_EQ(desktop.notifications[0].body,
                  "Today (Tuesday) Peter turns 40 years\nToday (Tuesday) Kees has his birthday");
        EXPECT_EQ(desktop.notifications[0].openLabel, "Natalium openen");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartAlertCases,
    ::testing::Values(AlertCase{"Everything", true, true, true, true, 1, 1},
                      AlertCase{"ByHand", true, true, true, false, 1, 0},
                      AlertCase{"SoundOff", true, false, true, true, 0, 1},
                      AlertCase{"NotifyOff", true, true, false, true, 1, 0},
                      AlertCase{"NothingToday", false, true, true, true, 0, 0},
                      AlertCase{"NothingTodayByHand", false, true, true, false, 0, 0}),
    [](const ::testing::TestParamInfo<AlertCase>& param) { return param.param.name; });

TEST_F(StartAlertsTest, AViewWithoutTodayFirstMeansNoLaterAlert)
{
    // The date watch rebuilds the view after midnight; that is no start.
    TSettings settings;
    StartAlerts alerts;
    alerts.ViewShown(kViewWithoutToday, settings, true, kTuesday, store, desktop);
    alerts.ViewShown(kViewWithToday, settings, true, kTuesday, store, desktop);
    EXPECT_EQ(desktop.sounds, 0);
    EXPECT_TRUE(desktop.notifications.empty());
}

struct ComingCase {
    const char* name;
    bool autoMode;
    bool notifyOn;
    bool notifyAhead;
    bool anythingAhead;
    int lastNotified; // the day kept; 0 when none is
    bool due;
};

std::ostream& operator<<(std::ostream& out, const ComingCase& c)
{
    return out << c.name;
}

class ComingNoticeCases : public ::testing::TestWithParam<ComingCase> {};

TEST_P(ComingNoticeCases, OncePerDayAtALogOnStart)
{
    const ComingCase& c = GetParam();
    TSettings settings;
    settings.NotifyOn = c.notifyOn;
    settings.NotifyAhead = c.notifyAhead;
    EXPECT_EQ(ComingNoticeDue(settings, c.autoMode, c.anythingAhead, kTuesday, c.lastNotified),
              c.due);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComingNoticeCases,
    ::testing::Values(ComingCase{"FirstEver", true, true, true, true, 0, true},
                      ComingCase{"FirstToday", true, true, true, true, kTuesday - 1, true},
                      ComingCase{"SecondToday", true, true, true, true, kTuesday, false},
                      // The clock was put back: that day's notice is no reason to stay quiet.
                      ComingCase{"KeptDayInTheFuture", true, true, true, true, kTuesday + 5, true},
                      ComingCase{"NothingAhead", true, true, true, false, 0, false},
                      ComingCase{"OptionOff", true, true, false, true, 0, false},
                      ComingCase{"NotificationsOff", true, false, true, true, 0, false},
                      ComingCase{"ByHand", false, true, true, true, 0, false}),
    [](const ::testing::TestParamInfo<ComingCase>& param) { return param.param.name; });

// Across starts: the day is kept in the settings file, so the second log-on start of a day says
// nothing ahead (today's notification still comes), and the next day notifies again.
TEST_F(StartAlertsTest, ComingBirthdaysOncePerDayAcrossStarts)
{
    TSettings settings;
    settings.NotifyAhead = true;
    settings.LanguageCode = "ENU";

    Start(kViewWithToday, settings, false, kTuesday); // by hand first: no notice, no day kept
    EXPECT_TRUE(desktop.notifications.empty());
    EXPECT_EQ(store.ReadInteger(kNotifiedAheadSection, kNotifiedAheadKey, 0), 0);

    Start(kViewWithToday, settings, true, kTuesday);
    ASSERT_EQ(desktop.notifications.size(), 2U);
    EXPECT_EQ(desktop.notifications[0].summary, "Natalium - Birthdays today");
    const DesktopNotice& coming = desktop.notifications[1];
    EXPECT_EQ(coming.summary, "Natalium - Coming birthdays");
    EXPECT_EQ(coming.body, "Tomorrow (Wednesday) Marie turns 7 years\nFriday Joost turns 12 years");
    EXPECT_EQ(coming.openLabel, "Open Natalium");
    EXPECT_EQ(store.ReadInteger(kNotifiedAheadSection, kNotifiedAheadKey, 0), kTuesday);

    desktop.notifications.clear();
    Start(kViewWithToday, settings, true, kTuesday);
    ASSERT_EQ(desktop.notifications.size(), 1U);
    EXPECT_EQ(desktop.notifications[0].summary, "Natalium - Birthdays today");

    desktop.notifications.clear();
    Start(kViewWithoutToday, settings, true, kTuesday + 1);
    ASSERT_EQ(desktop.notifications.size(), 1U);
    EXPECT_EQ(desktop.notifications[0].summary, "Natalium - Coming birthdays");
    EXPECT_EQ(desktop.notifications[0].body, "Tomorrow (Wednesday) Marie turns 7 years");
    EXPECT_EQ(store.ReadInteger(kNotifiedAheadSection, kNotifiedAheadKey, 0), kTuesday + 1);
}

TEST_F(StartAlertsTest, AStartWithNothingAheadKeepsNoDay)
{
    // A birthday added later that day is still notified at the next start.
    TSettings settings;
    settings.NotifyAhead = true;
    Start(kViewOnlyToday, settings, true, kTuesday);
    ASSERT_EQ(desktop.notifications.size(), 1U); // today's only
    EXPECT_EQ(store.ReadInteger(kNotifiedAheadSection, kNotifiedAheadKey, 0), 0);
    Start(kViewWithoutToday, settings, true, kTuesday);
    ASSERT_EQ(desktop.notifications.size(), 2U);
    EXPECT_EQ(desktop.notifications[1].summary, "Natalium - Coming birthdays");
}

} // namespace
} // namespace natalium::test
