#pragma once
// The start of a session for a window's picture: the settings applied as a start applies them,
// with the picture's interface language chosen in the settings file.
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "platform/ConfigStore.h"

#include <QString>
#include <QtGlobal>

#include <string>

namespace natalium::shots {

// `code` is "ENU" or "NLD"; `dataFolder`, when given, is the default data folder in place of
// the user's.
inline void ApplySettingsIn(ProgramSession& session, const QString& code,
                            const std::string& dataFolder = {})
{
    const bool dutch = code == QLatin1String("NLD");
    std::string error;
    session.Store().WriteString("Options", "Taal", dutch ? "Dutch" : "English", error);
    SettingsEnvironment environment = SettingsEnvironment::FromSystem({1920, 1080});
    if (!dataFolder.empty())
        environment.defaultDataFolder = dataFolder;
    session.ApplyStartupSettings(environment);
    if (session.LanguageCode() != code.toStdString())
        qFatal("The settings were not applied in %s", qPrintable(code));
}

} // namespace natalium::shots
