#pragma once
#include "platform/Leftovers.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// ---- Writing files ----------------------------------------------------------------------------
//
// Every file Natalium writes goes through WriteFileAtomically: the bytes go to a new file in the
// target's folder, which is flushed to disk, given its mode and only then renamed over the
// target; the folder is flushed after the last rename, so a crash or power cut leaves either the
// old file or the new one, never a mixture and never neither. Where the file system allows it
// the new file has no name until just before the rename (O_TMPFILE); elsewhere (vfat, exFAT,
// NFS) it is written under a temporary name, "." + the target's name + "." + six letters or
// digits. Either way the writer holds a lock on it (platform/ScratchFile.h), so the temporary
// files of a writer that was killed are known as leftovers, and each write first removes those
// of its own target and generations (RemoveStaleTemporaries). Any failure leaves every file's
// content as it was and removes the temporary files; `error` then holds the reason in words (no
// path: callers add the one the user knows) and errno the system's code.
//
// The path is walked a name at a time, each name looked up in the folder held open before it,
// and the file is written in the folder held at the end; a folder or link renamed meanwhile
// cannot send the write elsewhere. A symbolic link on the way is followed only where its owner
// may be trusted: in a folder that everyone may write in and that has the sticky bit (/tmp),
// only a link of the user's own or of the folder's owner (the rule of the kernel's
// fs.protected_symlinks, kept also where that is switched off). Anyone may put a link in such
// a folder, so another user's link there could lead the write to any file of the user's; the
// write fails instead with EACCES and "a link another user put in a shared folder, which is not
// followed", and PassesForeignLink tells callers so before they write.
//
// Only regular files are ever replaced: a folder, FIFO, socket or device at the target (or at
// the end of a link there) makes the write fail with "not a regular file", so a planted file
// can never be swapped for our own.
//
// Examples:
//   WriteFileAtomically(path, text, error);                        // a private file, mode 0600
//   AtomicWriteOptions keep; keep.generations = {folder + "Natalium!.dat",
//                                                folder + "Natalium!!.dat"};
//   WriteFileAtomically(folder + "Natalium.dat", text, error, keep); // two previous versions
//   WriteFileAtomically(folder + "Natalium.ini", CopySource{template}, error); // template copy
//   AtomicWriteOptions fresh; fresh.failIfExists = true;      // never over an existing file
//   AtomicWriteOptions shared; shared.mode = 0644;            // a file others may read
// Content that arrives in pieces (a download) is gathered first, or received into a scratch
// file that is then published with a CopySource.

// Where the mode of the written file comes from.
enum class ModeFrom {
    Options,      // AtomicWriteOptions::mode
    ExistingFile, // the file being replaced keeps its mode; a new file gets `mode`
    Source,       // a copy gets its source's mode
};

// What happens to a symbolic link standing at the target path.
enum class LinkRule {
    // The link stays a link: the file it points to (through any chain of links) is replaced
    // atomically in its own folder and keeps its own mode, as no permission change is made to a
    // file reached through a link. A link whose file is missing gets that file created, when
    // its folder exists.
    Follow,
    // The link itself is replaced by the new regular file.
    Replace,
};

struct AtomicWriteOptions {
    unsigned mode = 0600; // owner only: almost everything Natalium writes is personal data
    ModeFrom modeFrom = ModeFrom::Options;
    LinkRule links = LinkRule::Follow;
    // Previous versions to keep, newest first. After a successful write generations[0] holds
    // what the target held before, generations[1] what generations[0] held, and so on; a
    // generation whose predecessor did not exist is removed. Generations are always regular
    // files (also when the target is reached through a link) with mode `mode`; a previous
    // version is shared with a hard link where that is safe and copied otherwise. Give them
    // beside the target (they are switched over with the target, by renames in their folders).
    std::vector<std::string> generations;
    // An existing target (of any kind, a dangling link included) makes the write fail with
    // EEXIST and is left alone, also when it appears while the file is written.
    bool failIfExists = false;
    // Missing folders on the way to the target are created (mode 0700). Never the folders of a
    // link's target.
    bool createFolders = true;
    // Leftovers of interrupted earlier writes of the target and its generations are removed
    // first (RemoveStaleTemporaries with kLeftoverSeconds).
    bool removeLeftovers = true;
};

// The content of a write taken from another file, which must be a regular file.
struct CopySource {
    std::string path;
    bool keepTime = true; // the copy gets the source's modification time (whole seconds)
};

// The content of a write made while it is written, so that it never stands whole in memory:
// `produce` is called once with a function that appends a block to the new file (false when that
// failed), and returns false to abandon the write (error "the content could not be made" unless
// a block could not be written; the target stays as it was).
struct ProducedContent {
    std::function<bool(const std::function<bool(std::string_view block)>& write)> produce;
};

// Writes `content` (or the content of `source`) to `path` as described above. Returns true when
// the new file is in place.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         const AtomicWriteOptions& options = {});
bool WriteFileAtomically(const std::string& path, const CopySource& source, std::string& error,
                         const AtomicWriteOptions& options = {});
bool WriteFileAtomically(const std::string& path, const ProducedContent& content,
                         std::string& error, const AtomicWriteOptions& options = {});

// True when a write to `path` would fail on a link that another user put in a shared folder
// (see above), so that callers can say so in the user's language.
bool PassesForeignLink(const std::string& path, LinkRule links = LinkRule::Follow);

} // namespace natalium
