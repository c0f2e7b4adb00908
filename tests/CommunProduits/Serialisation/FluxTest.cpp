/*
 * Checks a memory stream's contents and position after writes, and its lending of bytes in place.
 * Both depend on a position that may be set beyond the end.
 */
#include "CommunProduits/Serialisation/Flux.h"

#include <gtest/gtest.h>

namespace {

// A write at a position: what the stream then holds, and where it stands.
struct TCasEcriture {
  const char* Nom;
  TBytes Avant;
  uint64_t Position;
  TBytes Ecrit;
  TBytes Apres;
  uint64_t PositionApres;
};

TEST(FluxMemoire, WritesOverwriteThenExtendAndFillAGapWithZeros) {
  const TCasEcriture cas[] = {
      {"inside", {1, 2, 3}, 0, {9}, {9, 2, 3}, 1},
      {"to the end", {1, 2, 3}, 1, {8, 9}, {1, 8, 9}, 3},
      {"across the end", {1, 2, 3}, 2, {8, 9}, {1, 2, 8, 9}, 4},
      {"at the end", {1}, 1, {5, 6}, {1, 5, 6}, 3},
      {"past the end", {1}, 3, {7}, {1, 0, 0, 7}, 4},
      {"nothing, inside", {1, 2}, 1, {}, {1, 2}, 1},
      {"nothing, past the end", {1}, 3, {}, {1}, 3},
  };
  // Moving past the end adds nothing by itself. Writing 7 at position 3 of {1} gives {1, 0, 0, 7},
  // while an empty write there leaves {1}.
  for (const TCasEcriture& c : cas) {
    TFluxMemoire flux(c.Avant);
    flux.SetPosition(c.Position);
    EXPECT_EQ(flux.Ecrire(c.Ecrit.data(), c.Ecrit.size()), c.Ecrit.size()) << c.Nom;
    EXPECT_EQ(flux.Octets(), c.Apres) << c.Nom;
    EXPECT_EQ(flux.Position(), c.PositionApres) << c.Nom;
  }
}

TEST(FluxMemoire, BytesLentInPlaceOnlyWhenAllAreThere) {
  TFluxMemoire flux(TBytes{1, 2, 3});
  flux.SetPosition(1);
  // Two bytes remain, so a request for three fails whole and the position stays.
  EXPECT_EQ(flux.LireSurPlace(3), nullptr);
  EXPECT_EQ(flux.Position(), 1u);
  const uint8_t* octets = flux.LireSurPlace(2);
  ASSERT_NE(octets, nullptr);
  EXPECT_EQ(octets[0], 2);
  EXPECT_EQ(flux.Position(), 3u);
  EXPECT_NE(flux.LireSurPlace(0), nullptr) << "none asked at the end";
  flux.SetPosition(5);
  // Past the end, even zero bytes give null.
  EXPECT_EQ(flux.LireSurPlace(0), nullptr);
  EXPECT_EQ(flux.Position(), 5u);
}

}  // namespace
