// The class-wide full health of each ship (Player.PlayerHealth ... Player5.PlayerHealth), which
// the ships set when the scene starts and the respawn restores. Declared here for the run's
// controller; the ships make it (ships/ship_full_health.cpp).
#pragma once

// Full health of the ship flown for `savedPlayer` (2 to 5; anything else is ship 1).
float ShipFullHealth(int savedPlayer);
