/*
 * Builds typed values, formats them for messages and compares them with words from a scenario
 * line. A Value comes from one of the static factories, which set its kind and the fields that
 * kind uses; Format and Compare switch on that kind and ignore the rest. Text goes the other way
 * through ParseNumber and ParseColor, which answer nullopt instead of a partial result. Whether a
 * word was quoted matters here: a quoted word is not taken as a number or as true or false.
 */
#include "platform/scenario/value.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/reflect.h"
#include "platform/scenario/words.h"

namespace scenario {

namespace {

// An absolute distance, not a relative one: it applies alike to 0.5 and to 5000, so two tiny
// values such as 0.00001 and 0.00005 count as equal.
constexpr double kFloatTolerance = 1e-4;

// Prints through float where the value fits one, because a float widened to double carries digits
// nobody wrote: 0.1f is about 0.10000000149 as a double, but comes out as "0.1". Larger values
// such as 1e39 keep their double form.
std::string ShortFloat(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Must come before the cast below: converting a double outside float's range is undefined
    // behaviour.
    if (!FitsFloat(v)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
    }
    auto f = static_cast<float>(v);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return std::to_string(v);
    return std::string(buf, end);
}

// Exact comparison with the type's own operators. Texts are ordered byte by byte, so "10" < "9"
// holds.
template <class T>
bool Ordered(T a, T b, Op op) {
    switch (op) {
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return a != b;
        case Op::Lt:
            return a < b;
        case Op::Le:
            return a <= b;
        case Op::Gt:
            return a > b;
        case Op::Ge:
            return a >= b;
    }
    return false;
}

bool CompareFloats(double a, double b, Op op) {
    // Every operator uses this one notion of equality, so they cannot contradict each other: for
    // 1.0 and 1.00005, <= and == hold while < does not, although a is smaller. With a NaN the
    // difference is NaN, `equal` is false and only != holds.
    bool equal = std::fabs(a - b) <= kFloatTolerance;
    switch (op) {
        case Op::Eq:
            return equal;
        case Op::Ne:
            return !equal;
        case Op::Lt:
            return a < b && !equal;
        case Op::Le:
            return a < b || equal;
        case Op::Gt:
            return a > b && !equal;
        case Op::Ge:
            return a > b || equal;
    }
    return false;
}

// Writes `error` only when it refuses the operator. Compare calls it after checking the expected
// word, so an unusable word is reported before an unusable operator.
bool EqualityOnly(Op op, const char* what, std::string& error) {
    if (op == Op::Eq || op == Op::Ne) return true;
    error = std::string(what) + " can only be compared with == or !=";
    return false;
}

}  // namespace

Value Value::Bool(bool b) {
    Value v;
    v.kind = ValueKind::Bool;
    v.boolean = b;
    return v;
}
Value Value::Int(int64_t i) {
    Value v;
    v.kind = ValueKind::Int;
    v.integer = i;
    return v;
}
Value Value::Float(double f) {
    Value v;
    v.kind = ValueKind::Float;
    v.number = f;
    return v;
}
Value Value::Text(std::string t) {
    Value v;
    v.kind = ValueKind::Text;
    v.text = std::move(t);
    return v;
}
// Keeps a pointer to `type`, which must therefore outlive the value and its copies.
Value Value::Enum(const reflect::TypeDesc& type, int value) {
    Value v;
    v.kind = ValueKind::Enum;
    v.integer = value;
    v.enumType = &type;
    // A number the type does not list keeps its decimal form as text, so 7 without a name prints
    // as 7. When several names share a number, the first one listed wins.
    v.text = std::to_string(value);
    for (auto& [name, n] : type.enumValues)
        if (n == value) {
            v.text = name;
            break;
        }
    return v;
}
Value Value::Colour(engine::Color c) {
    Value v;
    v.kind = ValueKind::Color;
    v.color = c;
    return v;
}

std::optional<Op> ParseOp(std::string_view w) {
    if (w == "==") return Op::Eq;
    if (w == "!=") return Op::Ne;
    if (w == "<") return Op::Lt;
    if (w == "<=") return Op::Le;
    if (w == ">") return Op::Gt;
    if (w == ">=") return Op::Ge;
    return std::nullopt;
}

const char* OpText(Op op) {
    switch (op) {
        case Op::Eq:
            return "==";
        case Op::Ne:
            return "!=";
        case Op::Lt:
            return "<";
        case Op::Le:
            return "<=";
        case Op::Gt:
            return ">";
        case Op::Ge:
            return ">=";
    }
    return "?";
}

namespace {
// The length of the well-formed UTF-8 character at the start of `s` (1 to 4), 0 when the
// bytes there are not one.
size_t Utf8Length(std::string_view s) {
    // `s` must not be empty, since b(0) is read at once. `follows` checks the length before it
    // reads, so a character cut off at the end gives 0 instead of a read past the view.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto follows = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) return follows(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // This has to precede the two range checks, which read b(1) without testing the length.
        if (!follows(1) || !follows(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!follows(1) || !follows(2) || !follows(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}
}  // namespace

// Control bytes and bytes that are no UTF-8 are written as \xNN, so that a quoted text stays
// one readable line and reads back to the very bytes.
std::string QuoteText(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    // The step varies: an escaped byte advances by one, a whole UTF-8 character by its length.
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7F || Utf8Length(text.substr(i)) == 0) {
            // Two digits each time, as SplitWords expects: byte 7 followed by the letter a gives
            // \x07a, and the a is not taken for a digit.
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            // The character is copied in one piece. Going on byte by byte would reach its
            // continuation bytes alone, which have length 0 and would be escaped.
            const size_t n = Utf8Length(text.substr(i));
            out += text.substr(i, n);
            i += n;
            continue;
        }
        ++i;
    }
    return out + "\"";
}

std::string Quote(const Word& w) {
    return w.quoted ? QuoteText(w.text) : w.text;
}

std::string Format(const Value& v) {
    switch (v.kind) {
        case ValueKind::Bool:
            return v.boolean ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(v.integer);
        case ValueKind::Float:
            return ShortFloat(v.number);
        case ValueKind::Text:
            return QuoteText(v.text);
        case ValueKind::Enum:
            return v.text;
        case ValueKind::Color:
            // Commas without blanks, so that the colour stays one unquoted word in the layout
            // ParseColor splits: "1,0.5,0,1".
            return ShortFloat(v.color.r) + "," + ShortFloat(v.color.g) + "," +
                   ShortFloat(v.color.b) + "," + ShortFloat(v.color.a);
    }
    return {};
}

std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string s(text);
    // Plain decimal only: no hexadecimal, no "inf" or "nan", no leading "+".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so comparing `end` with the full length
    // refuses "1-2", "1e" and a lone "-". An overflow such as "1e999" comes back infinite and is
    // refused too.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Tests the range only, not precision: 0.1 passes although the float is rounded.
bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX);
}

// Both bounds are included. Nothing tells a bad word from a number out of range; RangeText words
// the message for either case.
std::optional<double> NumberIn(const Word& w, double min, double max) {
    auto n = w.quoted ? std::nullopt : ParseNumber(w.text);
    if (!n || *n < min || *n > max) return std::nullopt;
    return n;
}

std::string RangeText(double min, double max) {
    return "a number from " + ShortFloat(min) + " to " + ShortFloat(max);
}

std::optional<engine::Color> ParseColor(std::string_view text) {
    float parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        // The first three parts need a comma after them and the fourth must have none: "1,0,0"
        // fails at i = 2 and "1,0,0,1,1" at i = 3. An empty part is refused by ParseNumber.
        if ((i < 3) != (comma != std::string_view::npos)) return std::nullopt;
        auto n = ParseNumber(text.substr(start, i < 3 ? comma - start : std::string_view::npos));
        if (!n || !FitsFloat(*n)) return std::nullopt;
        parts[i] = static_cast<float>(*n);
        // After the fourth part `comma` is npos and this wraps to 0, which does no harm because
        // the loop ends there.
        start = comma + 1;
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}

// False means either that the comparison does not hold or that it could not be made, and only
// `error` tells which. It is not cleared here, so the caller has to pass it in empty.
bool Compare(const Value& actual, Op op, const Word& expected, std::string& error) {
    switch (actual.kind) {
        case ValueKind::Bool: {
            if (expected.quoted || (expected.text != "true" && expected.text != "false")) {
                error = "expected true or false to compare with, got " + Quote(expected);
                return false;
            }
            if (!EqualityOnly(op, "true and false", error)) return false;
            return Ordered(actual.boolean, expected.text == "true", op);
        }
        case ValueKind::Int:
        case ValueKind::Float: {
            auto n = expected.quoted ? std::nullopt : ParseNumber(expected.text);
            if (!n) {
                error = "expected a number to compare with, got " + Quote(expected);
                return false;
            }
            // Whole numbers get no tolerance: 3 == 3.00005 is false here, but true for a Float.
            // The conversion to double is exact up to 2^53.
            if (actual.kind == ValueKind::Int)
                return Ordered(static_cast<double>(actual.integer), *n, op);
            return CompareFloats(actual.number, *n, op);
        }
        case ValueKind::Text:
            // Quotes make no difference for texts: Ready and "Ready" compare alike.
            return Ordered(std::string_view(actual.text), std::string_view(expected.text), op);
        case ValueKind::Enum: {
            if (!expected.quoted)
                if (auto n = ParseNumber(expected.text))
                    return Ordered(static_cast<double>(actual.integer), *n, op);
            // The name must exist in the type; otherwise a misspelt one would make != hold without
            // anyone noticing. An unquoted number was dealt with above and may use any operator.
            bool known = false;
            if (actual.enumType)
                for (auto& [name, n] : actual.enumType->enumValues) known |= name == expected.text;
            if (!known) {
                error = "no enumeration value named " + Quote(expected);
                return false;
            }
            if (!EqualityOnly(op, "enumeration names", error)) return false;
            return Ordered(std::string_view(actual.text), std::string_view(expected.text), op);
        }
        case ValueKind::Color: {
            auto c = ParseColor(expected.text);
            if (!c) {
                error = "expected a colour R,G,B,A to compare with, got " + Quote(expected);
                return false;
            }
            if (!EqualityOnly(op, "colours", error)) return false;
            bool equal = std::fabs(actual.color.r - c->r) <= kFloatTolerance &&
                         std::fabs(actual.color.g - c->g) <= kFloatTolerance &&
                         std::fabs(actual.color.b - c->b) <= kFloatTolerance &&
                         std::fabs(actual.color.a - c->a) <= kFloatTolerance;
            // EqualityOnly has let only == and != through, so anything but == means != here.
            return op == Op::Eq ? equal : !equal;
        }
    }
    return false;
}

}  // namespace scenario
