#pragma once
// Context help for the whole program. Every window and many controls carry a help context
// number; F1, a right click on a tool button or a Help command opens the topic of that number
// in the help file of the interface language, shown in our own help viewer (THelpViewer).
//
// How a window takes part:
//   - give the window and any control with a topic of its own a context number:
//         SetHelpContext(this, 40000);            // the window's own topic
//         SetHelpContext(ui->SpeedOpen, 32010);   // a control's topic
//     The number is kept in the dynamic property "helpContext" (an int); a menu action may carry
//     the same property, and then F1 on the highlighted item opens its own topic.
//   - F1 needs nothing more: the hook finds the focused control, walks up to the nearest
//     enclosing widget that has a number and finally uses the window's own.
//   - for help on a right click, call InstallRightClickHelp on the button.
//   - to open a topic from code (a Help button or menu item): ShowHelpTopic(14000).
//
// The main window creates the one HelpHook at start-up with the help file path of the
// interface language and keeps it until it is destroyed; the hook that was current before is
// put back then.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QAbstractButton;
class QWidget;

namespace natalium {

class THelpViewer;

// Name of the dynamic property that holds a widget's or action's help context number.
inline constexpr const char* kHelpContextProperty = "helpContext";

// The window's own topic, used when no control on the way up has a number.
inline constexpr int kMainHelpContext = 1000;

// Help commands the hook answers; any other command is accepted and ignored.
inline constexpr int kHelpCommandContext = 1; // show the topic of a context number
inline constexpr int kHelpCommandPopup = 8;   // show the topic of a context number as a pop-up

// programFolder (ending in "/") + "Natalium_e.chm" for English, + "Natalium_n.chm" for Dutch,
// made absolute.
std::string HelpFilePath(const std::string& programFolder, std::string_view languageCode);

// Sets / reads the "helpContext" property. HelpContextOf walks from `widget` up through its
// parents and returns the first number found, or 0 when none has one.
void SetHelpContext(QObject* object, int context);
int OwnHelpContext(const QObject* object);
int HelpContextOf(const QWidget* widget);

// Shows the topic through the current hook (command 1). Returns false when no hook is installed.
bool ShowHelpTopic(int context);

// A right-button press on the enabled button runs `before` (for example to stop a countdown)
// and opens the topic `context`; the button's click action does not run. A disabled button
// takes no mouse input and opens nothing. The filter lives as long as the button.
void InstallRightClickHelp(QAbstractButton* button, int context, std::function<void()> before = {});

class HelpHook : public QObject {
    Q_OBJECT
public:
    // Becomes the current hook and watches the application's key presses for F1.
    explicit HelpHook(std::string helpFilePath, QObject* parent = nullptr);
    // Puts back the hook that was current before.
    ~HelpHook() override;

    HelpHook(const HelpHook&) = delete;
    HelpHook& operator=(const HelpHook&) = delete;

    static HelpHook* Current();

    // The help file to show; changes when the interface language changes. The viewer's own
    // buttons follow the language of the file (Natalium_n.chm is Dutch) unless SetLanguageCode
    // chose one.
    void SetHelpFilePath(std::string path);
    const std::string& HelpFilePath() const { return helpFilePath_; }
    void SetLanguageCode(std::string languageCode);
    std::string LanguageCode() const;

    // Commands 1 and 8 show the topic of `context` in the help viewer; every other command is
    // accepted and does nothing. Always true: the request is handled here and no other help
    // system is tried. With no help file nothing is shown.
    bool HelpCommand(int command, int context);

    // The viewer window, or nullptr when no topic was shown yet.
    THelpViewer* Viewer() const;

signals:
    // F1 was pressed with `about` (the focused control, or the active window) in question and
    // the topic `context` was requested.
    void helpKeyPressed(QWidget* about, int context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTopic(int context);

    std::string helpFilePath_;
    std::string languageCode_;
    QPointer<THelpViewer> viewer_;
    HelpHook* previous_ = nullptr;
};

} // namespace natalium
