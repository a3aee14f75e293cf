#pragma once
#include <optional>
#include <string>

namespace platform {

/// The standard algorithms the profile store needs, over byte strings (std::string holds bytes):
/// DES in CBC mode with PKCS#7 fill, MD5, SHA-256, standard Base64 and hexadecimal text.
/// Every operation is pure; a failure is reported as none, never as an exception.
class Crypto {
public:
    static constexpr std::size_t DES_BLOCK = 8;  // bytes of a DES block, key and IV

    /// DES-CBC of `plain` with PKCS#7 fill (1 to 8 bytes, so the result is never empty).
    /// None when `key` or `iv` is not exactly 8 bytes or the key is one of DES's weak keys.
    static std::optional<std::string> desCbcEncrypt(const std::string& plain, const std::string& key,
                                                    const std::string& iv);
    /// The reverse. None when the key or IV is not 8 bytes, the key is weak, the length is not a
    /// positive multiple of 8, or the PKCS#7 fill is malformed (the usual sign of a wrong key).
    static std::optional<std::string> desCbcDecrypt(const std::string& cipher, const std::string& key,
                                                    const std::string& iv);

    /// Standard Base64 (RFC 4648 alphabet, "=" fill, no line breaks).
    static std::string base64Encode(const std::string& bytes);
    /// Strict: only the standard alphabet, length a multiple of 4, "=" only as the last one or
    /// two characters. None for anything else (line breaks included).
    static std::optional<std::string> base64Decode(const std::string& text);

    /// The 16-byte MD5 digest.
    static std::string md5(const std::string& bytes);
    /// The 32-byte SHA-256 digest.
    static std::string sha256(const std::string& bytes);

    /// Two hexadecimal digits per byte, zero-padded.
    static std::string toHex(const std::string& bytes, bool upperCase = false);
    /// None for an odd length or a character that is not a hexadecimal digit.
    static std::optional<std::string> fromHex(const std::string& hex);
};

} // namespace platform
