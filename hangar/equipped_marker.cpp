/*
 * Compares this control's ship with the one the current selection flies, every frame, so equipping
 * another ship updates each marker without any message between them.
 */
#include "hangar/equipped_marker.h"

#include "hangar/player_selection.h"
#include "hangar/scene_refs.h"

REGISTER_COMPONENT(EquippedMarker);

void EquippedMarker::Reflect(reflect::Builder<EquippedMarker>& b) {
    b.field("ship", &EquippedMarker::ship)
        .field("EquipButton", &EquippedMarker::EquipButton)
        .field("Badge", &EquippedMarker::Badge);
}

void EquippedMarker::Update() {
    // A selection of 0 counts as ship 1.
    const bool equipped = PlayerSelection::ShipFlown(PlayerSelection::PlayerSelected) == ship;
    hangar::Show(EquipButton, !equipped);
    hangar::Show(Badge, equipped);
}
