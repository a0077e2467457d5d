#pragma once
// Where the program keeps its settings: an INI file, one section per settings group ("Options",
// "Defaults"), every value a string, section and value names compared without regard to case.
// Each access reads the file afresh and each write rewrites it atomically, so no state is held
// between accesses. Odd lines of a hand-edited file are kept through a rewrite.
#include <string>
#include <string_view>

namespace natalium {

class ConfigStore {
public:
    // $XDG_CONFIG_HOME/Natalium/Natalium.conf (XDG_CONFIG_HOME defaulting to ~/.config).
    static std::string DefaultPath();

    explicit ConfigStore(std::string filePath = DefaultPath());

    const std::string& FilePath() const { return path_; }

    // Creates the file (and its folder) when missing, as opening the key does; failures pass
    // silently, reads then return their defaults.
    void Touch() const;

    // The stored text, or `fallback` when the value is missing.
    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view fallback) const;
    // The stored text as a decimal integer; `fallback` when missing or not a valid integer.
    int ReadInteger(std::string_view section, std::string_view name, int fallback) const;
    // An integer read with default 1 or 0; any non-zero integer is true.
    bool ReadBool(std::string_view section, std::string_view name, bool fallback) const;

    // Each write is saved at once. On failure returns false and sets `error` to
    // "Failed to create key " + the file path and section, followed by the system's reason;
    // callers stop their group of writes there, the earlier values staying written.
    bool WriteString(std::string_view section, std::string_view name, std::string_view value,
                     std::string& error) const;
    bool WriteInteger(std::string_view section, std::string_view name, int value,
                      std::string& error) const;
    bool WriteBool(std::string_view section, std::string_view name, bool value,
                   std::string& error) const;

private:
    std::string path_;
};

} // namespace natalium
