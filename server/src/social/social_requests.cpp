/*
 * Translates between HTTP and the login service and account store. A login body is checked field
 * by field, handed to the login service, and its grant or refusal becomes a JSON reply. The other
 * requests go through graph, which splits the path, checks the token and loads the account before
 * profile or picture looks at the query. Requests refused here or by the login service get the
 * same JSON error shape, and unknown parameters are refused rather than ignored.
 */
#include "social/social_requests.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http/target.h"
#include "social/avatar.h"

namespace online {
namespace {

using nlohmann::json;

Reply json_reply(int status, const json& value) {
    // Replacing broken UTF-8 (say, in an echoed parameter name) beats failing the answer.
    Reply reply =
        Reply::text(status, value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
    // Set after Reply::text, so that the JSON type is the one that stays.
    reply.content_type = "application/json";
    return reply;
}

// The body reads {"error": {"message": "..."}}, the one error shape used by the handlers below.
Reply json_error(int status, std::string_view message) {
    return json_reply(status, json{{"error", {{"message", std::string(message)}}}});
}

// A 401 carries a challenge: a bare realm when no token came, and invalid_token when one came but
// was not accepted, so a client can tell that it needs a new login.
Reply unauthorized(std::string_view message, bool token_given) {
    Reply reply = json_error(401, message);
    reply.headers.emplace_back("WWW-Authenticate", token_given
                                                       ? R"(Bearer error="invalid_token")"
                                                       : R"(Bearer realm="spaceshooter-online")");
    return reply;
}

std::optional<std::uint64_t> parse_user_id(std::string_view text) {
    // Nineteen digits stay below 10^19 and so fit in 64 unsigned bits, whose maximum has twenty
    // digits. Leading zeros are accepted: "007" is 7.
    if (text.empty() || text.size() > 19) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// The token from "Authorization: Bearer TOKEN" (scheme in any case), or empty.
std::string_view bearer_token(std::string_view authorization) {
    constexpr std::string_view kScheme = "bearer ";
    // The scheme includes its space, so a header of just "Bearer " holds no token.
    if (authorization.size() <= kScheme.size()) return {};
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = authorization[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kScheme[i]) return {};
    }
    std::string_view token = authorization.substr(kScheme.size());
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    // A view into the header passed in, valid only as long as that text. Extra spaces before the
    // token are gone, but trailing ones remain part of it.
    return token;
}

}  // namespace

Reply SocialRequests::login(std::string_view body, std::string_view client) {
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    const json request = json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        return json_error(400, "the body must be a JSON object");
    }
    LoginRequest login;
    const auto name = request.find("name");
    const auto secret = request.find("secret");
    // The order matters: each iterator is compared with end() before it is dereferenced.
    if (name == request.end() || !name->is_string() || secret == request.end() ||
        !secret->is_string()) {
        return json_error(400, "\"name\" and \"secret\" must be strings");
    }
    login.display_name = name->get<std::string>();
    login.device_secret = secret->get<std::string>();
    // Permissions may be left out, but when present they must be a list; an explicit null is
    // refused.
    if (const auto permissions = request.find("permissions"); permissions != request.end()) {
        if (!permissions->is_array()) return json_error(400, "\"permissions\" must be a list");
        for (const json& permission : *permissions) {
            if (!permission.is_string()) return json_error(400, "permissions must be strings");
            login.permissions.push_back(permission.get<std::string>());
        }
    }

    const auto outcome = login_.login(login, client);
    if (const auto* refusal = std::get_if<LoginRefusal>(&outcome)) {
        Reply reply = json_error(refusal->status, refusal->reason);
        // The header is sent only for a positive wait, so other refusals do not invite a retry.
        if (refusal->retry_after_seconds > 0) {
            reply.headers.emplace_back("Retry-After", std::to_string(refusal->retry_after_seconds));
        }
        return reply;
    }
    const LoginGrant& grant = std::get<LoginGrant>(outcome);
    // The id goes out as text because JSON readers that keep numbers as doubles would round ids
    // above 2^53.
    return json_reply(200, json{{"user_id", std::to_string(grant.user_id)},
                                {"first_name", grant.display_name},
                                {"access_token", grant.access_token},
                                {"token_type", "bearer"},
                                {"expires_at", grant.expires_at},
                                {"granted_permissions", grant.granted},
                                {"declined_permissions", grant.declined}});
}

Reply SocialRequests::graph(std::string_view path_after_prefix, std::string_view query,
                            std::string_view authorization) {
    const std::size_t slash = path_after_prefix.find('/');
    // Without a slash the position is npos, and substr then takes the whole path as the id.
    const std::string_view id_text = path_after_prefix.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path_after_prefix.substr(slash);
    const std::optional<std::uint64_t> id = parse_user_id(id_text);
    // The remainder keeps its slash: "42/picture" gives "42" and "/picture", while "42/" leaves
    // "/" and is refused. This test looks at the form of the path only, so it can answer before
    // the token is checked.
    if (!id || (!rest.empty() && rest != "/picture")) return json_error(404, "no such request");

    const std::string_view token = bearer_token(authorization);
    if (token.empty()) return unauthorized("an access token is required", false);
    if (!login_.authenticate(token)) {
        return unauthorized("the access token is unknown or expired", true);
    }

    // Looked up only after the token is accepted, so a caller without one gets 401 whether or not
    // the id exists.
    const std::optional<Account> account = store_.find_account_by_id(*id);
    if (!account) return json_error(404, "no such user");
    return rest.empty() ? profile(*account, query) : picture(*account, query);
}

Reply SocialRequests::profile(const Account& account, std::string_view query) {
    const std::optional<QueryParams> params = parse_query(query);
    if (!params) return json_error(400, "broken escape in the query");
    // Without a "fields" parameter both fields are returned.
    bool want_id = true;
    bool want_first_name = true;
    for (const auto& [key, value] : *params) {
        if (key != "fields") return json_error(400, "unknown parameter \"" + key + "\"");
        // Naming fields replaces the default, and a repeated parameter replaces the one before it:
        // "fields=id&fields=first_name" returns the first name only.
        want_id = want_first_name = false;
        std::size_t start = 0;
        // With <= an empty last item is still examined. For "id," the second round starts at 3,
        // equal to the size, reads an empty field and refuses it. After the last item start
        // becomes size + 1 and the loop ends.
        while (start <= value.size()) {
            std::size_t end = value.find(',', start);
            if (end == std::string::npos) end = value.size();
            const std::string field = value.substr(start, end - start);
            if (field == "id") {
                want_id = true;
            } else if (field == "first_name") {
                want_first_name = true;
            } else {
                return json_error(400, "unknown field \"" + field + "\"");
            }
            start = end + 1;
        }
    }
    json result = json::object();
    if (want_id) result["id"] = std::to_string(account.id);
    if (want_first_name) result["first_name"] = account.display_name;
    return json_reply(200, result);
}

// The parameters are only checked and do not affect the drawing: there is one size and shape, and
// a request without parameters gets the same image.
Reply SocialRequests::picture(const Account& account, std::string_view query) {
    const std::optional<QueryParams> params = parse_query(query);
    if (!params) return json_error(400, "broken escape in the query");
    // Taken from kAvatarSize, whereas the refusal text below spells out 128, so a change of size
    // must touch both.
    const std::string size = std::to_string(kAvatarSize);
    for (const auto& [key, value] : *params) {
        const bool accepted = (key == "type" && value == "square") ||
                              ((key == "height" || key == "width") && value == size);
        if (!accepted) {
            return json_error(400, "pictures come as type=square, height=128, width=128 only");
        }
    }
    Reply reply;
    reply.content_type = "image/png";
    // The image is drawn anew for each request from the account id alone, so a change of display
    // name does not alter it.
    reply.body = std::make_shared<const std::string>(draw_avatar_png(account.id));
    return reply;
}

}  // namespace online
