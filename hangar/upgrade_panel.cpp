#include "hangar/upgrade_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hangar/scene_refs.h"
#include "platform/prefs/current.h"
#include "run/safe_int.h"
#include "run/store_keys.h"

namespace {

constexpr float kStatusSeconds = 2;

// A stored ship value or price; missing, 0 or negative (never written by the game) read as the
// panel's default, as the run reads a 0 as its own default.
int StoredPositive(const std::string& key, int fallback) {
    int v = prefs::Current().GetInt(key, fallback);
    return v > 0 ? v : fallback;
}

// The next price of a track: twice this one, held at the 32-bit limit.
int Doubled(int price) {
    return price > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max()
                                                       : price * 2;
}

}  // namespace

UpgradePanel::UpgradePanel(const hangar::UpgradeConstants& constants)
    : ihealth(constants.healthDefault),
      idamage(constants.damageDefault),
      ispeed(constants.intervalDefault),
      percentspeed(constants.rateDefault),
      upcost(constants.firstPrice),
      damagecost(constants.firstPrice),
      speedcost(constants.firstPrice),
      c_(constants),
      healthKey_(Key("PlayerHealth")),
      damageKey_(Key("Damage")),
      speedKey_(Key("BulletSpeed")),
      percentKey_(Key("SpeedPercent")),
      upCostKey_(Key("UpCost")),
      damageCostKey_(Key("DamageCost")),
      speedCostKey_(Key("SpeedCost")),
      healthupKey_(Key("healthup")),
      damageupKey_(Key("damageup")),
      speedupKey_(Key("speedup")),
      upCountKey_(Key("UpCount")) {}

int UpgradePanel::ship() const {
    return static_cast<int>(&c_ - hangar::kUpgradeConstants) + 1;
}

// ---- scene start -------------------------------------------------------------------------

void UpgradePanel::Start() {
    prefs::Store& store = prefs::Current();
    health = StoredPositive(healthKey_, ihealth);
    cucost = StoredPositive(upCostKey_, upcost);
    damage = StoredPositive(damageKey_, idamage);
    dcucost = StoredPositive(damageCostKey_, damagecost);
    scucost = StoredPositive(speedCostKey_, speedcost);
    const float interval = store.GetFloat(speedKey_, ispeed);
    speed = std::isfinite(interval) && interval > 0 ? interval : ispeed;
    speedpercent = StoredPositive(percentKey_, percentspeed);
    healthup = store.GetInt(healthupKey_, 0);
    damageup = store.GetInt(damageupKey_, 0);
    speedup = store.GetInt(speedupKey_, 0);
    upgradecount = store.GetInt(upCountKey_, 0);
}

// ---- each frame --------------------------------------------------------------------------

void UpgradePanel::Update() {
    stars = prefs::Current().GetInt(store_key::kTotalStars, 0);

    using hangar::SetText;
    SetText(Player1health, std::to_string(health) + "/" + std::to_string(c_.healthMax));
    SetText(Player1Speed, std::to_string(speedpercent) + "BPS");
    SetText(Player1Damage, std::to_string(damage) + "/" + std::to_string(c_.damageMax));
    SetText(upgradecost, std::to_string(cucost));
    SetText(DamageCost, std::to_string(dcucost));
    SetText(SpeedCost, std::to_string(scucost));

    hangar::SetFill(UpgradeHealthBar, maxhealth > 0 ? health / maxhealth : 0);
    hangar::SetFill(UpgradeDamageBar, maxdamage > 0 ? damage / maxdamage : 0);
    hangar::SetFill(UPgradeSpeedBar, RateDivisor() > 0 ? speedpercent / RateDivisor() : 0);

    // At the top of a track its button gives way to "Max" (past the top too: a stored value
    // the game never writes must not leave a button that can do nothing).
    auto maxed = [](bool atMax, const engine::ObjectRef& button, const engine::ObjectRef& label) {
        if (!atMax) return;
        hangar::Show(button, false);
        SetText(label, "Max");
        hangar::Show(label, true);
    };
    maxed(health >= c_.healthMax, HealthUpgrade, HealthMax);
    maxed(damage >= c_.damageMax, DamageUpgrade, DamageMax);
    maxed(speedpercent >= c_.rateMax, SpeedUpgrade, SpeedMax);

    ResetCycleIfDone();

    hangar::SetInteractable(HealthUpgrade, healthup != 1);
    hangar::SetInteractable(SpeedUpgrade, speedup != 1);
    hangar::SetInteractable(DamageUpgrade, damageup != 1);
}

// A cycle ends after three upgrades (or more: a stored count the game never writes). A track at
// its maximum counts as done, so that a track maxed out of turn (from stored values the game
// never writes) cannot lock the other two for good.
void UpgradePanel::ResetCycleIfDone() {
    const bool anyBought = healthup == 1 || damageup == 1 || speedup == 1;
    auto done = [](int flag, bool atMax) { return flag == 1 || atMax; };
    const bool allDone = anyBought && done(healthup, health >= c_.healthMax) &&
                         done(damageup, damage >= c_.damageMax) &&
                         done(speedup, speedpercent >= c_.rateMax);
    if (upgradecount < 3 && !allDone) return;
    healthup = damageup = speedup = upgradecount = 0;
    prefs::Store& store = prefs::Current();
    store.SetInt(upCountKey_, 0);
    store.SetInt(healthupKey_, 0);
    store.SetInt(speedupKey_, 0);
    store.SetInt(damageupKey_, 0);
}

// ---- buying a step -----------------------------------------------------------------------

bool UpgradePanel::Affords(int price) {
    stars = prefs::Current().GetInt(store_key::kTotalStars, 0);
    if (stars >= price) return true;
    hangar::SetText(UpgradeStatus, "Not Enough Stars");
    StartCoroutine(UpGradeText());
    return false;
}

void UpgradePanel::Bought(int& price, const std::string& priceKey, int& flag,
                          const std::string& flagKey, const char* message) {
    stars -= price;
    price = Doubled(price);
    hangar::SetText(UpgradeStatus, message);
    StartCoroutine(UpGradeText());
    prefs::Store& store = prefs::Current();
    store.SetInt(priceKey, price);
    store.SetInt(store_key::kTotalStars, stars);
    flag = 1;
    store.SetInt(flagKey, 1);
    upgradecount = SaturatingAdd(upgradecount, 1);
    store.SetInt(upCountKey_, upgradecount);
    RaiseMissionCounters();
}

// Each track: bought at most once per cycle (a second press in the same frame finds the flag
// already set), then the star test, then the track's limit.
void UpgradePanel::Playerhealth() {
    if (healthup == 1 || !Affords(cucost) || health >= c_.healthMax) return;
    health = std::min(health + c_.healthStep, c_.healthMax);
    prefs::Current().SetInt(healthKey_, health);
    Bought(cucost, upCostKey_, healthup, healthupKey_, "Upgrade Successful");
}

void UpgradePanel::PlayerDamage() {
    if (damageup == 1 || !Affords(dcucost) || damage >= c_.damageMax) return;
    damage = std::min(damage + c_.damageStep, c_.damageMax);
    prefs::Current().SetInt(damageKey_, damage);
    Bought(dcucost, damageCostKey_, damageup, damageupKey_, "Upgrade Successful");
}

void UpgradePanel::PlayerSpeed() {
    if (speedup == 1 || !Affords(scucost)) return;
    // The rate display's top ends the track too: its button is hidden there.
    if (!(static_cast<double>(speed) > c_.intervalLimit) || speedpercent >= c_.rateMax) return;
    speed -= c_.intervalStep;
    speedpercent += c_.rateStep;
    prefs::Store& store = prefs::Current();
    store.SetFloat(speedKey_, speed);
    store.SetInt(percentKey_, speedpercent);
    Bought(scucost, speedCostKey_, speedup, speedupKey_, "Speed Incresed");
}

void UpgradePanel::Add1000() {
    stars = SaturatingAdd(prefs::Current().GetInt(store_key::kTotalStars, 0), c_.add1000Stars);
    prefs::Current().SetInt(store_key::kTotalStars, stars);
}

engine::Routine UpgradePanel::UpGradeText() {
    hangar::Show(UpgradeStatus, true);
    co_await engine::WaitForSeconds{kStatusSeconds};
    hangar::Show(UpgradeStatus, false);
}
