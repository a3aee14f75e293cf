/*
 * Checks the crypto helpers against known answers, round trips and input they must refuse. DES in
 * CBC mode, Base64, MD5, SHA-256 and hex are covered. Operations that can fail return an optional,
 * so a refusal shows up as an empty result.
 */
#include <gtest/gtest.h>

#include "platform/Crypto.h"

using platform::Crypto;

namespace {

// Dereferences the result unchecked, so pass it well-formed hex only.
std::string hex(const std::string& text) { return *Crypto::fromHex(text); }

TEST(Crypto, DesCbcMatchesTheStandardTestVector) {
    // FIPS 81 CBC example: key 0123456789abcdef, IV 1234567890abcdef, "Now is the time for all ".
    const std::string key = hex("0123456789abcdef");
    const std::string iv = hex("1234567890abcdef");
    const std::optional<std::string> cipher = Crypto::desCbcEncrypt("Now is the time for all ", key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);  // 24 bytes of text and a whole block of PKCS#7 fill
    // The published vector covers the 24 bytes of text, so the fill block is cut off before
    // comparing.
    EXPECT_EQ(Crypto::toHex(cipher->substr(0, 24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    EXPECT_EQ(Crypto::desCbcDecrypt(*cipher, key, iv), "Now is the time for all ");
}

TEST(Crypto, DesRoundTripsEveryFillLength) {
    const std::string key = "Cw8#tMb2";
    const std::string iv = hex("5c2e91a7f03b6d48");
    // Lengths 0 to 17 cross two block borders and meet each fill size from 1 to 8. A full block
    // gains another: 8 bytes become 16, and 17 become 24.
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string plain(length, static_cast<char>('a' + length));
        const std::optional<std::string> cipher = Crypto::desCbcEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (length / 8 + 1) * 8) << length;
        EXPECT_EQ(Crypto::desCbcDecrypt(*cipher, key, iv), plain) << length;
    }
}

TEST(Crypto, DesRefusesBadKeysLengthsAndFill) {
    const std::string iv(8, '\0');
    EXPECT_FALSE(Crypto::desCbcEncrypt("x", "short", iv));
    EXPECT_FALSE(Crypto::desCbcEncrypt("x", "Cw8#tMb2", "short"));
    EXPECT_FALSE(Crypto::desCbcEncrypt("x", hex("0101010101010101"), iv)) << "a weak key";
    const std::string cipher = *Crypto::desCbcEncrypt("profile", "Cw8#tMb2", iv);
    EXPECT_FALSE(Crypto::desCbcDecrypt(cipher.substr(0, 7), "Cw8#tMb2", iv));
    EXPECT_FALSE(Crypto::desCbcDecrypt("", "Cw8#tMb2", iv));
    // A block whose plain text ends in 0x00 has no valid fill.
    const std::string zeros = *Crypto::desCbcEncrypt(std::string(8, '\0'), "Cw8#tMb2", iv);
    // Keeping the first block drops the real fill, so decryption sees a last byte of 0, while
    // PKCS#7 fill bytes here run from 1 to 8.
    EXPECT_FALSE(Crypto::desCbcDecrypt(zeros.substr(0, 8), "Cw8#tMb2", iv));
}

TEST(Crypto, Base64IsTheStandardAlphabetWithFill) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::base64Encode(plain), encoded);
        EXPECT_EQ(Crypto::base64Decode(encoded), plain);
    }
    // Covers missing or misplaced fill, a line break, a foreign character, fill with no data and
    // the URL-safe alphabet.
    for (const char* bad : {"Zm9", "Zm9v\n", "Zm=v", "Zm9v!A==", "====", "Zg=", "-_8="}) {
        EXPECT_FALSE(Crypto::base64Decode(bad)) << bad;
    }
}

TEST(Crypto, DigestsAndHex) {
    EXPECT_EQ(Crypto::toHex(Crypto::md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::toHex(Crypto::md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Crypto::toHex(Crypto::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::toHex("\x0f\xa0", true), "0FA0");
    EXPECT_EQ(Crypto::fromHex("0fA0"), std::string("\x0f\xa0"));
    // Three digits do not make whole bytes.
    EXPECT_FALSE(Crypto::fromHex("abc"));
    EXPECT_FALSE(Crypto::fromHex("zz"));
}

} // namespace
