/*
 * Checks the tree that mirrors the controls of a form, with one node per control, and the texts
 * and marks derived from it. Construire first creates the nodes, then adds the statistics, which
 * need the complete subtrees; the tests find a node again through the control stored in its Data.
 * Captions, colours and images tell hidden, overflowing or delegated controls apart, and the
 * anomaly list and text export read the same tree. The status line of live resources is tested on
 * its own, without the tree.
 */
#include "console/outils/ArbreEspionStructure.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/CompteFenetres.h"
#include "CommunProduits/Affichage/Plateforme/CompteursRessources.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "console/outils/VisibiliteControles.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/console/outils/FicheStructureEssai.h"

namespace {

class ArbreEspionStructureTest : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    // The tree list is itself a child of the form it describes. It is kept tiny and invisible.
    FArbre = CreerComposant<TKzTreeviewListe>(FStructure.Fiche);
    FArbre->SetParent(FStructure.Fiche);
    FArbre->SetBounds(0, 0, 1, 1);
    FArbre->SetVisible(false);
  }

  // The tree of the fixture form with the statistics, the tree list itself left out.
  void Construire(bool AInvisibles) {
    // Emptied first, so a new build never adds to the nodes of an earlier one.
    FArbre->Vider();
    const uint32_t premier = AjouterNoeudControle(*FArbre, 0, *FStructure.Fiche, AInvisibles,
                                                  [this](TControl& AControle, uint32_t ANumero) {
                                                    if (&AControle == FArbre) FNoeudArbre = ANumero;
                                                  });
    // Starts from the form's node once all its descendants exist, as the counts and the deepest
    // level depend on them.
    AjouterStatistiquesSousArbre(*FArbre, premier);
  }

  TypeTreeNode NoeudDe(const TControl* AControle) {
    // Returns a copy, or a default node when the control is not in the tree, so a missing control
    // shows up as an empty caption in the comparison.
    const uint32_t numero = FArbre->TrouverNoeudParData(AControle);
    return numero != 0 ? FArbre->Noeud(numero) : TypeTreeNode();
  }

  static std::vector<int32_t> Images(const TypeTreeNode& ANoeud) {
    return {ANoeud.LeftImageIndex.begin(), ANoeud.LeftImageIndex.end()};
  }

  TFicheStructureEssai FStructure;
  TKzTreeviewListe* FArbre = nullptr;
  uint32_t FNoeudArbre = 0;
};

TEST_F(ArbreEspionStructureTest, EachControlGetsItsCaptionMarksColourAndImagesInOrder) {
  Construire(true);
  const TColor rouge = GetCouleurRouge(false);
  struct Cas {
    const TControl* Controle;
    const char16_t* Caption;  // before the statistics
    TColor Couleur;
    TFontStyles Styles;
    std::vector<int32_t> Images;
  };
  // DansCache is marked invisible along with its parent Cache. The hidden controls are red but
  // carry no image, while the overflowing, delegated and single ones each have their own.
  const Cas cas[] = {
      {FStructure.Fiche, u"FicheEssai: TForm", GetCouleurVerte(false), fsBold | fsUnderline, {0}},
      {FStructure.Panneau, u"Panneau: TPanel", 0, 0, {}},
      {FStructure.Bouton, u"Bouton: TKzButton", 0, 0, {}},
      {FStructure.SansNom, u"[PAS DE NOM]: TKzLabel", 0, 0, {}},
      {FStructure.Cache, u"INVISIBLE - Cache: TPanel", rouge, 0, {}},
      {FStructure.DansCache, u"INVISIBLE - DansCache: TKzButton", rouge, 0, {}},
      {FStructure.Debordant, u"MASQUE - Debordant: TKzButton", rouge, 0, {2}},
      {FStructure.Delegue, u"DELEGATE - Delegue: TKzButton", rouge, 0, {3}},
      {FStructure.Inactif, u"Inactif: TKzButton", GetCouleurTexte(false), 0, {}},
      {FStructure.Seul, u"Seul: TPanel", 0, 0, {1}},
  };
  for (const Cas& c : cas) {
    const TypeTreeNode noeud = NoeudDe(c.Controle);
    const std::string nom = EnUtf8(c.Caption);
    // Only the beginning is compared, because containers have their statistics appended to the
    // caption.
    EXPECT_EQ(EnUtf8(noeud.Caption).substr(0, nom.size()), nom);
    EXPECT_EQ(noeud.FontColor, c.Couleur) << nom;
    EXPECT_EQ(noeud.FontStyles, c.Styles) << nom;
    EXPECT_EQ(Images(noeud), c.Images) << nom;
    // A windowed control can receive others and so accepts a drop inside it; for the rest a drop
    // only changes the position.
    EXPECT_EQ(noeud.ActionDrop, dynamic_cast<const TWinControl*>(c.Controle)
                                    ? TypeActionDrop{adDropIn}
                                    : TypeActionDrop{adMovePos})
        << nom;
  }
}

TEST_F(ArbreEspionStructureTest, StatisticsCountDescendantsWithTheNodeLevelAndTheDeepestOne) {
  Construire(true);
  const int32_t niveauFiche = NoeudDe(FStructure.Fiche).Level;
  // Panneau: Bouton, the label, Cache and DansCache, two levels further down at most.
  EXPECT_EQ(niveauFiche, 1);
  // The suffix gives the number of descendants, the node's own level and the deepest level below
  // it. With the form at level 1 this is "[ 4 - 2/4 ]".
  const TypeTreeNode panneau = NoeudDe(FStructure.Panneau);
  const std::string attendu = "Panneau: TPanel [ 4 - " + std::to_string(niveauFiche + 1) + "/" +
                              std::to_string(niveauFiche + 3) + " ]";
  EXPECT_EQ(EnUtf8(panneau.Caption), attendu);
  ASSERT_EQ(panneau.Numeros.Nombre, 3);
  EXPECT_EQ(panneau.Numeros.GetItem(0), 4u);
  // A leaf has neither suffix nor numbers; a container of one, one.
  EXPECT_EQ(EnUtf8(NoeudDe(FStructure.Bouton).Caption), "Bouton: TKzButton");
  EXPECT_EQ(NoeudDe(FStructure.Bouton).Numeros.Nombre, 0);
  // "INVISIBLE - Cache: TPanel" is 25 characters long, so the suffix must start at index 25, right
  // after it.
  EXPECT_EQ(EnUtf8(NoeudDe(FStructure.Cache).Caption).find(" [ 1 - "), 25u);
  // Every control of the form is counted once under it.
  EXPECT_EQ(NoeudDe(FStructure.Fiche).Numeros.GetItem(0),
            static_cast<uint32_t>(FArbre->GetNombreNoeuds() - 1));
}

TEST_F(ArbreEspionStructureTest, HiddenControlsGoWithTheirWholeSubtreeWhenInvisiblesAreOff) {
  Construire(false);
  EXPECT_EQ(FArbre->TrouverNoeudParData(FStructure.Cache), 0u);
  EXPECT_EQ(FArbre->TrouverNoeudParData(FStructure.DansCache), 0u);
  // Without Cache and DansCache the panel falls from four descendants to two, and its deepest
  // level from 4 to 3.
  EXPECT_EQ(EnUtf8(NoeudDe(FStructure.Panneau).Caption), "Panneau: TPanel [ 2 - 2/3 ]");
  EXPECT_NE(FArbre->TrouverNoeudParData(FStructure.Bouton), 0u);
}

TEST_F(ArbreEspionStructureTest, AnomaliesAreTheNodesMarkedWithOtherImagesThanTheFormsAlone) {
  Construire(true);
  std::vector<const TObject*> marques;
  // The function gives node numbers; they are turned back into controls to be compared.
  for (const uint32_t numero : NoeudsAnomalies(*FArbre))
    marques.push_back(FArbre->Noeud(numero).Data);
  std::vector<const TObject*> attendus{FStructure.Debordant, FStructure.Delegue, FStructure.Seul};
  // Both lists are sorted by address, so the comparison does not depend on the order in which the
  // nodes were found.
  std::sort(marques.begin(), marques.end());
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(marques, attendus);
}

TEST_F(ArbreEspionStructureTest, ExportIndentsFourBlanksALevelBelowTheExportedNode) {
  Construire(true);
  // Indentation counts from the exported node, not from the root: the panel at level 2 has none,
  // and DansCache two levels below it has eight blanks.
  const String texte = TexteExportNoeuds(*FArbre, FArbre->TrouverNoeudParData(FStructure.Panneau));
  EXPECT_EQ(EnUtf8(texte),
            "Panneau: TPanel [ 4 - 2/4 ]\r\n"
            "    Bouton: TKzButton\r\n"
            "    [PAS DE NOM]: TKzLabel\r\n"
            "    INVISIBLE - Cache: TPanel [ 1 - 3/4 ]\r\n"
            "        INVISIBLE - DansCache: TKzButton\r\n");
}

TEST_F(ArbreEspionStructureTest, StatusLineShowsLiveCountsAndTheQuotasOfTheMachineHive) {
  const std::regex forme(
      R"( RAM: [0-9]+Mo - Handles: ([0-9]+)/([0-9]+) - Handles GDI: ([0-9]+)/([0-9]+) )");
  std::smatch parties;
  // The matches point into this string, so it has to be kept in a variable while they are read.
  const std::string ligne = EnUtf8(LigneEtatRessources());
  // The whole line must match, its outer blanks included. Groups 1 and 3 are the live counts, 2
  // and 4 the quotas.
  ASSERT_TRUE(std::regex_match(ligne, parties, forme)) << ligne;
  EXPECT_GT(std::stoi(parties[1]), 0);
  EXPECT_GT(std::stoi(parties[3]), 0);
  EXPECT_EQ(parties[2], "0");
  EXPECT_EQ(parties[4], "0");
  // A new window counts one USER object; a bitmap, itself, its canvas with pen and brush, and
  // the canvas's font: five GDI objects, gone with it.
  const int32_t fenetres = NombreFenetresVivantes();
  // The count is compared with the one taken just before, since the form already has windows.
  // HandleNeeded makes sure that the panel's window exists.
  auto* panneau = CreerComposant<TPanel>(FStructure.Fiche);
  panneau->SetParent(FStructure.Fiche);
  panneau->HandleNeeded();
  EXPECT_EQ(NombreFenetresVivantes(), fenetres + 1);
  const int32_t gdi = NombreObjetsGdiVivants();
  {
    // The inner block ends the bitmap's life before the last count is taken.
    const TBitmap bitmap;
    EXPECT_EQ(NombreObjetsGdiVivants(), gdi + 5);
  }
  EXPECT_EQ(NombreObjetsGdiVivants(), gdi);
}

// A framed panel whose client area starts right at the form's, its children at the edges of its
// own client area, a framed panel among them: each mark as the layer's own rectangles give it.
TEST_F(ArbreEspionStructureTest, MasksFollowTheFramesAndPlacesOfTheWindows) {
  auto* cadre = FStructure.Controle<TPanel>(FStructure.Fiche, u"Cadre", {0, 170, 130, 130});
  cadre->SetBorderWidth(6);
  const TRect client = cadre->RectangleClientFenetre();
  ASSERT_GT(client.Left, 0);
  // Shifts the panel left by the width of its own frame, so that its client area begins at the
  // form's x = 0. The size stays 130 by 130, so the client measures taken before remain valid.
  cadre->SetBounds(-client.Left, 170, 130, 130);
  const int32_t largeur = client.Width(), hauteur = client.Height();
  auto* interieur = FStructure.Controle<TPanel>(cadre, u"Interieur", {0, 50, largeur, 40});
  interieur->SetBorderWidth(4);
  const TRect clientInterieur = interieur->RectangleClientFenetre();
  const int32_t l = clientInterieur.Width(), h = clientInterieur.Height();
  // Each masked case goes exactly one pixel too far: "UnDeTrop" starts at 1 and ends at largeur +
  // 1, "TraitDehors" ends at hauteur - 19 + 20 = hauteur + 1. The frame itself has a negative left
  // edge and still must not be marked.
  const struct {
    TControl* Controle;
    bool Masque;
  } cas[] = {
      {cadre, false},
      {FStructure.Controle<TPanel>(cadre, u"Juste", {0, 0, largeur, 20}), false},
      {FStructure.Controle<TKzButton>(cadre, u"UnDeTrop", {1, 25, largeur, 20}), true},
      {FStructure.Controle<TBevel>(cadre, u"Trait", {0, hauteur - 20, largeur, 20}), false},
      {FStructure.Controle<TBevel>(cadre, u"TraitDehors", {0, hauteur - 19, largeur, 20}), true},
      {interieur, false},
      {FStructure.Controle<TKzButton>(interieur, u"Coin", {0, 0, l, h}), false},
      {FStructure.Controle<TKzButton>(interieur, u"CoinDehors", {0, 1, l, h}), true},
  };
  // Handles the messages still waiting from the creation and placing of the controls before the
  // marks are worked out.
  Application()->ProcessMessages();
  Construire(true);
  for (const auto& c : cas) {
    const std::string nom = EnUtf8(c.Controle->GetName());
    const bool masque = EnUtf8(NoeudDe(c.Controle).Caption).starts_with("MASQUE - ");
    EXPECT_EQ(masque, c.Masque) << nom;
    // The caption's mark and the direct test must agree, so a change to one of them alone is
    // noticed here.
    EXPECT_EQ(masque, EstHorsParent(c.Controle)) << nom;
  }
}

}  // namespace
