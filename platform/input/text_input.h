// Typed text on its way from a keyboard to the game: characters (UTF-8), backspace, enter and
// escape, queued by the backends between frames and taken by the element that has the text
// focus. A game element sets `Want(true)` while it takes text, so that the desktop opens its
// text input (and the keys that steer or pause leave it alone); while nobody wants text,
// nothing is queued. What nobody took by the end of a frame is dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace input {

struct TextEvent {
    enum class Kind { Text, Backspace, Enter, Escape };
    Kind kind = Kind::Text;
    std::string text;  // Kind::Text: the characters typed
};

class TextInput {
public:
    // At most this many events wait between two frames; the rest of a burst is dropped.
    static constexpr size_t kMaxQueued = 256;

    static void Want(bool on) { wanted_ = on; }
    static bool wanted() { return wanted_; }

    // Backends and the scenario runner.
    static void Type(std::string_view utf8);
    static void Backspace() { Push({TextEvent::Kind::Backspace, {}}); }
    static void Enter() { Push({TextEvent::Kind::Enter, {}}); }
    static void Escape() { Push({TextEvent::Kind::Escape, {}}); }

    // The element with the text focus takes what was typed since it last looked.
    static std::vector<TextEvent> Take();
    // What waits to be taken this frame (a recorder notes it as the frame begins).
    static const std::vector<TextEvent>& Queued() { return queue_; }
    // The frame driver, at the end of each frame.
    static void EndFrame() { queue_.clear(); }
    // A fresh program start: nothing wanted, nothing queued.
    static void Reset() {
        wanted_ = false;
        queue_.clear();
    }

private:
    static void Push(TextEvent e);
    static inline bool wanted_ = false;
    static inline std::vector<TextEvent> queue_;
};

// Appends typed text to `field`, keeping whole UTF-8 characters and at most `maxBytes` bytes;
// control characters are not typed into a field.
void AppendTyped(std::string& field, std::string_view typed, size_t maxBytes);
// Removes the last whole UTF-8 character of `field`.
void EraseLastCharacter(std::string& field);

}  // namespace input
