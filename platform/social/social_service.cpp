/*
 * Hands out one process-wide service: the installed one, or a scripted fallback that is built on
 * first use.
 */
#include "platform/social/social_service.h"

#include "platform/social/scripted_social.h"

namespace social {

namespace {
ScriptedSocial& BuiltIn() {
    static ScriptedSocial service;
    return service;
}
Service* current = nullptr;
}  // namespace

Service& Current() {
    return current ? *current : BuiltIn();
}

void SetCurrent(Service* service) {
    current = service;
}

}  // namespace social
