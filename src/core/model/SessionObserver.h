#pragma once
// How the session announces that its state changed. The edit state (EditState.h), the reminder
// view and the countdown each have one owner that changes them; windows listen and show them
// anew, as a database model tells its views.
namespace natalium {

enum class SessionChange {
    EditState, // the edit flags, the list's count: what the Edit and Save commands show
    View,      // the reminder view was rebuilt
    Countdown, // the countdown ticked, ran, stopped or changed its pause caption
    Language,  // the interface language changed: every text shown follows, at once
    Settings,  // the settings were applied: the view's window, the words, the main window's place
};

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void SessionChanged(SessionChange what) = 0;
};

} // namespace natalium
