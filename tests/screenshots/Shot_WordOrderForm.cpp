// The word-order dialog and the Translate dialog as the main window's Translate button opens
// them, on the shipped vocabulary, with the example pane filled.
#include "ScreenshotRegistry.h"

#include "../RecordingDialogs.h"

#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/messages/TTranslateForm.h"
#include "gui/messages/TWordOrderForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QDate>

#include <cstdio>

namespace {

using namespace natalium;

// Owns the session the dialogs work on, so a dialog can be handed over on its own.
struct SessionHolder {
    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<QtUserDialogs> dialogs;

    explicit SessionHolder(const QString& code)
        : session(std::make_unique<ProgramSession>(ProgramFolder(), ConfigStore())),
          dialogs(
              std::make_unique<QtUserDialogs>([s = session.get()] { return s->LanguageCode(); }))
    {
        const bool dutch = code == QLatin1String("NLD");
        ConfigStore store;
        std::string error;
        store.WriteString("Options", "Taal", dutch ? "Dutch" : "English", error);
        store.WriteString("Options", "Messages", dutch ? "Dutch" : "English", error);
        const SettingsEnvironment environment = SettingsEnvironment::FromSystem({1920, 1080});
        session->Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        const QDate date = QDate::currentDate();
        session->SetToday(DayNumberFromCivil(date.year(), date.month(), date.day()));
        session->ApplyStartupSettings(environment);
        // Start-up notices are recorded, not waited on.
        test::RecordingDialogs notices;
        session->RunStartupWork(notices);
        for (const std::string& message : notices.messages)
            std::fprintf(stderr, "%s\n", message.c_str());
    }
};

class WordOrderShot : private SessionHolder, public TWordOrderForm {
public:
    explicit WordOrderShot(const QString& code)
        : SessionHolder(code), TWordOrderForm(*session, *dialogs)
    {
    }
};

natalium::shots::Registration wordOrder("TWordOrderForm", [](const QString& code) {
    auto form = std::make_unique<WordOrderShot>(code);
    form->PrepareShowing();
    // A position clicked: its list open beside the row.
    form->PositionClick(OrderRow::KnownAge, 4);
    return std::unique_ptr<QWidget>(std::move(form));
});

natalium::shots::Registration translate("TTranslateForm", [](const QString& code) {
    auto owner = std::make_shared<WordOrderShot>(code);
    TTranslateForm& form = owner->TranslateForm();
    form.SetCaption(owner->Editor().TranslateDialogCaption());
    form.PrepareShowing();
    // The Translate dialog belongs to the word-order dialog; handed over on its own, it keeps
    // its owner alive until it goes.
    form.setParent(nullptr, form.windowFlags());
    QObject::connect(&form, &QObject::destroyed, [owner]() mutable { owner.reset(); });
    return std::unique_ptr<QWidget>(&form);
});

} // namespace
