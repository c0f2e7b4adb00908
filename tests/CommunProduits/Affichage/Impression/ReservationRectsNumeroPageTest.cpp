/*
 * Checks the store of rectangles reserved for page numbers, looked up by page, along with its
 * default settings. The last rectangle is a separate value: setting it neither adds a page nor
 * changes one.
 */
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"

#include <gtest/gtest.h>

namespace {

TEST(TReservationRectsNumeroPage, TheFirstReservationOfAPageWins) {
  TReservationRectsNumeroPage reservations;
  EXPECT_EQ(reservations.GetDernierRect(), TRect());
  reservations.SetDernierRect({1, 1, 2, 2});
  // The rectangle just set belongs to no page, so the count stays at zero.
  EXPECT_EQ(reservations.GetNombreElements(), 0);

  reservations.AjouterPage(1, {0, 900, 100, 950});
  reservations.AjouterPage(2, {0, 900, 100, 950});
  // A second reservation for page 1 is ignored and the rectangle at 900 stays.
  reservations.AjouterPage(1, {0, 10, 100, 60});
  EXPECT_EQ(reservations.GetRectPageNumero(1), (TRect{0, 900, 100, 950}));
  // A page without a reservation gives an empty rectangle, not an error.
  EXPECT_EQ(reservations.GetRectPageNumero(3), TRect());
  reservations.SetDernierRect({5, 5, 50, 50});
  EXPECT_EQ(reservations.GetDernierRect(), (TRect{5, 5, 50, 50}));
  EXPECT_EQ(reservations.GetRectPageNumero(1), (TRect{0, 900, 100, 950}));

  reservations.Vider();
  EXPECT_EQ(reservations.GetNombreElements(), 0);
  EXPECT_EQ(reservations.GetRectPageNumero(2), TRect());
}

TEST(TReservationRectsNumeroPage, Defaults) {
  const TReservationRectsNumeroPage reservations;
  EXPECT_EQ(reservations.Police.Nom, u"Arial");
  EXPECT_EQ(reservations.Police.TailleSouhaitee, 8);
  EXPECT_EQ(reservations.Police.TailleMin, 3);
  EXPECT_EQ(reservations.Alignement, taRightJustify);
  EXPECT_TRUE(reservations.AvecPageTotale && reservations.LibellePage);
  EXPECT_FALSE(reservations.AvecPageDeDocumentUnique);
  EXPECT_EQ(TReservationRectsNumeroPage::StrPage(), u"Page");
}

}  // namespace
