#include "platform/ConfigStore.h"

#include "platform/AtomicWrite.h"
#include "platform/FileStamp.h"
#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

// Optional sign and decimal digits, nothing else; anything that is not a whole number in range
// gives nothing, so the caller's default applies.
std::optional<int> StrictInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (text.front() == '-' && text.size() == 1))
        return std::nullopt;
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string ConfigStore::DefaultPath()
{
    // The base directory specification asks to ignore a relative XDG_CONFIG_HOME.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string base = (configHome != nullptr && configHome[0] == '/') ? std::string(configHome)
                                                                       : HomeFolder() + "/.config";
    if (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/Natalium/Natalium.conf";
}

struct ConfigStore::Kept {
    std::mutex mutex; // the update check reads the server address on its own thread
    bool valid = false;
    FileStamp stamp; // of the file the document was read from or written to
    bool readable = true;
    std::string reason; // why not, when not readable
    IniFile document;
};

ConfigStore::ConfigStore(std::string filePath)
    : path_(std::move(filePath)), kept_(std::make_shared<Kept>())
{
}

bool ConfigStore::Current(IniFile& document, std::string& reason) const
{
    const std::lock_guard<std::mutex> lock(kept_->mutex);
    // The stamp is taken before the read: a change made while reading shows at the next access.
    const FileStamp now = StampOf(path_);
    if (!kept_->valid || !(kept_->stamp == now)) {
        kept_->reason.clear();
        kept_->readable = IniFile::LoadChecked(path_, kept_->document, kept_->reason);
        if (!kept_->readable)
            kept_->document = IniFile();
        kept_->stamp = now;
        // A file that cannot be read is tried again next time: the reason may have passed.
        kept_->valid = kept_->readable && now.exists;
    }
    document = kept_->document;
    reason = kept_->reason;
    return kept_->readable;
}

void ConfigStore::Touch() const
{
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0)
        return;
    // The settings are the user's own business: only the user may look into the file and any
    // folder made for it. An existing file, of whatever kind, is never replaced.
    AtomicWriteOptions options;
    options.failIfExists = true;
    std::string ignored;
    WriteFileAtomically(path_, "", ignored, options);
}

ConfigSnapshot ConfigStore::Snapshot() const
{
    Touch();
    ConfigSnapshot snapshot;
    std::string ignored;
    Current(snapshot.document_, ignored);
    return snapshot;
}

std::string ConfigStore::ReadString(std::string_view section, std::string_view name,
                                    std::string_view fallback) const
{
    return Snapshot().ReadString(section, name, fallback);
}

int ConfigStore::ReadInteger(std::string_view section, std::string_view name, int fallback) const
{
    return Snapshot().ReadInteger(section, name, fallback);
}

bool ConfigStore::ReadBool(std::string_view section, std::string_view name, bool fallback) const
{
    return Snapshot().ReadBool(section, name, fallback);
}

std::string ConfigSnapshot::ReadString(std::string_view section, std::string_view name,
                                       std::string_view fallback) const
{
    const auto value = document_.Find(section, name);
    return value ? *value : std::string(fallback);
}

int ConfigSnapshot::ReadInteger(std::string_view section, std::string_view name, int fallback) const
{
    const auto value = document_.Find(section, name);
    if (!value)
        return fallback;
    return StrictInteger(*value).value_or(fallback);
}

bool ConfigSnapshot::ReadBool(std::string_view section, std::string_view name, bool fallback) const
{
    return ReadInteger(section, name, fallback ? 1 : 0) != 0;
}

void ConfigChanges::WriteString(std::string_view section, std::string_view name,
                                std::string_view value)
{
    changes_.push_back({std::string(section), std::string(name), std::string(value)});
}

void ConfigChanges::WriteInteger(std::string_view section, std::string_view name, int value)
{
    WriteString(section, name, std::to_string(value));
}

void ConfigChanges::WriteBool(std::string_view section, std::string_view name, bool value)
{
    WriteString(section, name, value ? "1" : "0");
}

bool ConfigStore::Write(const ConfigChanges& changes, std::string& error) const
{
    if (changes.Empty())
        return true;
    Touch();
    auto failed = [&](const std::string& reason) {
        error = "Failed to create key " + path_ + " [" + changes.changes_.front().section +
                "]: " + reason;
        return false;
    };
    // A file that exists but cannot be read is left alone: saving over it would keep only these
    // values and lose every other setting.
    IniFile document;
    std::string reason;
    if (!Current(document, reason))
        return failed(reason);
    // Windows write their geometry at every close; most of the time nothing moved, and then
    // the file is left as it is rather than rewritten and flushed for nothing.
    bool changed = false;
    for (const ConfigChanges::Change& change : changes.changes_) {
        if (document.Find(change.section, change.name) == change.value)
            continue;
        document.WriteString(change.section, change.name, change.value);
        changed = true;
    }
    if (!changed)
        return true;
    if (!document.Save(path_, reason)) {
        const std::lock_guard<std::mutex> lock(kept_->mutex);
        kept_->valid = false; // whatever is on disk now is read again
        return failed(reason);
    }
    const std::lock_guard<std::mutex> lock(kept_->mutex);
    kept_->document = std::move(document);
    kept_->stamp = StampOf(path_);
    kept_->readable = true;
    kept_->reason.clear();
    kept_->valid = kept_->stamp.exists;
    return true;
}

bool ConfigStore::WriteString(std::string_view section, std::string_view name,
                              std::string_view value, std::string& error) const
{
    ConfigChanges changes;
    changes.WriteString(section, name, value);
    return Write(changes, error);
}

bool ConfigStore::WriteInteger(std::string_view section, std::string_view name, int value,
                               std::string& error) const
{
    return WriteString(section, name, std::to_string(value), error);
}

bool ConfigStore::WriteBool(std::string_view section, std::string_view name, bool value,
                            std::string& error) const
{
    return WriteString(section, name, value ? "1" : "0", error);
}

} // namespace natalium
