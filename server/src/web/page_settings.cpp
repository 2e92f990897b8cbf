/*
 * Builds the JSON reply with the board settings afresh on each call, taking both codes from the
 * argument and ending the body with a newline.
 */
#include "web/page_settings.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace online {

Reply page_settings_reply(const BoardCodes& codes) {
    const nlohmann::json settings = {
        {"webURL", "lb/"},
        {"privateCode", codes.write_code},
        {"publicCode", codes.read_code},
    };
    Reply reply;
    reply.content_type = "application/json";
    reply.body = std::make_shared<const std::string>(settings.dump() + "\n");
    return reply;
}

}  // namespace online
