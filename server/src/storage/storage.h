#pragma once

#include "board/board_store.h"
#include "pacing/pace_store.h"
#include "runs/run_store.h"
#include "social/account_store.h"

namespace online {

// A backend holding the board, the accounts, the pacing of clients and the verified runs
// (SQLite file or Redis).
class Storage : public BoardStore, public AccountStore, public PaceStore, public RunStore {};

}  // namespace online
