#include "CommunProduits/Objets/Declarations/Telephone.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/Declarations/TicketAssistance.h"

namespace {

TEST(Telephone, DigitsOnlyAndTheLastTwelve) {
  EXPECT_EQ(ChiffresSeuls(u"+33 (0)6-12 34.56 78"), u"330612345678");
  const TypeTelephone telephone(u"+33", u"06 12 34 56 78 90 12");
  EXPECT_EQ(telephone.GetIndicatif(), u"33");
  EXPECT_EQ(telephone.GetNumero(), u"123456789012");
  EXPECT_EQ(telephone.NumeroFormate(), u"12 34 56 78 90 12");
  EXPECT_EQ(TypeTelephone(u"", u"0612345678").NumeroFormate(), u"06 12 34 56 78");
  EXPECT_EQ(TypeTelephone(u"", u"123").NumeroFormate(), u"1 23");
  EXPECT_EQ(TypeTelephone(u"", u"").NumeroFormate(), u"");
  EXPECT_EQ(telephone.IndicatifFormate(), u"(+  33)");
  EXPECT_FALSE(TypeTelephone(u"", u"").EstNumeroValable());
  EXPECT_FALSE(TypeTelephone(u"", u"0000").EstNumeroValable());
  EXPECT_TRUE(TypeTelephone(u"", u"0012").EstNumeroValable());
  EXPECT_EQ(FormaterAvecMasque(u"12345", u"99-99;0;_"), u"12-34");
  EXPECT_EQ(FormaterAvecMasque(u"12345", u"!99-99;0;_"), u"23-45");
}

TEST(Telephone, SupportTicketForms) {
  const struct {
    const char16_t* Ticket;
    bool Obligatoire;
    bool Valide;
  } cas[] = {
      {u"", false, true},
      {u"  ", false, true},
      {u"", true, false},
      {u"1234-A564", true, true},
      {u" 1-G9 ", true, true},
      {u"1-C9", true, true},
      {u"#42", true, true},
      {u"42", true, true},
      {u"0-A5", true, false},
      {u"12-B5", true, false},
      {u"12-a5", true, false},
      {u"12-A05", true, false},
      {u"#", true, false},
      {u"12\n3", true, false},
      {u"1234567890123456789-A1", true, true},
      {u"12345678901234567890-A1", true, false},
  };
  for (const auto& c : cas) {
    String message = u"ancien";
    EXPECT_EQ(VerifierNumeroTicket(c.Ticket, u"1", c.Obligatoire, message), c.Valide)
        << EnUtf8(c.Ticket);
    EXPECT_EQ(message.empty(), c.Valide) << EnUtf8(c.Ticket);
  }
  String message;
  EXPECT_FALSE(VerifierNumeroTicket(u"12-B5", u"00123", false, message));
  EXPECT_EQ(
      message,
      u"Le format du numéro de ticket est incorrect (exemple : 123-A564 ou #12356 ou 12356).");
  VerifierNumeroTicket(u"x", u"12a", false, message);
  EXPECT_NE(message.find(u"16335-A564"), String::npos);
  VerifierNumeroTicket(u"x", u"000", false, message);
  EXPECT_NE(message.find(u"(exemple : 0-A564"), String::npos);
}

TEST(Telephone, ConnectionStatesAndProductSets) {
  using enum TypeStatutConnexion;
  EXPECT_EQ(LibelleStatutConnexion(AutoriseModif), u"Connecté en modification");
  EXPECT_EQ(LibelleStatutConnexion(AutoriseModifRestreinte), u"Connecté en modification");
  EXPECT_EQ(LibelleStatutConnexion(AutoriseConsult), u"Connecté en consultation");
  for (TypeStatutConnexion statut : {DemandeModif, DemandeModifRestreinte, DemandeConsult,
                                     NonAutorise, DemandeInvite, DemandeAdmin, DemandeAutomatique})
    EXPECT_EQ(LibelleStatutConnexion(statut), u"Connexion en cours");
  EXPECT_EQ(KTypeInfo<TypeStatutConnexion>.Taille, 1u);
  TypeProduitsMorvane produits{TypeProduitMorvane::PKW_QOV, TypeProduitMorvane::PKW_CONSOLEHEBKJ};
  EXPECT_EQ(sizeof(produits), 4u) << "18 values: three bytes, stored in four";
  EXPECT_TRUE(produits.Contient(TypeProduitMorvane::PKW_CONSOLEHEBKJ));
  EXPECT_FALSE(produits.Contient(TypeProduitMorvane::PKW_ZX));
}

}  // namespace
