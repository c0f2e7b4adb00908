/*
 * Checks what a grid column holds after each of its Create methods: its list, titles, width, hint
 * and flags. The fixture puts two lists on one form, so that a column's list can come either from
 * the call or from the objects passed with it. Columns that a Create method adds to a list are
 * allocated with new and left to that list, while those that stay outside it live on the stack. A
 * small utility with fixed answers stands behind the columns that ask for their texts and width.
 */
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Counts its frees, so that a replaced column is seen gone.
class TColonneComptee final : public TKzInfoColonneClientGraphique {
 public:
  // Keeps a reference to the caller's counter, not a copy, so the counter must outlive the column:
  // the destructor still writes to it.
  explicit TColonneComptee(int32_t& ALiberations) : FLiberations(ALiberations) {}
  ~TColonneComptee() override { ++FLiberations; }

 private:
  int32_t& FLiberations;
};

// Gives fixed answers that are easy to recognise in a column, such as 77 for the width. Only the
// hint depends on the column name, which shows that the name reaches the utility. GetEditable
// answers false because a column without a utility reports true.
class TUtilitaireColonneEssai final
    : public TImplemente<TObjetInterfacable, IUtilitaireAffichageColonneStr> {
 public:
  TUtilitaireColonneEssai(String ATitreCourt, String ATitreLong)
      : TImplemente(true), FTitreCourt(std::move(ATitreCourt)), FTitreLong(std::move(ATitreLong)) {}

  String GetTitreCourt(StringView) override { return FTitreCourt; }
  String GetTitreLong(StringView) override { return FTitreLong; }
  int32_t GetLargeur(StringView) override { return 77; }
  String GetHint(StringView ANom) override { return u"hint " + String(ANom); }
  bool GetToujoursVisible(StringView) override { return true; }
  TGraphic* GetImage(StringView) override { return nullptr; }
  String GetChaineLargeurInitiale(StringView) override { return u"WWWW"; }
  bool GetEditable(StringView) override { return false; }

 private:
  String FTitreCourt;
  String FTitreLong;
};

class KzInfoColonneClientGraphique : public TBoucleFichesEssai {
 protected:
  // Only the two lists are kept as members. The form is a local here, reached later through the
  // lists placed on it.
  KzInfoColonneClientGraphique() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 600, 400);
    FListe = CreerComposant<TKzSkinListe>(fiche);
    FListe->SetParent(fiche);
    FAutreListe = CreerComposant<TKzSkinListe>(fiche);
    FAutreListe->SetParent(fiche);
  }

  // Pairs the utility with its interface identifier, the form in which CreateIO receives it. The
  // counted pointer in the returned set keeps the utility alive after this method ends.
  static TKzInfoColonneClientGraphique::TInterfaces AvecUtilitaire(String ACourt, String ALong) {
    IPtr<IInterface> utilitaire =
        CreerReference<IUtilitaireAffichageColonneStr, TUtilitaireColonneEssai>(ACourt, ALong);
    return {{IUtilitaireAffichageColonneStr::IID, utilitaire}};
  }

  TKzSkinListe* FListe = nullptr;
  TKzSkinListe* FAutreListe = nullptr;
};

TEST_F(KzInfoColonneClientGraphique, TheListConstructorsAddTheColumnAndANameTakenReplacesIt) {
  int32_t liberations = 0;
  TVeskListe& grille = *FListe->GetListe();
  // No delete follows: the list takes over the columns added to it and frees one when another
  // takes its name.
  auto* poste = new TColonneComptee(liberations);
  poste->CreateTitre(*FListe, {}, u"Poste", u"P.", u"Poste de travail", 130, u"hint", false,
                     nullptr);
  auto* base = new TKzInfoColonneClientGraphique;
  // An empty short title falls back on the other title, here "Base". The width is given as 12
  // characters, so it is read back with GetNombreDefaultChar and not as pixels.
  base->CreateNbChr(*FListe, {}, u"Base", u"", u"Base", u"", 12, false, nullptr);
  ASSERT_EQ(grille.GetColonnesCreation().Count(), 2);
  EXPECT_EQ(poste->QOVStringList, &grille);
  EXPECT_EQ(poste->TitreCourt, u"P.");
  EXPECT_EQ(poste->GetLargeurDefautDPI96(), 130);
  EXPECT_EQ(base->TitreCourt, u"Base") << "an empty title takes the other";
  EXPECT_EQ(base->GetNombreDefaultChar(), 12);

  auto* remplacante = new TKzInfoColonneClientGraphique;
  // Reusing the name "Poste" frees the first column, so poste must not be used after this call.
  // The new column takes over its place: the count stays 2, its index is 0 and its Numero, which
  // counts from 1, is 1.
  remplacante->CreateNom(*FListe, {}, u"Poste", 60, u"autre");
  EXPECT_EQ(liberations, 1) << "the column of that name is freed";
  ASSERT_EQ(grille.GetColonnesCreation().Count(), 2);
  EXPECT_EQ(grille.GetColonnesCreation()[0], remplacante);
  EXPECT_EQ(remplacante->Numero, 1);
  EXPECT_EQ(grille.GetColonnesOrdonnees().IndexOf(remplacante), 0);
  EXPECT_EQ(remplacante->HintCelluleTitre(), u"autre");
}

TEST_F(KzInfoColonneClientGraphique, AListInTheObjectsNeverChangesAGridAlreadySet) {
  // The objects name FAutreListe while the call names FListe. The list in the call wins, and the
  // other one must receive no column.
  const TKzInfoColonneClientGraphique::TObjets objets{{&TKzSkinListe::Classe(), FAutreListe}};
  auto* colonne = new TKzInfoColonneSuppressionDefinirColonnesAEradiquer;
  colonne->CreateNom(*FListe, objets, u"Mode", 70, u"");
  EXPECT_EQ(colonne->QOVStringList, FListe->GetListe());
  EXPECT_EQ(FAutreListe->GetListe()->GetColonnesCreation().Count(), 0);

  // With no list in the call, the one found in the objects becomes the column's list. The column
  // is not added to it, so nothing else owns it and it can live on the stack.
  TKzInfoColonneClientGraphique libre;
  libre.CreateIO(u"Libre", objets, {});
  EXPECT_EQ(libre.QOVStringList, FAutreListe->GetListe()) << "taken from the objects";
  EXPECT_EQ(FAutreListe->GetListe()->GetColonnesCreation().Count(), 0) << "but not added";
}

TEST_F(KzInfoColonneClientGraphique, CreateIOTakesWhatTheUtilityGivesOrOnlyItsName) {
  // Neither objects nor utility: the list stays null, the titles empty and the width 0, yet the
  // column is editable.
  TKzInfoColonneClientGraphique nue;
  nue.CreateIO(u"Nue", {}, {});
  EXPECT_EQ(nue.Nom, u"Nue");
  EXPECT_EQ(nue.QOVStringList, nullptr);
  EXPECT_EQ(nue.GetUtilColStr(), nullptr);
  EXPECT_TRUE(nue.TitreCourt.empty());
  EXPECT_EQ(nue.Largeur, 0);
  EXPECT_TRUE(nue.GetEditable());

  struct Cas {
    const char16_t* Court;
    const char16_t* Long;
    const char16_t* CourtAttendu;
    const char16_t* LongAttendu;
  };
  // A missing title takes the other one, in both directions: "" with "Utilisateur" gives
  // "Utilisateur" twice, and "Util." with "" gives "Util." twice. When both are given, each is
  // kept.
  for (const Cas& cas : {Cas{u"", u"Utilisateur", u"Utilisateur", u"Utilisateur"},
                         Cas{u"Util.", u"", u"Util.", u"Util."},
                         Cas{u"Util.", u"Utilisateur", u"Util.", u"Utilisateur"}}) {
    TKzInfoColonneClientGraphique colonne;
    colonne.CreateIO(u"Util", {}, AvecUtilitaire(cas.Court, cas.Long));
    ASSERT_NE(colonne.GetUtilColStr(), nullptr);
    EXPECT_EQ(colonne.TitreCourt, cas.CourtAttendu);
    EXPECT_EQ(colonne.TitreLong, cas.LongAttendu);
    EXPECT_EQ(colonne.Largeur, 77);
    EXPECT_EQ(colonne.GetLargeurDefautDPI96(), 77);
    EXPECT_EQ(colonne.HintCelluleTitre(), u"hint Util");
    EXPECT_FALSE(colonne.GetEditable());
    EXPECT_TRUE(colonne.ToujoursVisible);
    EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"WWWW");
  }
}

TEST_F(KzInfoColonneClientGraphique, CreateUtilAsksTheUtilityWithoutKeepingItOrAddingTheColumn) {
  auto utilitaire = CreerReference<IUtilitaireAffichageColonneStr, TUtilitaireColonneEssai>(
      u"Ét.", u"État");
  TKzInfoColonneClientGraphique colonne;
  // The utility is passed for this call alone: its titles, width and flags are read into the
  // column, and GetUtilColStr stays null afterwards.
  colonne.CreateUtil(*FListe->GetListe(), u"Etat", *utilitaire, {});
  EXPECT_EQ(colonne.QOVStringList, FListe->GetListe());
  EXPECT_EQ(FListe->GetListe()->GetColonnesCreation().Count(), 0);
  EXPECT_EQ(colonne.GetUtilColStr(), nullptr);
  EXPECT_EQ(colonne.TitreLong, u"État");
  EXPECT_EQ(colonne.GetLargeurDefautDPI96(), 77);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"WWWW");
  EXPECT_TRUE(colonne.ToujoursVisible);
}

}  // namespace
