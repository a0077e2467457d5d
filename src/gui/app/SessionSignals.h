#pragma once
// The session's announcements as one Qt signal, for windows to connect to.
#include "core/model/SessionObserver.h"

#include <QObject>

namespace natalium {

class ProgramSession;

class SessionSignals : public QObject, public SessionObserver {
    Q_OBJECT
public:
    // Listens to `session` until destroyed.
    explicit SessionSignals(ProgramSession& session, QObject* parent = nullptr);
    ~SessionSignals() override;

    void SessionChanged(SessionChange what) override;

signals:
    void changed(natalium::SessionChange what);

private:
    ProgramSession& session_;
};

} // namespace natalium
