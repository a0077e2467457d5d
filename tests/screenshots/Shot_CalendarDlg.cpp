// The calendar dialog on a chosen date, as the editor opens it.
#include "ScreenshotRegistry.h"

#include "core/support/DateHelpers.h"
#include "gui/dialogs/TCalendarDlg.h"

namespace {

using namespace natalium;

shots::Registration calendar("TCalendarDlg", [](const QString& code) {
    const std::string language = code.toStdString();
    auto dlg = std::make_unique<TCalendarDlg>([language] { return language; },
                                              [] { return std::string("dd-mm-yyyy"); });
    dlg->SetDateTime(DayNumberFromCivil(1988, 2, 29) + 0.5);
    dlg->PrepareShowing(true, QStringLiteral("Natalium"));
    return std::unique_ptr<QWidget>(std::move(dlg));
});

} // namespace
