/*
 * Decides anew each frame whether the note shows, from the board's indicator and list, so the note
 * keeps no state of its own between frames.
 */
#include "online/empty_board_note.h"

#include "online/leaderboard_database.h"
#include "platform/engine/game_object.h"
#include "platform/social/social_service.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(EmptyBoardNote);

void EmptyBoardNote::Reflect(reflect::Builder<EmptyBoardNote>& b) {
    b.field("note", &EmptyBoardNote::note).field("line", &EmptyBoardNote::line);
}

void EmptyBoardNote::Update() {
    engine::GameObject* shown = note.get();
    if (!shown) return;
    const LeaderboardDatabase* board = LeaderboardDatabase::instance.get();
    // The connecting indicator goes only when a download was read through.
    const engine::GameObject* connecting = board ? board->connectingToServerObj.get() : nullptr;
    // A missing board or indicator counts as not empty, which hides the note.
    const bool empty =
        board && connecting && !connecting->activeSelf() && board->playersList.empty();
    shown->SetActive(empty);
    if (!empty) return;
    // Chosen again each frame, so logging in while the note is up changes its line.
    if (auto* text = line ? line->GetComponent<ui::Text>() : nullptr)
        text->text = social::Current().IsLoggedIn() ? loggedInLine : loggedOutLine;
}
