#pragma once

#include <string_view>

#include "board/board_codes.h"
#include "http/reply.h"

namespace online {

// Where the game's page (served with --web) reads its board settings.
inline constexpr std::string_view kPageSettingsPath = "/online-settings.json";

// The page's board settings: the board's address relative to the page ("lb/"), and the
// board's write and read codes, the ones this server checks. A page served here thus talks to
// this server's board. A game in a browser holds the codes as the desktop game does (both put
// them in the addresses of their requests); only the answer's body carries them, never a log
// line. Sent with "Cache-Control: no-store" like the board's answers: the page's service
// worker and the browser's cache never keep the codes (an offline page has no board anyway).
Reply page_settings_reply(const BoardCodes& codes);

}  // namespace online
