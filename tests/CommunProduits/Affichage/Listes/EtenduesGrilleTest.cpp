/*
 * Checks the blocks that hold the sizes of a grid's rows or columns: element 0 is the number of
 * items and their sizes follow, so {2, 5, 6} describes two items. Resizing, insertion, refused
 * changes and moves are compared on the whole block, count included.
 */
#include "CommunProduits/Affichage/Listes/EtenduesGrille.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Listes/TypesListe.h"

namespace {

TEST(EtenduesGrille, GrowFromAbsentWithTheDefaultAndFreeAtZero) {
  TEtendues etendues;
  MettreAJourExtents(etendues, 3, 64);
  EXPECT_EQ(etendues, (TEtendues{3, 64, 64, 64}));
  etendues[2] = 10;
  MettreAJourExtents(etendues, 2, 64);
  EXPECT_EQ(etendues, (TEtendues{2, 64, 10}));
  MettreAJourExtents(etendues, 0, 64);
  EXPECT_TRUE(etendues.empty());
  // At zero the memory is given back too, not only the elements.
  EXPECT_EQ(etendues.capacity(), 0u);
}

void AttendreErreur(TEtendues& AEtendues, int32_t AIndex, int32_t AAmount,
                    const char16_t* AMessage) {
  // Copied first, to show that a refused change leaves the block as it was.
  const TEtendues avant = AEtendues;
  try {
    ModifierExtents(AEtendues, AIndex, AAmount, 7);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidListOperation& e) {
    EXPECT_EQ(e.Message(), AMessage);
  }
  EXPECT_EQ(AEtendues, avant);
}

TEST(EtenduesGrille, OutOfRangeChangesRaiseAndLeaveTheBlock) {
  TEtendues etendues{2, 5, 6};
  AttendreErreur(etendues, -1, 1, u"Index de grille hors limites");
  AttendreErreur(etendues, 3, 1, u"Index de grille hors limites");
  AttendreErreur(etendues, 2, -3, u"Trop de lignes ou colonnes supprimées");
  // Two items plus kEtenduesMax - 1 make one too many; the insertion below, one item smaller,
  // reaches the maximum exactly.
  AttendreErreur(etendues, 2, kEtenduesMax - 1, u"Grille trop grande pour l'opération");
  ModifierExtents(etendues, 2, kEtenduesMax - 2, 7);
  EXPECT_EQ(NombreExtents(etendues), kEtenduesMax);
  EXPECT_EQ(etendues[2], 6);
  EXPECT_EQ(etendues.back(), 7);
}

TEST(EtenduesGrille, MovingOneItemShiftsThoseBetween) {
  TEtendues etendues{4, 1, 2, 3, 4};
  DeplacerExtent(etendues, 0, 2);
  EXPECT_EQ(etendues, (TEtendues{4, 2, 3, 1, 4}));
  DeplacerExtent(etendues, 3, 0);
  EXPECT_EQ(etendues, (TEtendues{4, 4, 2, 3, 1}));
  TEtendues vide;
  // An empty block accepts a move without effect, whereas index 4 is refused below for four items,
  // numbered 0 to 3.
  DeplacerExtent(vide, 0, 3);
  EXPECT_TRUE(vide.empty());
  EXPECT_THROW(DeplacerExtent(etendues, 0, 4), EInvalidListOperation);
}

}  // namespace
