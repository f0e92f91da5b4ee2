/*
 * Hashes the bytes with MD5 through OpenSSL's EVP calls and spells the digest in hex; if the
 * context or any step fails, the result is an empty string.
 */
#include "platform/foundation/Md5.h"

#include <openssl/evp.h>

#include <memory>

namespace tavix::platform {

std::string Md5::hexUpper(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    // The high half of each byte goes first: 0x3F gives index 3, then 15, so "3F".
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace tavix::platform
