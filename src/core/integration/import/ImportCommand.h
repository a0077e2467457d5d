#pragma once
// The import, one command for the editor and the command line: the birthdays of a file, a
// folder of vCard files or an address book read and planned against the list, then asked about
// (the editor's preview) or printed (the command line), then brought into the list as an edit.
// Saving is the caller's: the editor's list is saved with the rest of its edits, the command
// line saves through the session at once.
#include "core/editing/ListEditing.h"
#include "core/model/DataFile.h"
#include "core/support/UserDialogs.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace natalium {

struct ImportPlan;
struct ImportSource;

// Who an import asks and tells.
class ImportConversation {
public:
    virtual ~ImportConversation() = default;
    // The source could not be read: `error` says why. Nothing changes.
    virtual void CannotRead(const std::string& error) = 0;
    // The import would make the list larger than a data file may be (`problem`). Nothing
    // changes.
    virtual void TooLarge(const std::string& sourceName, const std::string& problem) = 0;
    // The list would change as `plan` says: true to go on.
    virtual bool Agree(const ImportPlan& plan, const std::string& sourceName) = 0;
    // No line of the list changes; UIDs met for the first time were noted.
    virtual void NothingToChange(const ImportPlan& plan, const std::string& sourceName) = 0;
    // The source no longer holds some people it gave before (plan.removed): true to remove them
    // from the list too. Asked only then, after Agree when the list changes otherwise as well;
    // the answer that keeps them is the default.
    virtual bool RemoveDeleted(const ImportPlan& plan, const std::string& sourceName) = 0;
    // Around the change of the rows, so that a view of them lets go and takes them up again.
    virtual void RowsChanging() {}
    virtual void RowsChanged() {}
};

// The editor's side: the errors and the counts in message boxes captioned `caption`, and the
// question before a change (ImportPreviewQuestion).
class ImportInDialogs : public ImportConversation {
public:
    ImportInDialogs(UserDialogs& dialogs, std::string languageCode, std::string caption)
        : dialogs_(dialogs), languageCode_(std::move(languageCode)), caption_(std::move(caption))
    {
    }

    void CannotRead(const std::string& error) override;
    void TooLarge(const std::string& sourceName, const std::string& problem) override;
    bool Agree(const ImportPlan& plan, const std::string& sourceName) override;
    void NothingToChange(const ImportPlan& plan, const std::string& sourceName) override;
    // Asks with No as the default button.
    bool RemoveDeleted(const ImportPlan& plan, const std::string& sourceName) override;

private:
    UserDialogs& dialogs_;
    std::string languageCode_;
    std::string caption_;
};

enum class ImportOutcome {
    Refused,     // not read, or too large: nothing changed
    Declined,    // the user said No to the change
    UidsOnly,    // no line changed; UIDs met for the first time were noted (ChangesUids)
    ListChanged, // the list changed, as an edit: Save is enabled
};

// The question before an import changes the list: where from, the counts, the changes.
Question ImportPreviewQuestion(const ImportPlan& plan, std::string_view sourceName,
                               std::string_view languageCode, const std::string& caption);
// The question whether the people the source no longer holds leave the list: No by default.
Question RemoveDeletedQuestion(const ImportPlan& plan, std::string_view sourceName,
                               std::string_view languageCode, const std::string& caption);

class ImportCommand {
public:
    ImportCommand(ListEditing& list, ImportConversation& conversation, int today)
        : list_(list), conversation_(conversation), today_(today)
    {
    }

    // An import that would make the list pass this is refused (the data file's limit).
    void SetSizeLimit(std::uint64_t limit) { sizeLimit_ = limit; }

    // Reads the source and plans the import. When the list would change, the conversation is
    // asked (Agree) and only Yes changes it; people the source no longer holds are asked about
    // apart (RemoveDeleted), and only its Yes removes them: new rows and updated ones get their
    // ages at once, and the list is marked edited. When nothing would change the conversation is
    // told and the list stays as it is (only new UIDs are noted, for the next save). A source that
    // cannot be read, or one that would make the list larger than a data file may be, is refused.
    ImportOutcome Run(const ImportSource& source);
    // The same for a file or a folder of .vcf files at `path`.
    ImportOutcome Run(const std::string& path);

    // After UidsOnly: whether UIDs were met for the first time.
    bool ChangesUids() const { return changesUids_; }

private:
    ListEditing& list_;
    ImportConversation& conversation_;
    int today_ = 0;
    std::uint64_t sizeLimit_ = kDataFileSizeLimit;
    bool changesUids_ = false;
};

// The editor's import through dialogs; true when the list holds the source's birthdays
// afterwards.
bool ImportFromSource(ListEditing& list, ImportConversation& conversation, int today,
                      const ImportSource& source);
bool ImportBirthdays(ListEditing& list, ImportConversation& conversation, int today,
                     const std::string& path);

} // namespace natalium
