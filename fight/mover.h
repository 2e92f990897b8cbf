// Scripted movement for enemies, mini-bosses and bosses, configured per template:
//   Fall   - down at `speed`, swaying sideways by `amplitude.x` at `frequency.x` Hz; with
//            `towardShip` on a slant that crosses where the ship was when it came into play;
//   Hover  - down at `speed` to `holdY`, then a Lissajous figure around that point
//            (`amplitude`, `frequency` per axis, `phase` in radians);
//   Strafe - down to `holdY`, then slides toward the ship's x at up to `speed`, bobbing by
//            `amplitude.y`, within +-`amplitude.x` of the centre;
//   Orbit  - down to `holdY`, then circles it with radii `amplitude` at `frequency.x` Hz.
// Stands still during game over, like everything that fights. With a `hudBand` the holding
// line is lowered where needed (when the movement starts) so that the object, `reach` above its
// centre, stays below the band the heads-up display takes over its whole figure.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

enum class MovePattern { Fall, Hover, Strafe, Orbit };

template <>
struct reflect::EnumNames<MovePattern> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Fall", 0}, {"Hover", 1}, {"Strafe", 2}, {"Orbit", 3}};
    }
};

class Mover : public engine::Component {
    COMPONENT(Mover)
public:
    static void Reflect(reflect::Builder<Mover>& b);

    MovePattern pattern = MovePattern::Fall;
    float speed = 1;  // world units per second (descent, entry, strafe)
    float holdY = 2.5f;
    engine::Vec2 amplitude{0, 0};
    engine::Vec2 frequency{0, 0};  // Hz
    float phase = 0;
    float hudBand = 0;        // canvas units at the top taken by the heads-up display (0: none)
    float reach = 0;          // how far the object's picture reaches above its centre
    bool towardShip = false;  // Fall: slant toward the ship's place at the start

    void Start() override;
    void Update() override;

private:
    engine::Vec2 anchor_;  // where the pattern is drawn around
    float time_ = 0;       // seconds since the pattern began (after the entry for hovering)
    bool entered_ = false;
    float drift_ = 0;  // sideways units per unit of descent (a slanted fall)
};
