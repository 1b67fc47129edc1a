#include "Text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// The weight a character sorts by: twice its lower-case letter without its accent, so that "ñ",
// one more than "n", follows every "n" and comes before "o".
uint32_t sortWeight(char32_t c) {
    const char32_t lower = lowerCodePoint(c);
    return lower == U'ñ' ? 2 * U'n' + 1 : 2 * baseLetter(lower);
}

// The character at `i`, and `i` moved past it; a byte that is not UTF-8 stands for itself.
char32_t nextCharacter(std::string_view text, size_t& i) {
    char32_t c = 0;
    const size_t length = decodeUtf8(text, i, c);
    if (length == 0) return static_cast<unsigned char>(text[i++]);
    i += length;
    return c;
}

// The same of UTF-16: a surrogate pair is one character, a lone surrogate stands for itself.
char32_t nextCharacter(std::u16string_view text, size_t& i) {
    const char32_t unit = text[i++];
    if (unit >= 0xD800 && unit < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
    return unit;
}

// The length of the start two texts share, compared eight bytes at a time.
template <class Text>
size_t sharedStart(Text a, Text b) {
    const size_t length = std::min(a.size(), b.size());
    constexpr size_t kPerWord = 8 / sizeof(typename Text::value_type);
    size_t i = 0;
    while (i + kPerWord <= length && std::memcmp(a.data() + i, b.data() + i, 8) == 0) i += kPerWord;
    while (i < length && a[i] == b[i]) ++i;
    return i;
}

// The alphabetical order of texts of either encoding, read character by character as they are
// compared: no copy of either is made.
template <class Text>
int compareInAlphabeticalOrder(Text a, Text b) {
    // The start both texts share sorts alike: the comparison begins after its last ASCII
    // character, where both begin a character, and two equal texts are not read again.
    using Unit = std::make_unsigned_t<typename Text::value_type>;
    size_t i = sharedStart(a, b);
    if (i == a.size() && i == b.size()) return 0;
    while (i > 0 && static_cast<Unit>(a[i - 1]) >= 0x80) --i;
    size_t j = i;
    while (i < a.size() && j < b.size()) {
        const uint32_t weightA = sortWeight(nextCharacter(a, i));
        const uint32_t weightB = sortWeight(nextCharacter(b, j));
        if (weightA != weightB) return weightA < weightB ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    const int byUnits = a.compare(b);
    return byUnits < 0 ? -1 : byUnits > 0 ? 1 : 0;
}

}  // namespace

void appendAlphabeticalKey(std::string& key, std::u16string_view text) {
    // Each character's letter, lower case and without its accent, in UTF-8, whose bytes compare
    // as the code points do; "ñ" as an "n" followed by the last code point, so that it comes
    // after every "n" (whatever follows it) and before "o". Most names are ASCII: a byte each.
    constexpr char32_t kAfterEveryLetter = 0x10FFFF;
    key.reserve(key.size() + 3 * text.size() + 1);
    for (size_t i = 0; i < text.size();) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            key += static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
            ++i;
            continue;
        }
        const char32_t lower = lowerCodePoint(nextCharacter(text, i));
        if (lower == U'ñ') {
            key += 'n';
            appendUtf8(key, kAfterEveryLetter);
        } else {
            appendUtf8(key, baseLetter(lower));
        }
    }
    // Texts of equal letters (equal but for accents or case) compare by their code units: a 0,
    // which no letter gives, then the units, high byte first.
    key += '\0';
    for (const char16_t unit : text) {
        key += static_cast<char>(unit >> 8);
        key += static_cast<char>(unit & 0xFF);
    }
}

int compareAlphabetically(std::string_view a, std::string_view b) { return compareInAlphabeticalOrder(a, b); }

int compareAlphabetically(std::u16string_view a, std::u16string_view b) { return compareInAlphabeticalOrder(a, b); }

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
