#pragma once
// Qt's own texts (the file dialogs, the standard buttons, the context menus of text fields) in
// the interface language rather than the system's: Qt's Dutch translations (Debian package
// qt6-translations-l10n) while the interface is Dutch, none otherwise.
#include <string_view>

namespace natalium {

// Installs or removes the translations for `languageCode` ("NLD" or "ENU"). Call once the
// settings are applied and again whenever the interface language changes. Returns false when
// Dutch was asked for and Qt's translations are not installed (the texts then stay English).
bool ApplyQtTranslations(std::string_view languageCode);

} // namespace natalium
