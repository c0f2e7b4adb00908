/*
 * Fixes the texts, names and widths attached to the columns of a connected-users list, and the
 * image name chosen for a product and application kind. The column functions are checked in both
 * directions from one table. The image lookup goes through an object that has to be initialised
 * before it returns any name.
 */
#include "CommunProduits/ServicesServeur/ColonnesUtilisateursConnectes.h"

#include <gtest/gtest.h>

namespace {

using C = TypeColonneUtilisateurConnecte;

TEST(ColonnesUtilisateursConnectes, LibellesLargeursEtNoms) {
  struct TCas {
    C Colonne;
    const char16_t* Nom;
    const char16_t* Libelle;
    const char16_t* LibelleLong;
    int32_t Largeur;
  };
  const TCas cas[] = {
      {C::TCUC_Poste, u"TCUC_Poste", u"Poste", u"Poste", 130},
      {C::TCUC_NomUtil, u"TCUC_NomUtil", u"Utilisateur", u"Utilisateur", 150},
      {C::TCUC_Base, u"TCUC_Base", u"Base", u"Base", 170},
      {C::TCUC_Mode, u"TCUC_Mode", u"Mode", u"Mode", 70},
      {C::TCUC_EtatCnx, u"TCUC_EtatCnx", u"État", u"État", 150},
      {C::TCUC_DureeCnx, u"TCUC_DureeCnx", u"Durée", u"Durée", 55},
      {C::TCUC_Appli, u"TCUC_Appli", u"Appli.", u"Application connectée", 85},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(NomColonneUtilisateurConnecte(c.Colonne), c.Nom);
    EXPECT_EQ(ColonneUtilisateurConnecteDeNom(c.Nom), c.Colonne);
    EXPECT_EQ(Libelle(c.Colonne), c.Libelle);
    EXPECT_EQ(LibelleLong(c.Colonne), c.LibelleLong);
    EXPECT_EQ(LargeurParDefaut(c.Colonne), c.Largeur);
  }
  // Lookup by name ignores case but needs the full name with its prefix. An empty or unknown name
  // yields TCUC_Poste instead of an error, so a caller cannot tell such a name from a real request
  // for that column.
  EXPECT_EQ(ColonneUtilisateurConnecteDeNom(u"tcuc_appli"), C::TCUC_Appli);
  EXPECT_EQ(ColonneUtilisateurConnecteDeNom(u""), C::TCUC_Poste);
  EXPECT_EQ(ColonneUtilisateurConnecteDeNom(u"Appli"), C::TCUC_Poste);
  const auto autre = static_cast<C>(7);
  // A value outside the table still gets a usable width of 80, with empty labels.
  EXPECT_EQ(LargeurParDefaut(autre), 80);
  EXPECT_TRUE(Libelle(autre).empty());
  EXPECT_TRUE(LibelleLong(autre).empty());
}

TEST(ColonnesUtilisateursConnectes, ImagesDesApplications) {
  using P = TypeProduitMorvane;
  using G = TypeGenreApplicationVesk;
  const auto gestion =
      CreerReference<IGestionColonneApplication, TGestionColonneApplicationBRX>();
  EXPECT_TRUE(gestion->GetNomImage(P::PKW_QOV, G::GAI_Client).empty());
  gestion->Initialiser();
  // The repeated call checks that initialising twice neither fails nor disturbs the names looked
  // up below.
  gestion->Initialiser();
  EXPECT_TRUE(gestion->ColonneVisible());
  EXPECT_EQ(gestion->GetNomImage(P::PKW_QOV, G::GAI_Client), u"IconeClientQOV");
  EXPECT_EQ(gestion->GetNomImage(P::PKW_VORNET, G::GAI_Vevezo), u"IconeVevezoVT");
  EXPECT_EQ(gestion->GetNomImage(P::PKW_QOV, G::GAI_ServeurHttp), u"IconeVTNet");
  EXPECT_EQ(gestion->GetNomImage(P::PKW_VORNET, G::GAI_ServeurHttp), u"IconeVTNet");
  EXPECT_EQ(gestion->GetNomImage(P::PKW_VORNETPRIM, G::GAI_Client), u"IconeClientVTPrim");
  // A pair with no image gives an empty string, the same answer as before initialisation.
  EXPECT_TRUE(gestion->GetNomImage(P::PKW_VORNETPRIM, G::GAI_Vevezo).empty());
}

}  // namespace
