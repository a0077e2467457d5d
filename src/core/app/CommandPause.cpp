/*
 * Ties the countdown to a command's scope: the constructor suspends it through the session, and
 * the destructor picks, by the AfterCommand value, how it continues.
 */
#include "core/app/CommandPause.h"

#include "core/app/ProgramSession.h"

namespace natalium {

CommandPause::CommandPause(ProgramSession& session, AfterCommand after)
    : session_(session), after_(after),
      suspension_(session.SuspendCountdown(after == AfterCommand::StayPaused))
{
}

CommandPause::~CommandPause()
{
    switch (after_) {
    case AfterCommand::Resume:
        session_.ResumeCountdown(suspension_);
        break;
    case AfterCommand::StayStopped:
    case AfterCommand::StayPaused:
        // These two differ only in the flag given when suspending.
        session_.StopCountdown();
        break;
    case AfterCommand::FollowSetting:
        session_.RestartCountdownFromSettings();
        break;
    }
}

} // namespace natalium
