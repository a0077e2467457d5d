// Sets the compile time stamps of a compiled help file to zero, so that the same sources give
// the same file on every build: the one in the file header and those of the "#SYSTEM" file
// (record 10, and the one inside record 4). All are stored uncompressed. Usage: natalium_chm_stamp
// FILE.chm
#include <chm_lib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint64_t ReadU64(const std::vector<unsigned char>& data, std::size_t at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(data[at + i]) << (8 * i);
    return value;
}

unsigned ReadU16(const std::vector<unsigned char>& data, std::size_t at)
{
    return static_cast<unsigned>(data[at] | (data[at + 1] << 8));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.chm\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    chmUnitInfo system{};
    chmFile* chm = chm_open(path);
    if (chm == nullptr) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], path);
        return 1;
    }
    const bool found = chm_resolve_object(chm, "/#SYSTEM", &system) == CHM_RESOLVE_SUCCESS;
    chm_close(chm);

    std::vector<unsigned char> data;
    {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // ITSF header, version 3: time stamp at 0x10, offset of content section 0 at 0x58.
    if (data.size() < 0x60 || data[0] != 'I' || data[1] != 'T' || data[2] != 'S' ||
        data[3] != 'F') {
        std::fprintf(stderr, "%s: %s is not a compiled help file\n", argv[0], path);
        return 1;
    }
    for (std::size_t i = 0x10; i < 0x14; ++i)
        data[i] = 0;
    if (found && system.space == CHM_UNCOMPRESSED) {
        const std::uint64_t begin = ReadU64(data, 0x58) + system.start;
        const std::uint64_t end = begin + system.length;
        // Version (4 bytes), then records of code (2), length (2) and data.
        for (std::uint64_t at = begin + 4; end <= data.size() && at + 4 <= end;) {
            const unsigned code = ReadU16(data, at);
            const unsigned length = ReadU16(data, at + 2);
            // Code 4: LCID, DBCS, full-text search, KLinks, ALinks (4 bytes each), time stamp (8).
            if (code == 4 && length >= 28 && at + 4 + 28 <= end)
                for (std::size_t i = 0; i < 8; ++i)
                    data[at + 4 + 20 + i] = 0;
            // Code 10: the compile time.
            if (code == 10 && at + 4 + length <= end)
                for (std::size_t i = 0; i < length; ++i)
                    data[at + 4 + i] = 0;
            at += 4 + length;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return out ? 0 : 1;
}
