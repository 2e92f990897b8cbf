/*
 * Holds the one installed dialog pointer for the whole process, and tests names byte by byte,
 * leaving UTF-8 validity to the caller.
 */
#include "platform/social/login_prompt.h"

namespace social {

namespace {
LoginPrompt* prompt = nullptr;
}  // namespace

LoginPrompt* CurrentLoginPrompt() {
    return prompt;
}

void SetLoginPrompt(LoginPrompt* p) {
    prompt = p;
}

bool IsUsableDisplayName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace social
