/*
 * Decides anew each frame whether the note shows, from the board's connecting indicator and its
 * list of rows.
 */
#include "online/empty_board_note.h"

#include "online/leaderboard_database.h"
#include "platform/engine/game_object.h"

REGISTER_COMPONENT(EmptyBoardNote);

void EmptyBoardNote::Reflect(reflect::Builder<EmptyBoardNote>& b) {
    b.field("note", &EmptyBoardNote::note);
}

void EmptyBoardNote::Update() {
    engine::GameObject* shown = note.get();
    if (!shown) return;
    const LeaderboardDatabase* board = LeaderboardDatabase::instance.get();
    // The connecting indicator goes only when a download was read through.
    const engine::GameObject* connecting = board ? board->connectingToServerObj.get() : nullptr;
    // Without a board or an indicator object the note is hidden, since nothing then proves that a
    // download was read to its end.
    shown->SetActive(board && connecting && !connecting->activeSelf() &&
                     board->playersList.empty());
}
