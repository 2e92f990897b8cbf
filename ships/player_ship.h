// The five ships: ship 1 is `Player`, ships 2 to 5 are `Player2` ... `Player5`, the same ship
// with the values of their row of the ship table (ship_table.h).
#pragma once

#include "ships/ship_controller.h"

class Player : public ShipController<1> {
    COMPONENT(Player)
public:
    static void Reflect(reflect::Builder<Player>& b) { ReflectShip(b, &PlayerHealth); }
};

class Player2 : public ShipController<2> {
    COMPONENT(Player2)
public:
    static void Reflect(reflect::Builder<Player2>& b) { ReflectShip(b, &PlayerHealth); }
};

class Player3 : public ShipController<3> {
    COMPONENT(Player3)
public:
    static void Reflect(reflect::Builder<Player3>& b) { ReflectShip(b, &PlayerHealth); }
};

class Player4 : public ShipController<4> {
    COMPONENT(Player4)
public:
    static void Reflect(reflect::Builder<Player4>& b) { ReflectShip(b, &PlayerHealth); }
};

class Player5 : public ShipController<5> {
    COMPONENT(Player5)
public:
    static void Reflect(reflect::Builder<Player5>& b) { ReflectShip(b, &PlayerHealth); }
};
