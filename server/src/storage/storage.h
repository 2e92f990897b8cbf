#pragma once

#include "board/board_store.h"
#include "social/account_store.h"

namespace online {

// A backend holding both the board and the accounts (SQLite file or Redis).
class Storage : public BoardStore, public AccountStore {};

}  // namespace online
