#include "Text.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace dispatch {

namespace {

// Case mapping comes from the C library's own UTF-8 locale, which every glibc carries.
locale_t unicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char32_t upperCodePoint(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (const locale_t locale = unicodeLocale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
    // Without the locale: Latin-1 letters still map.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at `i`; returns its length, or 0 when it is malformed.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& c) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                    : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    return length;
}

char32_t lowerCodePoint(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (const locale_t locale = unicodeLocale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

// The letter a lower-case accented Latin letter is sorted as.
char32_t baseLetter(char32_t c) {
    switch (c) {
        case U'à': case U'á': case U'â': case U'ã': case U'ä': case U'å': return U'a';
        case U'ç': return U'c';
        case U'è': case U'é': case U'ê': case U'ë': return U'e';
        case U'ì': case U'í': case U'î': case U'ï': return U'i';
        case U'ò': case U'ó': case U'ô': case U'õ': case U'ö': return U'o';
        case U'ù': case U'ú': case U'û': case U'ü': return U'u';
        case U'ý': case U'ÿ': return U'y';
        default: return c;
    }
}

// Appends the letters a text is sorted by: lower case, accents removed, "ñ" as an "n" that
// follows every other "n"; written in UTF-8, whose bytes compare as their code points do.
void appendSortLetters(std::string& key, std::string_view utf8) {
    constexpr char32_t kAfterEveryLetter = 0x10FFFF;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t length = decodeUtf8(utf8, i, c);
        if (length == 0) {
            appendUtf8(key, static_cast<unsigned char>(utf8[i++]));
            continue;
        }
        i += length;
        const char32_t lower = lowerCodePoint(c);
        if (lower == U'ñ') {
            key += 'n';
            appendUtf8(key, kAfterEveryLetter);
        } else {
            appendUtf8(key, baseLetter(lower));
        }
    }
}

int sign(int comparison) { return comparison < 0 ? -1 : comparison > 0 ? 1 : 0; }

}  // namespace

AlphabeticalKey::AlphabeticalKey(std::string_view utf8) {
    key_.reserve(2 * utf8.size() + 4);
    appendSortLetters(key_, utf8);
    letters_ = key_.size();
    key_ += utf8;
}

int AlphabeticalKey::compare(const AlphabeticalKey& other) const {
    const std::string_view mine(key_), theirs(other.key_);
    const int byLetters = mine.substr(0, letters_).compare(theirs.substr(0, other.letters_));
    if (byLetters != 0) return sign(byLetters);
    return sign(mine.substr(letters_).compare(theirs.substr(other.letters_)));
}

int compareAlphabetically(std::string_view a, std::string_view b) {
    return AlphabeticalKey(a).compare(AlphabeticalKey(b));
}

std::string upperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t length = decodeUtf8(utf8, i, c);
        if (length == 0) {  // not UTF-8: keep the byte as it is
            out += utf8[i++];
            continue;
        }
        appendUtf8(out, upperCodePoint(c));
        i += length;
    }
    return out;
}

std::string trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace dispatch
