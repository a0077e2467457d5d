#include "core/app/CommandPause.h"

#include "core/app/ProgramSession.h"

namespace natalium {

CommandPause::CommandPause(ProgramSession& session, AfterCommand after)
    : session_(session), after_(after), suspension_(session.countdown_.Suspend())
{
    if (after_ == AfterCommand::StayPaused)
        session_.countdown_.SetPauseCaption(Countdown::PausedCaption(session_.LanguageCode()));
}

CommandPause::~CommandPause()
{
    switch (after_) {
    case AfterCommand::Resume:
        session_.countdown_.Resume(suspension_);
        break;
    case AfterCommand::StayStopped:
    case AfterCommand::StayPaused:
        session_.countdown_.SetRunning(false);
        break;
    case AfterCommand::FollowSetting:
        // Closing the settings, with OK or Cancel, applies them: the countdown starts afresh
        // when it is switched on, with the running word on the pause button.
        if (session_.settings_.TimerOn)
            session_.countdown_.StartFromSettings(session_.LanguageCode());
        else
            session_.countdown_.SetRunning(false);
        break;
    }
}

} // namespace natalium
