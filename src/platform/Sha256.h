#pragma once
// SHA-256 of a stream of blocks, through OpenSSL.
#include <memory>
#include <string>
#include <string_view>

namespace natalium {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view block);
    // The digest of everything added, as 64 lower-case hexadecimal digits. Ends the stream.
    std::string HexDigest();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace natalium
