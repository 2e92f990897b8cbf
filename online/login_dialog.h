// The login dialog of the online board's scene: asks for the display name the player goes by
// on the board, the first time this device logs in with our own social network (which shows
// it through social::LoginPrompt). The name is typed on the keyboard or on the on-screen
// keyboard the scene builds (its keys call Type, Backspace and Shift); Enter or the OK button
// confirms, Escape or Cancel gives up. While the server answers, the dialog waits; a refused
// name or an unreachable server shows why and lets the player try again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/social/login_prompt.h"
#include "platform/ui/widgets.h"

class LoginDialog : public engine::Component, public social::LoginPrompt {
    COMPONENT(LoginDialog)
public:
    static void Reflect(reflect::Builder<LoginDialog>& b);

    static constexpr size_t kMaxNameBytes = 32;

    engine::ObjectRef panel;                  // the dialog, hidden until asked
    engine::ComponentRef<ui::Text> nameText;  // what was typed, with the caret
    engine::ComponentRef<ui::Text> problemText;
    engine::ComponentRef<ui::Button> confirmButton;
    engine::ObjectRef busyObj;  // "logging in", while the server answers
    // The on-screen keyboard's letter caps: they show the case the next letter is typed in.
    std::vector<engine::ComponentRef<ui::Text>> keyCaps;
    // Texts (scene content).
    std::string placeholder;    // shown while the field is empty
    std::string emptyNameText;  // OK with nothing typed
    std::string takenText, refusedText, unreachableText, tooManyTriesText;
    engine::Color typedColor{1, 1, 1, 1}, placeholderColor{0.6f, 0.6f, 0.7f, 1};
    float caretPeriod = 1.0f;  // real seconds of one blink

    std::string typed;
    bool shift = true;  // the on-screen keyboard's next letter in capitals
    bool busy = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Controls.
    void Type(std::string text);  // an on-screen key
    void Backspace();
    void Shift();
    void Confirm();
    void Cancel();

    void AskDisplayName(const std::string& typedSoFar, social::NameProblem problem,
                        std::function<void(std::optional<std::string>)> answer) override;
    void CloseLoginDialog() override;

    bool open() const;

private:
    void Show(bool shown);
    void Refresh();
    void SetProblem(const std::string& text);
    std::function<void(std::optional<std::string>)> answer_;
};
