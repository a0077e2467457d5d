#pragma once
// The news window: the news file of the interface language (Message.rtf or Bericht.rtf in the
// program folder), sized to its text and centred over the main window. Shown once after the
// program's version changed, and from the about window.
#include "core/integration/update/VersionRecord.h"
#include "gui/support/Timers.h"

#include <QDialog>

#include <functional>
#include <string>

class QTextEdit;

namespace natalium {

class ConfigStore;
class TClrBtn;

class TBerichtForm : public QDialog {
    Q_OBJECT
public:
    TBerichtForm(std::string programFolder, std::function<std::string()> languageCode,
                 QWidget* parent = nullptr, const TimerSource& timers = QtTimerSource());

    QTextEdit* RichEdit = nullptr;
    TClrBtn* BtnOK = nullptr;

    // What the window does at program start: records the version in the settings and says
    // which version was recorded before. Kept apart from the window itself, which is created
    // only when it is first shown.
    static VersionRecord FormCreate(const ConfigStore& store, const std::string& versionText);

    // Loads the news (at the first showing, or when the language changed since) and lays the
    // window out over `owner`'s rectangle. A file that cannot be read is tried again every
    // 100 ms, at most 100 times, while the window stays open and empty.
    void FormShow(const QRect& owner);

    // FormShow, then modal until OK.
    void ShowNews(const QRect& owner);

private:
    bool TryLoad();
    void LayOut();

    std::string programFolder_;
    std::function<std::string()> languageCode_;
    std::string loadedLanguage_;
    QRect owner_;
    std::unique_ptr<RepeatingTimer> retry_;
    double pointSize_ = 10.0;
    int attempts_ = 0;
    bool loaded_ = false;
};

} // namespace natalium
