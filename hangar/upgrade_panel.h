// What the five upgrade panels share: one ship's three upgrade tracks (health, damage and fire
// rate), bought with stars in cycles. A track bought in the current cycle stays disabled until
// the other two have been bought too; then all three open again. The panels differ only in
// their row of hangar/upgrade_table.h (keys and constants).
//
// Stored values the game never writes give a sound default rather than a free or lost step: a
// value or price of 0 or less (or an interval that is not a positive number) reads as the
// panel's default, prices stop doubling at the 32-bit limit, every purchase pays from the
// balance as stored at that moment, a track is bought at most once per cycle even when two
// presses arrive in one frame, and a track at (or past) its maximum counts as done for the cycle.
#pragma once

#include <string>

#include "hangar/upgrade_table.h"
#include "platform/engine/component.h"

class UpgradePanel : public engine::Component {
public:
    // ---- the ship's values and prices ----
    int health = 0, damage = 0, speedpercent = 0;
    float speed = 0;  // the fire interval, seconds
    int cucost = 0, dcucost = 0, scucost = 0;
    // ---- the cycle ----
    int healthup = 0, damageup = 0, speedup = 0, upgradecount = 0;
    int stars = 0;  // the stored TotalStars, refreshed each frame

    // ---- defaults (the panel's row of the constants table) ----
    int ihealth = 0, idamage = 0;
    float ispeed = 0;
    int percentspeed = 0, upcost = 0, damagecost = 0, speedcost = 0;
    float maxhealth = hangar::kHealthBarDivisor, maxdamage = hangar::kDamageBarDivisor;

    // ---- display (scene references) ----
    engine::ObjectRef Player1health, Player1Speed, Player1Damage;  // texts: current values
    engine::ObjectRef upgradecost, DamageCost, SpeedCost;          // texts: prices
    engine::ObjectRef UpgradeStatus;                               // text: the status message
    engine::ObjectRef HealthMax, DamageMax, SpeedMax;              // texts: "Max"
    engine::ObjectRef UpgradeHealthBar, UpgradeDamageBar, UPgradeSpeedBar;  // images (fill)
    engine::ObjectRef HealthUpgrade, DamageUpgrade, SpeedUpgrade;           // buttons

    void Start() override;
    void Update() override;

    // Controls.
    void Playerhealth();
    void PlayerDamage();
    void PlayerSpeed();
    void Add1000();
    engine::Routine UpGradeText();

    const hangar::UpgradeConstants& constants() const { return c_; }
    int ship() const;  // 1 to 5

protected:
    explicit UpgradePanel(const hangar::UpgradeConstants& constants);

    // The divisor of the rate bar (`maxspeed` on ship 1's panel, `maxspeedpercent` on others).
    virtual float RateDivisor() const = 0;
    // Raises the mission upgrade counters whose gate mission is completed.
    virtual void RaiseMissionCounters() = 0;

    // The fields every panel shows to the scenario runner, by their names.
    template <class T>
    static void ReflectPanel(reflect::Builder<T>& b);

private:
    template <class T, class F>
    static void Field(reflect::Builder<T>& b, const char* name, F UpgradePanel::*member) {
        b.field(name, static_cast<F T::*>(member));
    }
    template <class T>
    static void Method(reflect::Builder<T>& b, const char* name, void (UpgradePanel::*m)()) {
        b.method(name, static_cast<void (T::*)()>(m));
    }

    std::string Key(const char* base) const { return base + std::string(c_.keySuffix); }
    // Reads TotalStars afresh; false (and "Not Enough Stars") when it is below `price`.
    bool Affords(int price);
    // Pays `price` from `stars` and doubles it; shows `message`; stores the price, TotalStars,
    // the track's flag and the cycle count; raises the mission counters.
    void Bought(int& price, const std::string& priceKey, int& flag, const std::string& flagKey,
                const char* message);
    void ResetCycleIfDone();

    const hangar::UpgradeConstants& c_;
    std::string healthKey_, damageKey_, speedKey_, percentKey_, upCostKey_, damageCostKey_,
        speedCostKey_, healthupKey_, damageupKey_, speedupKey_, upCountKey_;
};

template <class T>
void UpgradePanel::ReflectPanel(reflect::Builder<T>& b) {
    Field(b, "health", &UpgradePanel::health);
    Field(b, "damage", &UpgradePanel::damage);
    Field(b, "speedpercent", &UpgradePanel::speedpercent);
    Field(b, "speed", &UpgradePanel::speed);
    Field(b, "cucost", &UpgradePanel::cucost);
    Field(b, "dcucost", &UpgradePanel::dcucost);
    Field(b, "scucost", &UpgradePanel::scucost);
    Field(b, "healthup", &UpgradePanel::healthup);
    Field(b, "damageup", &UpgradePanel::damageup);
    Field(b, "speedup", &UpgradePanel::speedup);
    Field(b, "upgradecount", &UpgradePanel::upgradecount);
    Field(b, "stars", &UpgradePanel::stars);
    Field(b, "ihealth", &UpgradePanel::ihealth);
    Field(b, "idamage", &UpgradePanel::idamage);
    Field(b, "ispeed", &UpgradePanel::ispeed);
    Field(b, "percentspeed", &UpgradePanel::percentspeed);
    Field(b, "upcost", &UpgradePanel::upcost);
    Field(b, "damagecost", &UpgradePanel::damagecost);
    Field(b, "speedcost", &UpgradePanel::speedcost);
    Field(b, "maxhealth", &UpgradePanel::maxhealth);
    Field(b, "maxdamage", &UpgradePanel::maxdamage);
    Field(b, "Player1health", &UpgradePanel::Player1health);
    Field(b, "Player1Speed", &UpgradePanel::Player1Speed);
    Field(b, "Player1Damage", &UpgradePanel::Player1Damage);
    Field(b, "upgradecost", &UpgradePanel::upgradecost);
    Field(b, "DamageCost", &UpgradePanel::DamageCost);
    Field(b, "SpeedCost", &UpgradePanel::SpeedCost);
    Field(b, "UpgradeStatus", &UpgradePanel::UpgradeStatus);
    Field(b, "HealthMax", &UpgradePanel::HealthMax);
    Field(b, "DamageMax", &UpgradePanel::DamageMax);
    Field(b, "SpeedMax", &UpgradePanel::SpeedMax);
    Field(b, "UpgradeHealthBar", &UpgradePanel::UpgradeHealthBar);
    Field(b, "UpgradeDamageBar", &UpgradePanel::UpgradeDamageBar);
    Field(b, "UPgradeSpeedBar", &UpgradePanel::UPgradeSpeedBar);
    Field(b, "HealthUpgrade", &UpgradePanel::HealthUpgrade);
    Field(b, "DamageUpgrade", &UpgradePanel::DamageUpgrade);
    Field(b, "SpeedUpgrade", &UpgradePanel::SpeedUpgrade);
    Method(b, "Playerhealth", &UpgradePanel::Playerhealth);
    Method(b, "PlayerDamage", &UpgradePanel::PlayerDamage);
    Method(b, "PlayerSpeed", &UpgradePanel::PlayerSpeed);
    Method(b, "Add1000", &UpgradePanel::Add1000);
    b.routine("UpGradeText", static_cast<engine::Routine (T::*)()>(&UpgradePanel::UpGradeText));
}
