#include "core/model/PersonUids.h"

#include "core/model/DataFileFormat.h"
#include "core/model/EntryList.h"
#include "platform/AtomicWrite.h"
#include "platform/BoundedFile.h"
#include "platform/Utf8Text.h"

#include <cerrno>
#include <optional>

namespace natalium {
namespace {

// A list of some hundred thousand people stays far below this.
constexpr std::uint64_t kUidFileSizeLimit = 64 * kMebibyte;

bool FitsInLine(std::string_view text)
{
    if (text.empty() || !IsValidUtf8(text))
        return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace

const std::string* PersonUids::NameOf(const std::string& uid) const
{
    const auto found = byUid_.find(uid);
    return found == byUid_.end() ? nullptr : &found->second;
}

bool PersonUids::Bind(const std::string& uid, const std::string& savedName)
{
    if (!FitsInLine(uid) || !FitsInLine(savedName))
        return false;
    byUid_[uid] = savedName;
    return true;
}

void PersonUids::KeepOnly(const std::set<std::string>& savedNames)
{
    std::erase_if(byUid_, [&savedNames](const auto& binding) {
        return savedNames.count(binding.second) == 0;
    });
}

std::string PersonUids::Text() const
{
    std::string text;
    for (const auto& [uid, name] : byUid_)
        text += uid + '\t' + name + '\n';
    return text;
}

PersonUids PersonUids::FromText(std::string_view text)
{
    PersonUids uids;
    ForEachLine(text, [&uids](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return;
        uids.Bind(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    });
    return uids;
}

std::string UidFilePath(const std::string& dataFolder)
{
    return dataFolder + kUidFileName;
}

std::string SavedNameOf(std::string_view date, std::string_view name)
{
    const std::optional<DataLine> line = ParseDataLine(FormatDataLine(date, name));
    return line ? line->name : std::string();
}

std::set<std::string> SavedNames(const EntryList& entries)
{
    std::set<std::string> names;
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row)
        names.insert(SavedNameOf(entries.Cell(kDateColumn, row), entries.Cell(kNameColumn, row)));
    return names;
}

PersonUids ReadPersonUids(const std::string& dataFolder)
{
    BoundedFile file(UidFilePath(dataFolder), kUidFileSizeLimit);
    std::string text;
    if (file.GetStatus() != BoundedFile::Status::Opened || !file.ReadAll(text))
        return {};
    return PersonUids::FromText(text);
}

bool WritePersonUids(const std::string& dataFolder, const PersonUids& uids, std::string& error)
{
    const std::string path = UidFilePath(dataFolder);
    const std::string text = uids.Text();
    BoundedFile file(path, kUidFileSizeLimit);
    if (file.GetStatus() == BoundedFile::Status::OpenFailed && file.Error() == ENOENT &&
        text.empty())
        return true;
    std::string present;
    if (file.GetStatus() == BoundedFile::Status::Opened && file.ReadAll(present) && present == text)
        return true;
    if (WriteFileAtomically(path, text, error))
        return true;
    error = path + ": " + error;
    return false;
}

} // namespace natalium
