/*
 * Gives the full health of the ship with the saved number; each value is 0 until a ship of that
 * class has run Start.
 */
#include "run/ship_full_health.h"

#include "ships/player_ship.h"

float ShipFullHealth(int savedPlayer) {
    switch (savedPlayer) {
        case 2:
            return static_cast<float>(Player2::PlayerHealth);
        case 3:
            return static_cast<float>(Player3::PlayerHealth);
        case 4:
            return static_cast<float>(Player4::PlayerHealth);
        case 5:
            return static_cast<float>(Player5::PlayerHealth);
        // Number 1 and any unknown number get ship 1.
        default:
            return static_cast<float>(Player::PlayerHealth);
    }
}
