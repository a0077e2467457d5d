/*
 * Forwards each session change as the Qt signal changed, and stays the session's observer for as
 * long as it exists.
 */
#include "gui/app/SessionSignals.h"

#include "core/app/ProgramSession.h"

namespace natalium {

SessionSignals::SessionSignals(ProgramSession& session, QObject* parent)
    : QObject(parent), session_(session)
{
    session_.SetObserver(this);
}

SessionSignals::~SessionSignals()
{
    session_.SetObserver(nullptr);
}

void SessionSignals::SessionChanged(SessionChange what)
{
    emit changed(what);
}

} // namespace natalium
