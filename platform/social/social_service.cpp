/*
 * Runs the taps ahead of the service's own login and graph handling, and picks the installed or
 * the scripted service.
 */
#include "platform/social/social_service.h"

#include "platform/social/scripted_social.h"

#include <utility>

namespace social {

namespace {
ScriptedSocial& BuiltIn() {
    static ScriptedSocial service;
    return service;
}
Service* current = nullptr;
}  // namespace

void Service::LogInWithReadPermissions(std::vector<std::string> permissions, LoginDone done) {
    // Before the move: the tap may replace `done`, and the service then receives the wrapped
    // callback.
    if (loginTap) loginTap(done);
    StartLogIn(std::move(permissions), std::move(done));
}

void Service::GraphRequest(std::string path, GraphDone done) {
    if (graphTap) graphTap(path, done);
    StartGraphRequest(std::move(path), std::move(done));
}

Service& Current() {
    return current ? *current : BuiltIn();
}

void SetCurrent(Service* service) {
    current = service;
}

}  // namespace social
