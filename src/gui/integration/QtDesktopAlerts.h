#pragma once
// The desktop's notification service (freedesktop notifications over the session bus) and its
// message sound. Without either service the alerts quietly do nothing.
#include "core/integration/desktop/StartAlerts.h"

namespace natalium {

class QtDesktopAlerts : public DesktopAlerts {
public:
    void PlayMessageSound() override;
    void Notify(const std::string& summary, const std::string& body) override;
};

} // namespace natalium
