/*
 * Fills in one board row. Start asks the network for a photo and a first name, then sets the marks
 * and highlights at once from the row's own fields; the two answers arrive through separate
 * callbacks, and neither depends on the other. The object's name serves as the rank, so it,
 * deviceID and proof must be set before Start. A photo that passes its checks is added to the
 * shared bitmaps under a name this row owns until OnDestroy.
 */
#include "services/user_data.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/net/url_escape.h"
#include "platform/render/bitmaps.h"
#include "platform/runs/watch_recording.h"
#include "platform/social/login_prompt.h"
#include "platform/social/social_service.h"
#include "services/board_lines.h"
#include "services/facebook_script.h"
#include "services/leaderboard_database.h"

REGISTER_COMPONENT(UserData);

namespace {

// Each row's photo is a bitmap of its own, named after the row.
std::string NextPhotoName() {
    // Shared by all rows and never reset, so a row being destroyed cannot remove a bitmap that
    // belongs to a newer row.
    static uint64_t rows = 0;
    return "board.photo." + std::to_string(++rows);
}

}  // namespace

void UserData::Reflect(reflect::Builder<UserData>& b) {
    b.field("profileImage", &UserData::profileImage)
        .field("txtScore", &UserData::txtScore)
        .field("txtName", &UserData::txtName)
        .field("deviceID", &UserData::deviceID)
        .field("orangeBackground", &UserData::orangeBackground)
        .field("proof", &UserData::proof)
        .field("verifiedMark", &UserData::verifiedMark)
        .field("watchButton", &UserData::watchButton)
        .method("Watch", &UserData::Watch);
}

void UserData::Start() {
    // The id is the board's text: it goes into the request escaped, as one path segment.
    const std::string id = net::EscapeURL(deviceID);
    // The answers may come after the row has gone. The callbacks therefore hold this reference in
    // place of a bare pointer and do nothing when it gives null.
    engine::ComponentRef<UserData> self(this);
    social::Service& network = social::Current();
    network.GraphRequest("/" + id + "/picture?type=square&height=128&width=128",
                         [self](const social::GraphResult& r) {
                             if (UserData* row = self.get()) row->ProfilePhotoCallback(r);
                         });
    network.GraphRequest("/" + id + "?fields=id,first_name", [self](const social::GraphResult& r) {
        if (UserData* row = self.get()) row->ProfileNameCallBack(r);
    });

    engine::Vec3 p = gameObject().localPosition();
    // Keeps x and y and puts the row at depth 0.
    gameObject().SetLocalPosition({p.x, p.y, 0});

    const bool verified = IsVerifiedProof(proof);
    if (ui::Image* mark = verifiedMark.get()) {
        mark->gameObject().SetActive(verified);
        if (proof == "offline") mark->color = kOfflineMarkColor;
    }
    // Both conditions are needed: a verified run to play and a game able to show it.
    if (watchButton) watchButton->SetActive(verified && runs::CanShowRecordings());

    const std::string& rank = gameObject().name;
    // The rank is compared as text and in full, so "10" does not match "1". Everything below this
    // return is for the first three rows; steps meant for every row belong above it.
    if (rank != "1" && rank != "2" && rank != "3") return;
    if (orangeBackground) {
        orangeBackground->SetActive(true);
        if (auto* image = orangeBackground->GetComponent<ui::Image>())
            image->color = rank == "1" ? kFirstColor : rank == "2" ? kSecondColor : kThirdColor;
    }
    if (ui::Text* t = txtName.get()) t->color = {1, 1, 1, 1};
    if (ui::Text* t = txtScore.get()) t->color = {1, 1, 1, 1};
}

void UserData::OnDestroy() {
    // An empty name means no photo was ever added, so there is nothing to remove.
    if (!photoName_.empty()) render::Bitmaps::Remove(photoName_);
}

void UserData::ProfilePhotoCallback(const social::GraphResult& result) {
    if (!result.ok()) return;  // the row keeps the template's photo
    if (!result.picture) {
        engine::Debug::Log("Profile photo skipped: the answer is not a picture");
        return;
    }
    const social::Picture& picture = *result.picture;
    // The stated size is checked before decoding, so a picture announced as 4000x4000 costs no
    // decoding work.
    if (picture.width != kPhotoSize || picture.height != kPhotoSize) {
        engine::Debug::Log("Profile photo skipped: " + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height) + ", not 128x128");
        return;
    }
    auto bitmap = render::DecodePng(picture.encoded, kPhotoSize);
    // The size is checked again on the decoded pixels, since the stated one need not match what
    // the data holds.
    if (!bitmap || bitmap->width != kPhotoSize || bitmap->height != kPhotoSize) {
        engine::Debug::Log("Profile photo skipped: the picture does not decode");
        return;
    }
    ui::Image* image = profileImage.get();
    if (!image) return;
    // The name is made with the first good photo and then kept, so OnDestroy has just one to
    // remove.
    if (photoName_.empty()) photoName_ = NextPhotoName();
    // Added before the sprite refers to it, so the image never names a bitmap that is not there
    // yet.
    render::Bitmaps::Add(photoName_, std::move(*bitmap));
    image->sprite = photoName_;
    image->color = {1, 1, 1, 1};
}

void UserData::ProfileNameCallBack(const social::GraphResult& result) {
    // On an error or a missing field the name text stays as it was.
    if (!result.ok()) return;
    auto it = result.fields.find("first_name");
    if (it == result.fields.end()) return;
    const std::string& firstName = it->second;
    if (!social::IsUsableDisplayName(firstName)) {
        engine::Debug::Log("First name skipped: empty, too long or holding control bytes");
        return;
    }
    ui::Text* name = txtName.get();
    if (!name) return;
    FacebookScript* login = FacebookScript::instance.get();
    // The empty test matters: without it, a login with no id yet would match a row whose id is
    // also empty and give it the star.
    const bool own = login && !login->deviceID.empty() && login->deviceID == deviceID;
    // "4. Dana *": the rank, a full stop, the first name, and a star on the player's own row,
    // set apart so that a name never runs into the rank or the star.
    name->text = gameObject().name + ". " + firstName + (own ? " *" : "");
}

// The row passes on just its id; the board finds and plays the run. Without a board instance the
// press does nothing.
void UserData::Watch() {
    if (LeaderboardDatabase* board = LeaderboardDatabase::instance.get()) board->WatchRun(deviceID);
}
