// Rules shared by everything in the fight: which ship is in play, what counts as a player
// bullet or a ship, the damage a bullet deals to the mini-boss and the boss, and the
// countdown pattern of every spawner slot, gun and encounter.
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace fight {

// The ship in play by GameManager.savedPlayer: 2 to 5 give "Player2" ... "Player5", 0 and 1
// give "Player", anything else gives none. Only shown ships are found.
engine::ObjectRef FindShip();
// The tag the ship lookup searches for, or empty when savedPlayer names no ship.
std::string_view ShipTag();

bool IsShip(std::string_view tag);
// "Shootable" and "Player2_Bullet" ... "Player5_Bullet".
bool IsPlayerBullet(std::string_view tag);
// The damage a player bullet with this tag deals to the mini-boss or the boss (the ship's
// GameManager.damage ... damage4); 0 for any other tag.
float BulletDamage(std::string_view tag);

// Between fights: neither a mini-boss nor a boss fight is on.
bool BetweenFights();

// One countdown step: subtract `dt` when `counts`, then, whether or not it counted, fire at
// <= 0 and reload. Returns true when the countdown fired.
inline bool Countdown(float& countdown, float reload, float dt, bool counts = true) {
    if (counts) countdown -= dt;
    if (countdown > 0) return false;
    countdown = reload;
    return true;
}

}  // namespace fight
