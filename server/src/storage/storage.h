#pragma once

#include "board/board_store.h"
#include "pacing/pace_store.h"
#include "social/account_store.h"

namespace online {

// A backend holding the board, the accounts and the pacing of clients (SQLite file or Redis).
class Storage : public BoardStore, public AccountStore, public PaceStore {};

}  // namespace online
