/*
 * Turns a typed display name into the form to show and a key for comparing names, or into a reason
 * for refusing it. The bytes are bounded and checked as UTF-8 before ICU sees them. Then the text
 * is normalised, stripped of invisible characters and normalised again, and the length, character
 * and script checks judge that cleaned text rather than the input. The key is derived last, from a
 * name that passed. A refusal is returned as a value, while a failure of ICU itself is thrown,
 * except in the script check, which refuses the name.
 */
#include "social/login_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace online {
namespace {

// Bounds the work done on what arrives, before anything is normalised.
constexpr std::size_t kMaxTypedBytes = 256;
// Counted in code points after cleaning, not in bytes. The refusal text in read_login_name spells
// the number out, so the two must change together.
constexpr int kMaxCharacters = 32;

struct SpoofCheckerDeleter {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// One checker for all threads: once configured, ICU's checks only read it.
const USpoofChecker& spoof_checker() {
    // A function-local static is initialised once even when threads race to it. If the lambda
    // throws, nothing is stored and the next call tries again.
    static const std::unique_ptr<USpoofChecker, SpoofCheckerDeleter> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerDeleter> made(uspoof_open(&status));
        // Replaces ICU's default set of checks with these two. ICU calls do nothing when handed a
        // failed status, so the single test below covers opening and configuring alike.
        uspoof_setChecks(made.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS, &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_MODERATELY_RESTRICTIVE);
        if (U_FAILURE(status)) throw std::runtime_error("ICU spoof checker unavailable");
        return made;
    }();
    return *checker;
}

const icu::Normalizer2& nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it is handed out by reference and must not be deleted.
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFKC data unavailable");
    return *normalizer;
}

icu::UnicodeString normalised(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = nfkc().normalize(text, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU normalisation failed");
    return out;
}

bool invisible(UChar32 c) {
    const auto type = static_cast<UCharCategory>(u_charType(c));
    // The property catches what the two categories miss, such as variation selectors, which count
    // as marks.
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Without invisible characters, with single spaces between words and none at the ends.
icu::UnicodeString visible_words(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    bool space_pending = false;
    // Steps by code point, so a character stored as a surrogate pair is read whole.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (invisible(c)) continue;  // a tab or line break too: nothing a name shows
        if (u_isUWhiteSpace(c)) {
            // A space is only noted here and written when a visible character follows. Leading
            // space is dropped because the output is still empty, and trailing space because
            // nothing follows: "  Ann   Lee " gives "Ann Lee".
            space_pending = !out.isEmpty();
        } else {
            if (space_pending) out.append(static_cast<UChar>(u' '));
            space_pending = false;
            out.append(c);
        }
    }
    return out;
}

bool shows_everywhere(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const auto type = static_cast<UCharCategory>(u_charType(text.char32At(i)));
        // Unassigned means unknown to the Unicode data of the ICU in use, so a character from a
        // newer Unicode release is refused until ICU is updated.
        if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE) {
            return false;
        }
    }
    return true;
}

// Look-alikes hide inside a word ("Аlice" with a Cyrillic A); a name of words in different
// scripts ("Vasya Вася") is fine, so each word is checked on its own.
bool words_mix_scripts(const icu::UnicodeString& text) {
    int32_t start = 0;
    while (start < text.length()) {
        // Looking for U+0020 alone is enough, because visible_words has already turned other white
        // space into it.
        int32_t end = text.indexOf(static_cast<UChar>(u' '), start);
        if (end < 0) end = text.length();
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString word(text, start, end - start);
        const int32_t found = uspoof_check2UnicodeString(&spoof_checker(), word, nullptr, &status);
        // A check that fails counts as a mix, so a name that could not be judged is refused.
        if (U_FAILURE(status) || found != 0) return true;
        start = end + 1;
    }
    return false;
}

icu::UnicodeString folded(icu::UnicodeString text) {
    // foldCase changes the string in place; the parameter is taken by value so that the caller's
    // text keeps its case.
    return text.foldCase(U_FOLD_CASE_DEFAULT);
}

// Replaces each character by the prototype of its look-alikes. The result serves for comparison
// only and is not fit to show.
icu::UnicodeString skeleton(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    uspoof_getSkeletonUnicodeString(&spoof_checker(), 0, text, out, &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU skeleton failed");
    return out;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

// Decodes each sequence by hand: C3 A9 gives 3 from the lead byte, then (3 << 6) | 0x29 = 0xE9.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2, code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, code = lead & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up.
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by sequence length, with entry 0 as filler. C0 80 decodes to 0, below the 0x80
        // that two bytes must reach, so it is refused as overlong.
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::variant<LoginName, LoginNameProblem> read_login_name(std::string_view typed) {
    if (typed.size() > kMaxTypedBytes) return LoginNameProblem{"display name too long"};
    // Needed before the conversion, because fromUTF8 replaces broken bytes with U+FFFD instead of
    // failing.
    if (!valid_utf8(typed)) return LoginNameProblem{"display name is not UTF-8"};
    // The second pass is needed because dropping an invisible character can bring together letters
    // that compose: "e", a zero-width space and a combining acute become a single "é" only then.
    const icu::UnicodeString text =
        normalised(visible_words(normalised(icu::UnicodeString::fromUTF8(
            icu::StringPiece(typed.data(), static_cast<int32_t>(typed.size()))))));
    const int32_t characters = text.countChar32();
    if (characters == 0) return LoginNameProblem{"empty display name"};
    if (characters > kMaxCharacters) {
        return LoginNameProblem{"display name longer than 32 characters"};
    }
    if (!shows_everywhere(text)) {
        return LoginNameProblem{"display name holds a character that cannot be shown"};
    }
    if (words_mix_scripts(text)) {
        return LoginNameProblem{"display name mixes letters of scripts that look alike"};
    }
    return LoginName{utf8(text), utf8(folded(skeleton(folded(text))))};
}

}  // namespace online
