/*
 * Wraps nettle's DES-CBC, digests and Base64, and adds hexadecimal text, with strings serving as
 * byte buffers. Each call builds its own context on the stack, so no state is shared between
 * calls. Input is checked before it reaches nettle wherever the library would read a fixed size or
 * accept more than is wanted here.
 */
#include "platform/Crypto.h"

#include <cstdint>
#include <vector>

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>

namespace platform {
namespace {

const std::uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
std::uint8_t* bytesOf(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

/// Expands the key; false for a key of the wrong size or a weak key.
bool setKey(des_ctx& ctx, const std::string& key, const std::string& iv) {
    // The sizes come first because des_set_key takes no length and reads 8 bytes whatever the
    // string holds.
    if (key.size() != DES_KEY_SIZE || iv.size() != DES_BLOCK_SIZE) return false;
    return des_set_key(&ctx, bytesOf(key)) == 1;
}

// "=" is left out on purpose: base64Decode counts the fill at the end itself, so one anywhere else
// is rejected.
bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Returns -1 for a character that is no digit, as 0 is a valid value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> Crypto::desCbcEncrypt(const std::string& plain, const std::string& key,
                                                 const std::string& iv) {
    des_ctx ctx;
    if (!setKey(ctx, key, iv)) return std::nullopt;
    // 5 bytes get 3 bytes of value 3; 8 bytes get a whole extra block of value 8, so decryption
    // can always tell how much to remove.
    const std::size_t fill = DES_BLOCK - plain.size() % DES_BLOCK;
    std::string padded = plain;
    padded.append(fill, static_cast<char>(fill));
    std::string out(padded.size(), '\0');
    std::string chain = iv;  // cbc_encrypt updates the IV in place
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, bytesOf(chain),
                padded.size(), bytesOf(out), bytesOf(padded));
    return out;
}

std::optional<std::string> Crypto::desCbcDecrypt(const std::string& cipher, const std::string& key,
                                                 const std::string& iv) {
    des_ctx ctx;
    if (!setKey(ctx, key, iv)) return std::nullopt;
    if (cipher.empty() || cipher.size() % DES_BLOCK != 0) return std::nullopt;
    std::string out(cipher.size(), '\0');
    std::string chain = iv;
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, bytesOf(chain),
                cipher.size(), bytesOf(out), bytesOf(cipher));
    // The last byte tells the length of the fill. It exists because empty input was refused above.
    const std::size_t fill = static_cast<std::uint8_t>(out.back());
    // This range must be checked before the loop: the output has at least 8 bytes, so a fill of up
    // to 8 cannot make the subtraction wrap below zero.
    if (fill < 1 || fill > DES_BLOCK) return std::nullopt;
    for (std::size_t i = out.size() - fill; i < out.size(); ++i) {
        if (static_cast<std::uint8_t>(out[i]) != fill) return std::nullopt;
    }
    out.resize(out.size() - fill);
    return out;
}

std::string Crypto::base64Encode(const std::string& bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytesOf(bytes));
    return out;
}

std::optional<std::string> Crypto::base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t fill = 0;
    // "QQ==" has a fill of 2 and "QUI=" a fill of 1.
    if (!text.empty() && text.back() == '=') fill = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - fill; ++i) {
        // nettle's decoder skips white space, so without this check line breaks would pass.
        if (!isBase64Char(text[i])) return std::nullopt;
    }
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // Sized for the largest possible result: "QQ==" gets room for 3 bytes but decodes to 1, and
    // the resize below cuts the rest.
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, bytesOf(out), text.size(), text.data())) return std::nullopt;
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(length);
    return out;
}

// The digest is raw bytes, not text; toHex makes it printable.
std::string Crypto::md5(const std::string& bytes) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), bytesOf(bytes));
    std::string digest(MD5_DIGEST_SIZE, '\0');
    md5_digest(&ctx, digest.size(), bytesOf(digest));
    return digest;
}

std::string Crypto::sha256(const std::string& bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), bytesOf(bytes));
    std::string digest(SHA256_DIGEST_SIZE, '\0');
    sha256_digest(&ctx, digest.size(), bytesOf(digest));
    return digest;
}

std::string Crypto::toHex(const std::string& bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // A plain char may be signed, and a byte such as 0xab would then give a negative index.
        const auto b = static_cast<std::uint8_t>(c);
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
    return out;
}

std::optional<std::string> Crypto::fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        // One bad digit rejects the whole text, so no partial result gets out.
        if (hi < 0 || lo < 0) return std::nullopt;
        // "7f" gives 7 * 16 + 15 = 127.
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

} // namespace platform
