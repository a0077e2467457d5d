/*
 * Keeps at most one Qt translator installed: each call removes the previous one, then for Dutch
 * loads qtbase_nl from Qt's translations folder and installs it.
 */
#include "gui/support/QtTranslations.h"

#include "core/support/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace natalium {

bool ApplyQtTranslations(std::string_view languageCode)
{
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (!IsDutch(languageCode))
        return true;
    auto translator = std::make_unique<QTranslator>();
    // A failed load leaves no translator installed, because the previous one was already removed.
    if (!translator->load(QStringLiteral("qtbase_nl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace natalium
