// The board's note for a board without entries: shown once a download came through with no
// rows, so an empty card does not look like a board that failed to load. Its line asks a
// player who is not logged in to log in, and one who is to fly.
#pragma once

#include <string>

#include "platform/engine/component.h"

class EmptyBoardNote : public engine::Component {
    COMPONENT(EmptyBoardNote)
public:
    static void Reflect(reflect::Builder<EmptyBoardNote>& b);
    engine::ObjectRef note;  // hidden while the board connects, is offline or has rows
    engine::ObjectRef line;  // the note's line (ui::Text)
    std::string loggedInLine, loggedOutLine;
    void Update() override;
};
