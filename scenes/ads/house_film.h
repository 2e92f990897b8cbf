// The clip of the game's house advert: a ship of the fleet fighting its way up a starfield,
// drawn with the game's own pictures, and what the advert says about the game.
#pragma once

#include <memory>

#include "platform/ads/house_ad_film.h"

std::unique_ptr<ads::HouseAdFilm> MakeHouseAdFilm();
