// The help window at its first page (topic 1000), as F1 in the main window opens it.
#include "ScreenshotRegistry.h"

#include "gui/help/HelpHook.h"
#include "gui/help/THelpViewer.h"

#include <QByteArray>

namespace {

natalium::shots::Registration helpViewer("THelpViewer", [](const QString& code) {
    const QByteArray folder = qgetenv("NATALIUM_PROGRAM_FOLDER");
    const std::string path = natalium::HelpFilePath(folder.toStdString(), code.toStdString());
    auto viewer = std::make_unique<natalium::THelpViewer>();
    viewer->SetLanguageCode(code.toStdString());
    if (!viewer->OpenFile(QString::fromStdString(path)))
        return std::unique_ptr<QWidget>();
    viewer->ShowContext(natalium::kMainHelpContext);
    viewer->resize(900, 640);
    return std::unique_ptr<QWidget>(std::move(viewer));
});

} // namespace
