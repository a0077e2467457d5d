#pragma once
// Where the program keeps its settings: an INI file, one section per settings group ("Options",
// "Defaults"), every value a string, section and value names compared without regard to case.
// The file is read once and kept in memory: every later read is answered from there for as long
// as the file on disk is the one that was read (same inode, size and modification time; a stat,
// no open), so a start that asks for forty values opens the file once. A file changed by someone
// else meanwhile (a hand edit, another run) is read again. Each write rewrites the file atomically
// and keeps what it wrote in memory; a group of writes (the settings dialog's OK) is one
// ConfigChanges, written in one replace of the file. Copies of a store share what it read. Odd
// lines of a hand-edited file are kept through a rewrite.
#include "platform/IniFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// Values to be written together: ConfigStore::Write puts all of them in the file at once, so
// the file never holds some of them without the others.
class ConfigChanges {
public:
    void WriteString(std::string_view section, std::string_view name, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view name, int value);
    void WriteBool(std::string_view section, std::string_view name, bool value);

    bool Empty() const { return changes_.empty(); }

private:
    friend class ConfigStore;
    struct Change {
        std::string section;
        std::string name;
        std::string value;
    };
    std::vector<Change> changes_; // in the order given
};

// The values as the settings file held them when the snapshot was taken.
class ConfigSnapshot {
public:
    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view fallback) const;
    int ReadInteger(std::string_view section, std::string_view name, int fallback) const;
    bool ReadBool(std::string_view section, std::string_view name, bool fallback) const;

private:
    friend class ConfigStore;
    IniFile document_;
};

class ConfigStore {
public:
    // $XDG_CONFIG_HOME/Natalium/Natalium.conf (XDG_CONFIG_HOME defaulting to ~/.config).
    static std::string DefaultPath();

    explicit ConfigStore(std::string filePath = DefaultPath());

    const std::string& FilePath() const { return path_; }

    // Creates the file (and its folder) when missing, as opening the key does; failures pass
    // silently, reads then return their defaults.
    void Touch() const;

    // Every value as the file holds them now (after Touch), from memory unless the file changed
    // on disk. A file that cannot be read (a FIFO or a folder in its place, no permission) or is
    // larger than kIniFileSizeLimit gives an empty snapshot, so every read returns its default.
    ConfigSnapshot Snapshot() const;

    // Single reads, each from a current snapshot.
    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view fallback) const;
    int ReadInteger(std::string_view section, std::string_view name, int fallback) const;
    bool ReadBool(std::string_view section, std::string_view name, bool fallback) const;

    // Writes every value of `changes` (a later value of the same name wins) in one atomic
    // replace of the file: afterwards the file holds all of them, or, when the write fails, none
    // of them. A file that already holds every value is left as it is. On failure returns false
    // and sets `error` to "Failed to create key " + the file path and the first value's section
    // in brackets + ": " + the system's reason.
    bool Write(const ConfigChanges& changes, std::string& error) const;

    // A single value, written as a ConfigChanges of its own.
    bool WriteString(std::string_view section, std::string_view name, std::string_view value,
                     std::string& error) const;
    bool WriteInteger(std::string_view section, std::string_view name, int value,
                      std::string& error) const;
    bool WriteBool(std::string_view section, std::string_view name, bool value,
                   std::string& error) const;

private:
    struct Kept; // the file as last read or written, shared by the copies of a store

    // The document as the file holds it now; false with `reason` when the file exists and
    // cannot be read. Reads the file only when it is not the one kept.
    bool Current(IniFile& document, std::string& reason) const;

    std::string path_;
    std::shared_ptr<Kept> kept_;
};

} // namespace natalium
