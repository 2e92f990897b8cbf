// The moving picture of a house advert. The platform draws the advert's frame (shade, title,
// countdown, close control); the game supplies the clip that plays in it, made of UI objects
// under a stage, and moves them each frame by the advert's real time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ads {

class HouseAdFilm {
public:
    virtual ~HouseAdFilm() = default;
    // Makes the clip's objects under `stage` (a UI element), for the advert number `number`
    // (0, 1, 2, ...: a different advert each time).
    virtual void Build(engine::World& world, engine::GameObject& stage, int number) = 0;
    // Shows the clip `seconds` of real time after it started (0 to the advert's length).
    virtual void Play(double seconds) = 0;
    // What the advert says: a title and a line, both about what the game has.
    virtual std::string title() const = 0;
    virtual std::string line() const = 0;
};

// The game registers how its films are made (at start-up); house adverts without one show a
// still card.
void SetHouseAdFilmMaker(std::function<std::unique_ptr<HouseAdFilm>()> maker);
std::unique_ptr<HouseAdFilm> MakeHouseAdFilm();

// The game names its placements that grant nothing (interstitials, at start-up): their house
// advert says when it ends instead of promising a reward, and its close control closes at once.
void SetHouseAdPlacementsWithoutReward(std::vector<std::string> placements);
bool HouseAdGrantsReward(const std::string& placement);

}  // namespace ads
