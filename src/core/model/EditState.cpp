/*
 * Each transition copies the current flags, sets only those the event decides and hands the result
 * to Become, so flags a transition does not name carry over unchanged. Become stores the flags and
 * tells the observer at once, unless a Holding is alive.
 */
#include "core/model/EditState.h"

namespace natalium {

void EditState::Become(const Flags& flags)
{
    flags_ = flags;
    // While holds_ is above zero the change stays silent, and the owner of the Holding announces
    // the final state once.
    if (observer_ != nullptr && holds_ == 0)
        observer_->SessionChanged(SessionChange::EditState);
}

void EditState::Created()
{
    // Loaded, Edit and Save stay as they were; on a new object all three are false.
    Flags next = flags_;
    next.foreign = false;
    next.newFile = false;
    next.changed = false;
    Become(next);
}

void EditState::ListRead()
{
    Flags next = flags_;
    next.loaded = true;
    next.edit = true;
    next.changed = false;
    next.save = false;
    next.foreign = false;
    Become(next);
}

void EditState::ListLeftUnread()
{
    Flags next = flags_;
    next.loaded = false;
    next.edit = false;
    next.changed = false;
    next.save = false;
    next.foreign = false;
    Become(next);
}

void EditState::NewListStarted()
{
    Flags next = flags_;
    next.newFile = true;
    next.edit = true;
    next.save = true;
    Become(next);
}

void EditState::Edited()
{
    Flags next = flags_;
    next.changed = true;
    next.save = true;
    Become(next);
}

void EditState::Saved()
{
    Flags next = flags_;
    next.changed = false;
    next.newFile = false;
    next.foreign = false;
    next.save = false;
    Become(next);
}

void EditState::OverwriteDeclined()
{
    Flags next = flags_;
    next.save = false;
    Become(next);
}

void EditState::OpenBegun()
{
    Flags next = flags_;
    next.loaded = false;
    next.newFile = false;
    Become(next);
}

void EditState::FileOpened(bool defaultFile, bool readable)
{
    Flags next = flags_;
    next.foreign = !defaultFile;
    // Save is on only for a readable file other than the default one; opening the default file, or
    // an unreadable other file, leaves it off.
    next.save = next.foreign && readable;
    Become(next);
}

void EditState::StartupShown()
{
    Flags next = flags_;
    // Save follows Changed, so an unchanged list, whether read or new, has Save off here.
    next.save = next.changed;
    Become(next);
}

void EditState::ReadAgain()
{
    Flags next = flags_;
    next.save = false;
    Become(next);
}

void EditState::ShownListKept(const EditState& shown)
{
    // The flags come from `shown`, but the announcement goes to this object's observer, since a
    // copy carries none.
    Flags next = shown.flags_;
    next.edit = false;
    Become(next);
}

void EditState::Restored()
{
    Flags next = flags_;
    next.changed = false;
    next.save = false;
    Become(next);
}

} // namespace natalium
