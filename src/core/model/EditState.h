#pragma once
// The birthday list's edit state: whether a list was read, whether it was changed since, whether
// it came from another file than the default one or was started new, and so what the Save and
// Edit commands allow. This class is its one owner: the flags change only through the
// transitions below, each named for what happened to the list, and each is announced to the
// observer (SessionChange::EditState) as it happens, or once at the end of a command that holds
// the announcements (Holding).
#include "core/model/SessionObserver.h"

namespace natalium {

class EditState {
public:
    EditState() = default;
    // A copy has the flags only: it tells no observer.
    EditState(const EditState& other) : flags_(other.flags_) {}
    EditState& operator=(const EditState&) = delete;

    bool Loaded() const { return flags_.loaded; }       // a list was read from a file
    bool Changed() const { return flags_.changed; }     // edited since it was read or saved
    bool SaveEnabled() const { return flags_.save; }    // Save can be chosen
    bool EditEnabled() const { return flags_.edit; }    // Edit can be chosen
    bool ForeignFile() const { return flags_.foreign; } // read from another file than the default
    bool NewFile() const { return flags_.newFile; }     // started empty, not read

    // The transitions.

    // The main window was made: no list yet, none changed, none from another file.
    void Created();
    // A file was read into the list: editing on, nothing changed, Save off.
    void ListRead();
    // A file could not be read: the list is empty, and neither Edit nor Save may touch it.
    void ListLeftUnread();
    // A new, empty list was started: Edit and Save on.
    void NewListStarted();
    // The user (or an import, or a date conversion of the settings) changed the list: it now
    // differs from its file, Save is on and closing offers to keep it.
    void Edited();
    // The list was written to the default data file.
    void Saved();
    // The user would not let a list of another file overwrite the default data file: Save off.
    void OverwriteDeclined();
    // An Open begins: the list in memory is no longer the one loaded.
    void OpenBegun();
    // An Open read the file the user chose: one other than the default data file may be saved
    // as it (when it could be read).
    void FileOpened(bool defaultFile, bool readable);
    // The start-up showed the list: Save only for a list changed already (a new one is not).
    void StartupShown();
    // The default data file was read again over the list; Save off.
    void ReadAgain();
    // A restore brought back a file without a readable entry: the list shown before stays,
    // as it was, but with editing off so no save writes over the restored file.
    void ShownListKept(const EditState& shown);
    // A restore replaced the data file: whatever the list is now, it is the file's.
    void Restored();

    // The observer told of each transition; none: nobody.
    void SetObserver(SessionObserver* observer) { observer_ = observer; }

    // While one lives, transitions are not announced one by one: its owner announces the state
    // once, when the command that holds it ends.
    class Holding {
    public:
        explicit Holding(EditState& state) : state_(state) { ++state_.holds_; }
        ~Holding() { --state_.holds_; }
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        EditState& state_;
    };

private:
    struct Flags {
        bool loaded = false;
        bool changed = false;
        bool save = false;
        bool edit = false;
        bool foreign = false;
        bool newFile = false;
    };

    void Become(const Flags& flags);

    Flags flags_;
    SessionObserver* observer_ = nullptr;
    int holds_ = 0;
};

} // namespace natalium
