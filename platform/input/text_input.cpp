#include "platform/input/text_input.h"

#include <utility>

namespace input {

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

void TextInput::Type(std::string_view utf8) {
    if (!utf8.empty()) Push({TextEvent::Kind::Text, std::string(utf8)});
}

void TextInput::Push(TextEvent e) {
    if (!wanted_ || queue_.size() >= kMaxQueued) return;
    queue_.push_back(std::move(e));
}

std::vector<TextEvent> TextInput::Take() {
    return std::exchange(queue_, {});
}

void AppendTyped(std::string& field, std::string_view typed, size_t maxBytes) {
    size_t i = 0;
    while (i < typed.size()) {
        auto lead = static_cast<unsigned char>(typed[i]);
        size_t n = SequenceLength(lead);
        bool whole = n > 0 && i + n <= typed.size();
        for (size_t k = 1; whole && k < n; ++k)
            whole = IsContinuation(static_cast<unsigned char>(typed[i + k]));
        if (!whole) {  // a broken sequence: skip the byte
            ++i;
            continue;
        }
        // C0 controls, DEL and the C1 controls (U+0080..U+009F) are not text.
        bool control = (n == 1 && (lead < 0x20 || lead == 0x7F)) ||
                       (n == 2 && lead == 0xC2 && static_cast<unsigned char>(typed[i + 1]) < 0xA0);
        if (!control) {
            if (field.size() + n > maxBytes) return;
            field.append(typed.substr(i, n));
        }
        i += n;
    }
}

void EraseLastCharacter(std::string& field) {
    while (!field.empty()) {
        auto b = static_cast<unsigned char>(field.back());
        field.pop_back();
        if (!IsContinuation(b)) return;
    }
}

}  // namespace input
