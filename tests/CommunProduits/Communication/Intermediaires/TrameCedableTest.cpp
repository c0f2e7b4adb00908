// Who may take a received frame: only the last hand-on of the very payload it offers, and only
// while the frame still holds it.

#include "CommunProduits/Communication/Intermediaires/TrameCedable.h"

#include <gtest/gtest.h>

#include <utility>

#include "CommunProduits/Communication/Interlocuteurs/RemiseFinale.h"

namespace {

TEST(TrameCedable, OnlyTheLastHandOnOfItsOwnPayloadTakesIt) {
  TBytes trame(100, 7);
  const std::span<const uint8_t> donnees = std::span<const uint8_t>(trame).subspan(60);
  const TTrameCedable offre(trame, donnees);
  EXPECT_EQ(TTrameCedable::Trame(donnees), nullptr) << "no hand-on under way";
  {
    const TRemiseFinale autre(std::span<const uint8_t>(trame).subspan(61));
    EXPECT_EQ(TTrameCedable::Trame(donnees), nullptr) << "another message handed on";
  }
  {
    const TRemiseFinale remise(donnees);
    EXPECT_EQ(TTrameCedable::Trame(donnees.first(39)), nullptr) << "part of the payload";
    EXPECT_EQ(TTrameCedable::Trame(donnees), &trame);
    {
      // A hand-on nested in it, of other bytes, hides it.
      const TBytes ailleurs(40, 1);
      const TRemiseFinale imbriquee(ailleurs);
      EXPECT_EQ(TTrameCedable::Trame(donnees), nullptr);
    }
    EXPECT_EQ(TTrameCedable::Trame(donnees), &trame);
    const TBytes prise = std::move(trame);
    EXPECT_EQ(TTrameCedable::Trame(donnees), nullptr) << "taken already";
  }
}

TEST(TrameCedable, AnInnerOfferHidesTheOuterOneUntilItEnds) {
  TBytes externe(80, 1);
  TBytes interne(80, 2);
  const std::span<const uint8_t> donneesExterne = std::span<const uint8_t>(externe).subspan(44);
  const TTrameCedable offreExterne(externe, donneesExterne);
  const TRemiseFinale remise(donneesExterne);
  {
    const TTrameCedable offreInterne(interne, std::span<const uint8_t>(interne).subspan(44));
    EXPECT_EQ(TTrameCedable::Trame(donneesExterne), nullptr);
  }
  EXPECT_EQ(TTrameCedable::Trame(donneesExterne), &externe);
}

}  // namespace
