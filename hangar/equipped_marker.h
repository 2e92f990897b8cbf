// On a ship's equip control in the hangar: while that ship is the one the next run flies, its
// equip button gives way to an "equipped" badge.
#pragma once

#include "platform/engine/component.h"

class EquippedMarker : public engine::Component {
    COMPONENT(EquippedMarker)
public:
    static void Reflect(reflect::Builder<EquippedMarker>& b);

    int ship = 1;                   // 1 to 5
    engine::ObjectRef EquipButton;  // shown while another ship is equipped
    engine::ObjectRef Badge;        // shown while this one is

    void Update() override;
};
