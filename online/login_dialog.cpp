/*
 * Runs the name dialog as a small state machine over the panel's visibility, `busy` and the stored
 * `answer_`. AskDisplayName opens it and keeps the callback; typing edits `typed`; Confirm passes
 * the trimmed name on and sets `busy`. The asker then either calls AskDisplayName again with a
 * problem or ends with CloseLoginDialog. Cancel and destruction answer with no name instead.
 * Refresh redraws the widgets from this state, so changes to it are followed by a call to Refresh.
 */
#include "online/login_dialog.h"

#include <cmath>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/text_input.h"

REGISTER_COMPONENT(LoginDialog);

namespace {

// Strips spaces only, at both ends: for " Ann " b is 1 and e is 3, so three characters from index
// 1 are kept. A text of nothing but spaces gives an empty one.
std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// ASCII letters typed on the on-screen keyboard follow its shift key.
std::string WithCase(std::string key, bool upper) {
    // Bytes outside the ASCII letters pass unchanged, so multi-byte characters stay whole.
    for (char& c : key) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

void LoginDialog::Reflect(reflect::Builder<LoginDialog>& b) {
    b.field("panel", &LoginDialog::panel)
        .field("nameText", &LoginDialog::nameText)
        .field("problemText", &LoginDialog::problemText)
        .field("confirmButton", &LoginDialog::confirmButton)
        .field("busyObj", &LoginDialog::busyObj)
        .field("typed", &LoginDialog::typed)
        .field("shift", &LoginDialog::shift)
        .field("busy", &LoginDialog::busy)
        .method("Type", &LoginDialog::Type)
        .method("Backspace", &LoginDialog::Backspace)
        .method("Shift", &LoginDialog::Shift)
        .method("Confirm", &LoginDialog::Confirm)
        .method("Cancel", &LoginDialog::Cancel);
}

bool LoginDialog::open() const {
    return panel && panel->activeSelf();
}

void LoginDialog::Awake() {
    social::SetLoginPrompt(this);
    Show(false);
}

void LoginDialog::OnDisable() {
    input::TextInput::Want(false);
}

void LoginDialog::OnDestroy() {
    // Another dialog may have registered itself since, and its registration must survive this
    // one's end.
    if (social::CurrentLoginPrompt() == this) social::SetLoginPrompt(nullptr);
    input::TextInput::Want(false);
    if (auto answer = std::exchange(answer_, {})) answer(std::nullopt);
}

void LoginDialog::Show(bool shown) {
    if (panel) panel->SetActive(shown);
    input::TextInput::Want(shown && !busy);
    Refresh();
}

void LoginDialog::Update() {
    if (!open()) return;
    input::TextInput::Want(!busy);
    for (const input::TextEvent& e : input::TextInput::Take()) {
        // When Enter leaves the dialog busy, the rest of the same batch is dropped, so the name
        // cannot change after it was sent.
        if (busy) break;
        switch (e.kind) {
            case input::TextEvent::Kind::Text:
                input::AppendTyped(typed, e.text, kMaxNameBytes);
                SetProblem({});
                break;
            case input::TextEvent::Kind::Backspace:
                Backspace();
                break;
            case input::TextEvent::Kind::Enter:
                Confirm();
                break;
            case input::TextEvent::Kind::Escape:
                Cancel();
                break;
        }
    }
    // An event may have closed the dialog. Otherwise the redraw each frame is also what makes the
    // caret blink.
    if (open()) Refresh();
}

void LoginDialog::Refresh() {
    if (ui::Text* t = nameText.get()) {
        // The caret shows in the first half of each period: with a period of 1, a time of 3.3
        // leaves 0.3 and shows it, 3.7 leaves 0.7 and hides it. Unscaled time keeps it blinking
        // while the game is paused.
        const bool caretOn =
            !busy && std::fmod(engine::Time::unscaledTime, caretPeriod) < caretPeriod * 0.5;
        if (typed.empty()) {
            t->text = caretOn ? "|" : placeholder;
            t->color = caretOn ? typedColor : placeholderColor;
        } else {
            t->text = typed + (caretOn ? "|" : " ");
            t->color = typedColor;
        }
    }
    if (ui::Button* b = confirmButton.get()) b->interactable = !busy;
    if (busyObj) busyObj->SetActive(busy);
    for (const auto& ref : keyCaps)
        if (ui::Text* cap = ref.get()) cap->text = WithCase(cap->text, shift);
}

void LoginDialog::SetProblem(const std::string& text) {
    if (ui::Text* t = problemText.get()) t->text = text;
}

void LoginDialog::Type(std::string text) {
    if (!open() || busy) return;
    // Shift holds for one key: from an empty field, "a" then "b" gives "Ab". Text from the real
    // keyboard arrives through Update and is not recased.
    input::AppendTyped(typed, WithCase(std::move(text), shift), kMaxNameBytes);
    shift = false;
    SetProblem({});
    Refresh();
}

void LoginDialog::Backspace() {
    if (!open() || busy) return;
    input::EraseLastCharacter(typed);
    if (typed.empty()) shift = true;
    Refresh();
}

void LoginDialog::Shift() {
    shift = !shift;
    Refresh();
}

void LoginDialog::Confirm() {
    if (!open() || busy) return;
    std::string name = Trimmed(typed);
    if (!social::IsUsableDisplayName(name)) {
        SetProblem(emptyNameText);
        return;
    }
    typed = name;
    // Set before the answer is called, since the asker may reply within that call through
    // AskDisplayName or CloseLoginDialog, which clear it; set afterwards, it would lock the
    // dialog.
    busy = true;
    input::TextInput::Want(false);
    SetProblem({});
    Refresh();
    // Kept: Cancel while the server answers still gives up this login.
    if (auto answer = answer_) answer(name);
}

void LoginDialog::Cancel() {
    if (!open()) return;
    busy = false;
    Show(false);
    // Emptied before the call, so the callback runs at most once here and a new question asked
    // from inside it keeps its own answer.
    if (auto answer = std::exchange(answer_, {})) answer(std::nullopt);
}

void LoginDialog::AskDisplayName(const std::string& typedSoFar, social::NameProblem problem,
                                 std::function<void(std::optional<std::string>)> answer) {
    // Confirm calls a copy of the old callback, so replacing it here is harmless even when this
    // runs inside that call.
    answer_ = std::move(answer);
    typed = typedSoFar;
    shift = typed.empty();
    // Cleared before Show, which turns text input on only when the dialog is not busy.
    busy = false;
    switch (problem) {
        case social::NameProblem::None:
            SetProblem({});
            break;
        case social::NameProblem::Taken:
            SetProblem(takenText);
            break;
        case social::NameProblem::Refused:
            SetProblem(refusedText);
            break;
        case social::NameProblem::Unreachable:
            SetProblem(unreachableText);
            break;
        case social::NameProblem::TooManyTries:
            SetProblem(tooManyTriesText);
            break;
    }
    Show(true);
}

void LoginDialog::CloseLoginDialog() {
    // Dropped without being called: the asker closes the dialog itself and needs no answer.
    answer_ = {};
    busy = false;
    Show(false);
}
