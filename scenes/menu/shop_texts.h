// Texts of the shop screen (the components' own messages live with them).
#pragma once

namespace shop_texts {

inline constexpr const char* kTitle = "SHOP";
inline constexpr const char* kOffers = "LIMITED OFFERS";
inline constexpr const char* kOfferOver = "This offer is over";
inline constexpr const char* kStarterPack = "STARTER PACK";
inline constexpr const char* kStarterShips = "Unlocks PHEONIX and TERMITE";
inline constexpr const char* kStarterBalance = "Stars set to 5000";
inline constexpr const char* kPremiumPack = "PREMIUM PACK";
inline constexpr const char* kPremiumShips = "Unlocks all four ships";
inline constexpr const char* kPremiumBalance = "Gems set to 250";
// The question of a pack that would lower a balance (its text comes from PackQuestion).
inline constexpr const char* kPackQuestionTitle = "ARE YOU SURE?";
inline constexpr const char* kTakeIt = "TAKE IT";
inline constexpr const char* kKeepMyStars = "KEEP MY STARS";
inline constexpr const char* kEndsIn = "ENDS IN";
inline constexpr const char* kGemPacks = "GEM PACKS";
inline constexpr const char* kStarExchange = "STAR EXCHANGE";
inline constexpr const char* kExchangeNote = "Trade gems for stars";
inline constexpr const char* kNoAdsTitle = "NO ADS";
inline constexpr const char* kNoAdsLine = "No adverts between runs";
// Used twice: on the note in the button's place and on the caption behind the card.
inline constexpr const char* kAdsOff = "ADVERTS ARE OFF";
// No payment service exists: every control that grants something says so.
inline constexpr const char* kFree = "FREE";
inline constexpr const char* kFreeInThisEdition = "FREE IN THIS EDITION";
// Sentence case for the section note; the capitals above are for buttons.
inline constexpr const char* kFreeShort = "Free in this edition";
inline constexpr const char* kFreeNote = "Free in this edition: no payment is ever taken";

}  // namespace shop_texts
