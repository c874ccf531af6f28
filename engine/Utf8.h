// UTF-8 encoding and strict decoding of code points, shared by labels, scripts and the JNI channel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends one code point as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
inline void appendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the code point at s[i] and moves i past it. A malformed sequence gives one U+FFFD and
// moves past its longest well-formed start only (at least one byte), so the byte that broke it is
// read again as the start of the next one. Overlong forms, surrogates and values past U+10FFFF are
// malformed. `ok` tells whether the sequence was well formed.
inline char32_t nextCodePoint(std::string_view s, size_t& i, bool* ok = nullptr) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (ok) *ok = false;
    if (lead < 0x80) {
        ++i;
        if (ok) *ok = true;
        return lead;
    }
    int need;
    char32_t cp;
    // The second byte's range rules out overlongs (E0, F0), surrogates (ED) and > U+10FFFF (F4).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++i;
        return kReplacementCharacter;
    }
    ++i;
    for (int k = 0; k < need; ++k, low = 0x80, high = 0xBF) {
        if (i >= s.size() || byte(i) < low || byte(i) > high) return kReplacementCharacter;
        cp = (cp << 6) | (byte(i) & 0x3F);
        ++i;
    }
    if (ok) *ok = true;
    return cp;
}

// Decodes UTF-8 into code points; each malformed sequence becomes one U+FFFD.
inline std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

// True when the whole text is well-formed UTF-8.
inline bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        bool ok = false;
        nextCodePoint(s, i, &ok);
        if (!ok) return false;
    }
    return true;
}

// The text with each malformed sequence replaced by U+FFFD (a well-formed text comes back as is).
inline std::string toValidUtf8(std::string_view s) {
    if (isValidUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) appendUtf8(out, nextCodePoint(s, i));
    return out;
}

// The longest start of s that holds at most maxBytes bytes and maxChars code points and ends on
// a character boundary (never inside a multi-byte sequence; malformed bytes count as one each).
inline std::string_view utf8Prefix(std::string_view s, size_t maxBytes, size_t maxChars = SIZE_MAX) {
    size_t i = 0, chars = 0;
    while (i < s.size() && chars < maxChars) {
        size_t next = i;
        nextCodePoint(s, next);
        if (next > maxBytes) break;
        i = next;
        ++chars;
    }
    return s.substr(0, i);
}

}  // namespace eng
