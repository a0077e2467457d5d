#pragma once
// The update window: the answer of the update check, and on request the installer's download
// with a progress bar and its start. Created when first needed and reused; every check starts
// afresh.
#include "core/integration/update/UpdateCheck.h"
#include "core/support/UserDialogs.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>
#include <string>

class QFrame;
class QProgressBar;
class QTextEdit;

namespace natalium {

class ProgramSession;
class TClrBtn;

// Ends every running process of a program file; returns how many were ended.
using EndProcessesFunction = std::function<int(const std::string& path)>;

class TVersionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TVersionsForm(QWidget* parent = nullptr);
    ~TVersionsForm() override;

    // Runs a check for `environment`, fills the window and shows it modally, centred on
    // `caller`. While the check waits for the server the windows keep working; `keepGoing` is
    // asked meanwhile, and when it says no the check stops and no window is shown.
    void CheckForUpdate(const QRect& caller, const UpdateEnvironment& environment,
                        const std::function<bool()>& keepGoing = {});
    // The same without showing the window; false when the check was stopped.
    bool PrepareCheck(const QRect& caller, const UpdateEnvironment& environment,
                      const std::function<bool()>& keepGoing = {});

    void BtnDownloadClick();
    void BtnExitClick();

    // How the companion program's processes are ended before the installer takes over.
    void SetCompanionEnder(EndProcessesFunction ender) { endCompanion_ = std::move(ender); }
    // How the program ends after the installer started; by default the window this one belongs
    // to at the top (the main window, through the settings dialog) is closed through its close
    // protocol (unsaved edits are offered first) and the program ends when it closed.
    void SetProgramEnder(std::function<void()> ender) { endProgram_ = std::move(ender); }
    // How the window waits for the started installer to get going, the windows kept
    // responsive meanwhile; by default the real time asked for.
    void SetPause(std::function<void(int milliseconds)> pause) { pause_ = std::move(pause); }

    const UpdateCheck* Check() const { return check_.get(); }
    QString MemoText() const;
    bool Downloading() const { return downloading_; }

    QTextEdit* Memo1 = nullptr;
    QFrame* Panel = nullptr;
    QProgressBar* Gauge1 = nullptr;
    TClrBtn* BtnDownload = nullptr;
    TClrBtn* BtnExit = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowLines(const std::vector<std::string>& lines);
    void AddLine(const std::string& line);
    void DescribeResult();
    void EndProgram();

    std::unique_ptr<UpdateCheck> check_;
    EndProcessesFunction endCompanion_;
    std::function<void()> endProgram_;
    std::function<void(int)> pause_;
    QRect caller_;
    bool checking_ = false;
    bool downloading_ = false;
    bool stopDownload_ = false;
};

// Checks for an update and shows the update window over `owner` (the settings dialog's Check
// Now button calls it). The window is created on first use. The check stops, and no window
// appears, once `keepGoing` says no or `owner` is no longer shown.
void ShowVersionsForm(QWidget* owner, ProgramSession& session,
                      const std::function<bool()>& keepGoing = {});

// The companion process ender every update window uses (set once at program start).
void SetUpdateCompanionEnder(EndProcessesFunction ender);

} // namespace natalium
