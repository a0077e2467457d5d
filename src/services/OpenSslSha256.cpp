/*
 * Computes a SHA-256 digest a block at a time through OpenSSL's EVP interface. `Sha256Begin`
 * creates the context and hands it out as an opaque pointer, `Sha256Add` feeds it blocks in order,
 * and `Sha256Finish` returns the lowercase hex digest and frees the context. Each begun state must
 * be finished exactly once. An empty string means failure.
 */
#include "services/Services.h"

#include <openssl/evp.h>

namespace natalium::services {

void* Sha256Begin()
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // On failure the result is null, which `Sha256Add` ignores and `Sha256Finish` reports as an
    // empty digest.
    if (context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        context = nullptr;
    }
    return context;
}

void Sha256Add(void* state, std::string_view block)
{
    auto* context = static_cast<EVP_MD_CTX*>(state);
    // A failed update spoils the digest: the state is reset so that the finish reports it.
    if (context != nullptr && EVP_DigestUpdate(context, block.data(), block.size()) != 1)
        EVP_MD_CTX_reset(context);
}

std::string Sha256Finish(void* state)
{
    auto* context = static_cast<EVP_MD_CTX*>(state);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A context reset by a failed `Sha256Add` has no digest set, so finishing it fails and gives
    // an empty string.
    const bool ok = context != nullptr && EVP_DigestFinal_ex(context, digest, &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    // Each byte becomes two hex digits, high nibble first: 0xA7 gives "a7", so 32 bytes give 64
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

} // namespace natalium::services
