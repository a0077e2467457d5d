#pragma once
// Read access to a compiled HTML help file (.chm) through chmlib: its files, its default page
// and title, its context-number map and its table of contents.
//
// Paths inside the file start with "/" ("/main.htm"); chmlib looks them up without regard to
// case. The context-number map is the pair "#IVB" (a byte count, then pairs of a context number
// and an offset into "#STRINGS") and "#STRINGS" (the topic paths, NUL-terminated).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct chmFile;

namespace natalium {

// One line of the table of contents: its caption, the page it opens (a path inside the file,
// "/"-rooted; empty for a heading without a page) and its nesting level (0 = top).
struct ChmTocEntry {
    std::string name;
    std::string local;
    int depth = 0;
};

class ChmFile {
public:
    ChmFile() = default;
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;
    ChmFile(ChmFile&& other) noexcept;
    ChmFile& operator=(ChmFile&& other) noexcept;

    // Opens the file; on failure returns false, sets `error` and leaves this object closed.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Paths of the ordinary files (pages, style sheets, pictures), without the internal ones
    // whose names start with "#", "$" or "::".
    std::vector<std::string> ListFiles() const;
    bool Exists(std::string_view path) const;
    // The content of a file, or nothing when it is missing or cannot be read in full.
    std::optional<std::string> Read(std::string_view path) const;

    // From "#SYSTEM": the page shown when no topic is asked for, the title and the name of the
    // table of contents; each "/"-rooted (except the title) or empty when not recorded.
    const std::string& DefaultPage() const { return defaultPage_; }
    const std::string& Title() const { return title_; }
    const std::string& ContentsFile() const { return contentsFile_; }

    // Every context number with the page it opens, as a path that exists in the file.
    const std::map<std::uint32_t, std::string>& ContextMap() const { return contexts_; }
    // The page of a context number, or nothing when the file has no such number.
    std::optional<std::string> PageForContext(std::uint32_t context) const;

    // The table of contents read from the contents file, in order.
    std::vector<ChmTocEntry> TableOfContents() const;

    // Parses the sitemap HTML of a table of contents (nested <UL>, <LI>, <OBJECT
    // type="text/sitemap"> with <param name="Name"> and <param name="Local">). Pages are made
    // "/"-rooted.
    static std::vector<ChmTocEntry> ParseSitemap(std::string_view html);

    // Normalises a path as used inside the file: backslashes become "/", a leading "/" is added,
    // "." and ".." steps are resolved.
    static std::string NormalisePath(std::string_view path);

private:
    void ReadSystem();
    void ReadContextMap();
    std::string ExistingPath(std::string_view stored) const;

    ::chmFile* handle_ = nullptr;
    std::string path_;
    std::string defaultPage_;
    std::string title_;
    std::string contentsFile_;
    std::map<std::uint32_t, std::string> contexts_;
};

} // namespace natalium
