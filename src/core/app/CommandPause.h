#pragma once
// The countdown around a command of the main window. Every command stops the countdown while
// its window or menu is open; what happens to it afterwards depends on the command:
//
//     {
//         CommandPause pause(session, AfterCommand::Resume);
//         ... show the command's window ...
//     } // the countdown runs again if it ran before
//
// Pauses nest: a pop-up menu and the command chosen from it each keep what they found, so a
// command chosen from a menu resumes exactly as the menu does.
#include "core/model/Countdown.h"

namespace natalium {

class ProgramSession;

enum class AfterCommand {
    Resume,        // Open, Translate, the list and info menus, Help, About, the lists
    StayStopped,   // Edit, right-click help, F1: stopped; the pause button keeps its caption
    StayPaused,    // the backup commands: stopped, and the pause button offers to continue
    FollowSetting, // Options: runs exactly when the countdown setting is then on
};

class CommandPause {
public:
    CommandPause(ProgramSession& session, AfterCommand after);
    ~CommandPause();

    CommandPause(const CommandPause&) = delete;
    CommandPause& operator=(const CommandPause&) = delete;

private:
    ProgramSession& session_;
    AfterCommand after_;
    Countdown::Suspension suspension_;
};

} // namespace natalium
