// The creation row: where a click starts a new line, the entry along the creation sequence with a
// scripted editor, the label that fits, and the row painted at 96 and 144 dpi.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// The end keys of the edits in order, then an edit that stops; the cells edited. Pendant runs in
// the first edit, as a message handled in an editor's loop would.
struct TSaisieScriptee {
  std::vector<TypeToucheDeValidation> Touches;
  std::vector<TListCoord> Visites;
  std::function<void()> Pendant;
};

// Editable through its edit operation unless told otherwise.
class TColonneSaisie final : public TInfoColonne {
 public:
  TColonneSaisie(StringView ANom, bool AEditable, TSaisieScriptee& AScript)
      : TInfoColonne(ANom, 100, u""), FEditable(AEditable), FScript(AScript) {}
  bool EditableAvecProcedureEdition() override { return FEditable; }
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AFin,
                                 bool& AContinuer) override {
    TSaisieScriptee& script = FScript;
    script.Visites.push_back({ACol, ARow});
    if (script.Pendant) std::exchange(script.Pendant, nullptr)();
    if (script.Touches.empty()) {
      AContinuer = false;
      return;
    }
    AFin = script.Touches.front();
    script.Touches.erase(script.Touches.begin());
  }

 private:
  bool FEditable;
  TSaisieScriptee& FScript;
};

class THoteCreation final : public THoteListeEssai {
 public:
  bool Accepter = true;
  // The answers to SurTerminerCreation, then no.
  std::vector<bool> AutresLignes;
  String Long = u"Créer une nouvelle ligne de données";
  String Court = u"Créer";
  bool SurRequeteCreation(TListCoord ACell) override {
    Appels.push_back("requete " + std::to_string(ACell.X));
    return Accepter;
  }
  bool SurTerminerCreation() override {
    Appels.push_back("fin creation");
    if (AutresLignes.empty()) return false;
    const bool encore = AutresLignes.front();
    AutresLignes.erase(AutresLignes.begin());
    return encore;
  }
  void SurTerminerEdition() override { Appels.push_back("fin edition"); }
  void SurContinuerEdition(const TRect&, TypeToucheDeValidation, TPoint& ADeplacement) override {
    Appels.push_back("continuer " + std::to_string(ADeplacement.X));
  }
  void Click() override { Appels.push_back("clic"); }
  String LibelleCreation(bool ALong) const override { return ALong ? Long : Court; }
};

// Column 0 fixed, columns 1 to 4 (numbers 2 to 5) of 100; column 2 (number 3) cannot be edited.
// A title row and the creation row over three data rows.
class LigneCreation : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < 3; ++i) FTable->Ajouter(u"ligne", i);
    FTable->Afficher();
  }
  void TearDown() override {
    if (FGrille) FGrille->LibererInterfaceur();
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  void Grille(int32_t AXFiche = 100) {
    FGrille = GrilleSurFiche(AXFiche, &FHote);
    FGrille->SetDefaultRowHeight(22);
    FGrille->SetFixedRows(2);
    FGrille->SetQovOptions({AvecMultiSelec, AvecCreation});
    FGrille->AjouterColonne(new TColonneSaisie(u"Fixe", false, FScript));
    for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
      FGrille->AjouterColonne(new TColonneSaisie(nom, String(nom) != u"B", FScript));
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FGrille->SetRowCount(FTable->GetNombreLignes() + 2);
    FGrille->SetBounds(0, 0, 460, 6 * 23);
    FGrille->PremiereColonneCreation = 2;
    Peindre();
    FHote.Appels.clear();
  }
  void Peindre() {
    FGrille->StockerAgencement();
    FGrille->PeindreListe();
  }
  void Cliquer(int32_t AX) {
    const TRect rect = FGrille->CellRect(1, 1);
    const int32_t y = (rect.Top + rect.Bottom) / 2;
    FGrille->MouseDown(mbLeft, ssLeft, AX, y);
    FGrille->MouseUp(mbLeft, 0, AX, y);
  }

  TTablePeinte* FTable = nullptr;
  THoteCreation FHote;
  TSaisieScriptee FScript;
  TVeskListe* FGrille = nullptr;
};

TEST_F(LigneCreation, AClickLeftOfTheLabelDoesNothingAndOnItEntersALine) {
  Grille();
  const int32_t debut = FGrille->GetDebutLibelleCreation();
  EXPECT_EQ(debut, FGrille->CellRect(2, 1).Left);
  EXPECT_EQ(FGrille->GetRectClicCreation().Left, debut - FGrille->FDrawInfo.EffectiveHorzLineWidth);
  Cliquer(debut - 5);
  EXPECT_TRUE(FScript.Visites.empty());
  EXPECT_TRUE(FHote.Appels.empty());

  // Tab through A, C (B cannot be edited) and D, a second line wanted, then A stops.
  FScript.Touches = {tvTabulationAvant, tvTabulationAvant, tvRetour};
  FHote.AutresLignes = {true};
  Cliquer(debut + 5);
  EXPECT_EQ(FScript.Visites, (std::vector<TListCoord>{{1, 1}, {3, 1}, {4, 1}, {1, 1}}));
  // The host hears after each cell edited (the default: on to the next position).
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"requete 2", "continuer 1", "continuer 1",
                                                    "continuer 1", "fin creation", "fin edition"}));
  EXPECT_EQ(FGrille->GetModeInteraction(), 0);
  EXPECT_FALSE(FGrille->EnEdition());
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
}

TEST_F(LigneCreation, TheSequenceDecidesWhatIsEditedAndWhenThePassEnds) {
  struct TCas {
    const char* Nom;
    std::vector<int32_t> Sequence;
    std::vector<TListCoord> Visites;
    int32_t Continuer;
    bool FinCreation;
  };
  const TCas cas[] = {
      {"non-editable columns: one pass, no question", {3, 1, 3, 3, 3}, {}, 0, false},
      {"an entry 0 ends the pass", {2, 0, 4, 5, 5}, {{1, 1}}, 1, true},
      {"an entry above the columns ends the pass", {2, 99, 4, 5, 5}, {{1, 1}}, 1, true},
      {"the order given", {5, 2, 3, 3, 3}, {{4, 1}, {1, 1}}, 2, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Grille();
    for (size_t k = 0; k < c.Sequence.size(); ++k)
      FGrille->SetOrdreCreation(c.Sequence[k], static_cast<int32_t>(k + 1));
    FScript = {};
    FScript.Touches = {tvTabulationAvant, tvTabulationAvant, tvTabulationAvant};
    FGrille->SaisirNouvelleLigne(2);
    EXPECT_EQ(FScript.Visites, c.Visites);
    std::vector<std::string> appels = {"requete 2"};
    appels.insert(appels.end(), static_cast<size_t>(c.Continuer), "continuer 1");
    if (c.FinCreation) appels.push_back("fin creation");
    appels.push_back("fin edition");
    EXPECT_EQ(FHote.Appels, appels);
    EXPECT_EQ(FGrille->GetModeInteraction(), 0);
    Application()->DestroyComponents();
    FGrille = nullptr;
  }
}

// An edit that goes on without moving, as a column that leaves the grid's flag as it came: the
// entry ends there instead of running the same editor again and again.
TEST_F(LigneCreation, AnEditThatStaysOnItsCellEndsTheEntry) {
  Grille();
  FScript.Touches = {tvAucune, tvTabulationAvant, tvTabulationAvant};
  FGrille->SaisirNouvelleLigne(2);
  EXPECT_EQ(FScript.Visites, (std::vector<TListCoord>{{1, 1}}));
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"requete 2", "continuer 0", "fin edition"}));
  EXPECT_EQ(FGrille->GetModeInteraction(), 0);
  EXPECT_FALSE(FGrille->EnEdition());
}

TEST_F(LigneCreation, ARefusedLineOnlyClicksAndAFreedGridEndsTheEntry) {
  Grille();
  FHote.Accepter = false;
  FGrille->SaisirNouvelleLigne(2);
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"requete 2", "clic"}));
  EXPECT_TRUE(FScript.Visites.empty());

  // The form goes with the grid inside the first edit: nothing of it is touched afterwards.
  FHote.Accepter = true;
  FHote.Appels.clear();
  FScript.Touches = {tvTabulationAvant, tvTabulationAvant};
  FScript.Pendant = [this] { Detruire(FGrille->GetOwner()); };
  FGrille->SaisirNouvelleLigne(2);
  FGrille = nullptr;
  EXPECT_EQ(FScript.Visites.size(), 1u);
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"requete 2"}));
}

TEST_F(LigneCreation, TheLongLabelGivesWayWhenItDoesNotFit) {
  Grille();
  TCanvas& canvas = *FGrille->GetCanvasDessin();
  FGrille->SetPoliceStandard();
  const int32_t large = canvas.TextWidth(FHote.Long);
  EXPECT_EQ(FGrille->LibelleCreationAffiche(large + 1), FHote.Long);
  EXPECT_EQ(FGrille->LibelleCreationAffiche(large), FHote.Court);
  // A short label alone is drawn even when it does not fit.
  FHote.Long.clear();
  EXPECT_EQ(FGrille->LibelleCreationAffiche(1), FHote.Court);
}

// The row, a plus in a circle and its label from column 2, kept as PNGs.
TEST_F(LigneCreation, TheRowIsPaintedAt96And144Dpi) {
  for (const auto& [fiche, dpi] : {std::pair{100, 96}, std::pair{2000, 144}}) {
    SCOPED_TRACE(dpi);
    Grille(fiche);
    ASSERT_EQ(FGrille->GetDPI(), dpi);
    Peindre();
    const TRect libelle = FGrille->GetRectClicCreation();
    ASSERT_FALSE(IsRectEmpty(libelle));
    EXPECT_EQ(libelle.Height(), FGrille->GetHauteurLigne(1));
    Capturer(FGrille->GetTrame(), "grille-ligne-creation-" + std::to_string(dpi) + ".png");
    // The plus in its circle, as high as the row, after the cell margin; none while a line is
    // entered.
    const int32_t marge = FGrille->MargeCelluleZoomee();
    const TRect plus{libelle.Left + marge + 2, libelle.Top + 2,
                     libelle.Left + marge + libelle.Height() - 2, libelle.Bottom - 2};
    const auto encre = [&] {
      TBitmap carre;
      PreparerBitmap(carre, plus.Width(), plus.Height(), clWhite);
      carre.GetCanvas()->CopyRect({0, 0, plus.Width(), plus.Height()},
                                  FGrille->GetTrame().GetCanvas(), plus);
      return BornesEncre(carre, FGrille->FCouleurCreation);
    };
    EXPECT_FALSE(IsRectEmpty(encre()));
    FGrille->SetModeInteraction(4);
    Peindre();
    EXPECT_TRUE(IsRectEmpty(encre()));
    FGrille->SetModeInteraction(0);
    Application()->DestroyComponents();
    FGrille = nullptr;
  }
}

}  // namespace
