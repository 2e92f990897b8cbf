#include "platform/backend/store_notice.h"

#include "platform/prefs/current.h"
#include "platform/ui/notice_overlay.h"

namespace backend {

namespace {
// Trouble numbers grow across every store of the program, so one high-water mark serves.
uint64_t lastShown = 0;
}  // namespace

void ShowStoreTrouble(engine::World& world) {
    const prefs::StoreHealth health = prefs::Current().health();
    if (health.lastTrouble <= lastShown) return;
    lastShown = health.lastTrouble;
    if (!health.notice.empty()) ui::ShowNotice(world, health.notice);
}

}  // namespace backend
