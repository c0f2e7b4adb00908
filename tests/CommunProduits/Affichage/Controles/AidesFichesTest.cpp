/*
 * Checks the form helpers: focusing a control, finding the form a dialog belongs to, stacking
 * aligned panels and measuring a container's minimum size. ShowModal does not return until its
 * form closes, so the fixture owns a hidden window whose WM_USER messages run queued steps from
 * inside the modal loops. Steps capture local variables, and the assertions on them come after the
 * loops have ended.
 */
#include "CommunProduits/Affichage/Controles/AidesFiches.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// A shown main form, and a window that runs steps while modal loops run.
class AidesFiches : public TBoucleFichesEssai {
 protected:
  AidesFiches() {
    Application()->CreateForm(FPrincipale);
    FPrincipale->SetBounds(100, 100, 400, 300);
    FPrincipale->Show();
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg == WM_USER && !FEtapes.empty()) {
        // The step is copied and removed before it runs: ProcessMessages can bring the next
        // WM_USER in here again, and a step that calls Plus changes the same vector.
        const std::function<void()> etape = FEtapes.front();
        FEtapes.erase(FEtapes.begin());
        // The modal form just shown takes the activation, and its place in front, meanwhile.
        Application()->ProcessMessages();
        etape();
      }
    });
  }
  ~AidesFiches() override { DeallocateHWnd(FEtape); }

  // AEtape runs at the next turn of whichever loop runs then.
  void Plus(std::function<void()> AEtape) {
    // The step is queued before its message is posted, one message for one step, so steps run in
    // the order they were added.
    FEtapes.push_back(std::move(AEtape));
    PostMessage(FEtape, WM_USER, 0, 0);
  }
  TForm* Fiche() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(150, 150, 200, 150);
    return fiche;
  }

  TForm* FPrincipale = nullptr;
  HWND FEtape = 0;
  std::vector<std::function<void()>> FEtapes;
};

TEST_F(AidesFiches, FocaliserUnControleCacheOuDesactiveRepondFaux) {
  auto* edition = CreerComposant<TEdit>(FPrincipale);
  edition->SetParent(FPrincipale);
  // The window exists before the checks, so the two false answers come from the hidden or disabled
  // state and not from a missing handle.
  edition->HandleNeeded();
  edition->SetVisible(false);
  EXPECT_FALSE(FocaliserControle(edition));
  edition->SetVisible(true);
  edition->SetEnabled(false);
  EXPECT_FALSE(FocaliserControle(edition));
  edition->SetEnabled(true);
  EXPECT_TRUE(FocaliserControle(edition));
}

TEST_F(AidesFiches, LaFicheParenteEstLaDerniereModaleDevantLaPrincipale) {
  EXPECT_EQ(GetFicheParenteDialogue(), FPrincipale);
  // A form opened with Show is not modal, so the main form remains the answer.
  TForm* libre = Fiche();
  libre->Show();
  EXPECT_EQ(GetFicheParenteDialogue(), FPrincipale);
  EXPECT_EQ(GetProprietaireDialogue(), FPrincipale);

  TForm* premiere = Fiche();
  TForm* seconde = Fiche();
  TCustomForm *parente = nullptr, *sansSeconde = nullptr, *pendantPremiere = nullptr;
  // Queued before ShowModal because that call blocks. The loop of premiere runs this step, which
  // queues the next one and opens seconde; the loop of seconde then runs that inner step with both
  // forms modal.
  Plus([&] {
    pendantPremiere = GetFicheParenteDialogue();
    Plus([&] {
      parente = GetFicheParenteDialogue();
      // The form passed as argument is left out of the search, so the answer falls back to
      // premiere.
      sansSeconde = GetFicheParenteDialogue(seconde);
      seconde->ModalResult = mrCancel;
      // Closing premiere is a step of its own, queued while seconde is ending; without it the
      // outer ShowModal would never return.
      Plus([&] { premiere->ModalResult = mrCancel; });
    });
    seconde->ShowModal();
  });
  premiere->ShowModal();
  EXPECT_EQ(pendantPremiere, premiere);
  EXPECT_EQ(parente, seconde);
  EXPECT_EQ(sansSeconde, premiere);
}

TEST_F(AidesFiches, EmpilerDesPanneauxEnHautDansLOrdreDonne) {
  FPrincipale->SetPadding({0, 5, 0, 0});
  TPanel* panneaux[3];
  for (int i = 0; i < 3; ++i) {
    panneaux[i] = CreerComposant<TPanel>(FPrincipale);
    panneaux[i]->SetParent(FPrincipale);
    panneaux[i]->SetHeight(20 + 10 * i);
    panneaux[i]->SetAlign(alTop);
  }
  TControl* const ordre[] = {panneaux[2], nullptr, panneaux[0], panneaux[1]};
  // The heights are 20, 30 and 40. From the top padding of 5, panel 2 ends at 45, panel 0 at 65
  // and panel 1 at 95, which is the result; the null entry is skipped.
  EXPECT_EQ(EmpilerControlesAlignes(ordre), 95);
  EXPECT_EQ(panneaux[2]->GetTop(), 5);
  EXPECT_EQ(panneaux[0]->GetTop(), 45);
  EXPECT_EQ(panneaux[1]->GetTop(), 65);
  EXPECT_LT(panneaux[2]->GetTabOrder(), panneaux[0]->GetTabOrder());
  EXPECT_LT(panneaux[0]->GetTabOrder(), panneaux[1]->GetTabOrder());

  // One panel aligned differently from the others makes the call answer 0 and move nothing; an
  // empty list also gives 0.
  panneaux[1]->SetAlign(alLeft);
  const int32_t haut = panneaux[0]->GetTop();
  TControl* const melanges[] = {panneaux[0], panneaux[1]};
  EXPECT_EQ(EmpilerControlesAlignes(melanges), 0);
  EXPECT_EQ(panneaux[0]->GetTop(), haut);
  EXPECT_EQ(EmpilerControlesAlignes({}), 0);
}

TEST_F(AidesFiches, TailleMinimaleDUnConteneur) {
  auto* conteneur = CreerComposant<TWinControl>(FPrincipale);
  conteneur->SetParent(FPrincipale);
  conteneur->SetBounds(0, 0, 200, 100);
  auto* client = CreerComposant<TPanel>(conteneur);
  client->SetParent(conteneur);
  client->SetBounds(0, 0, 200, 100);
  client->SetAlign(alClient);
  EXPECT_EQ(CalculerTailleMinimaleConteneur(conteneur, false), (TPoint{200, 100}));

  // Bands on two sides: their sums around the client, the widest band.
  auto* haut = CreerComposant<TPanel>(conteneur);
  haut->SetParent(conteneur);
  haut->SetHeight(30);
  haut->SetAlign(alTop);
  auto* gauche = CreerComposant<TPanel>(conteneur);
  gauche->SetParent(conteneur);
  gauche->SetWidth(40);
  gauche->SetAlign(alLeft);
  const TPoint taille = CalculerTailleMinimaleConteneur(conteneur, false);
  // The top band competes for the width with the row made of the left band and the client; in
  // height it is added to the taller of those two.
  EXPECT_EQ(taille.X, std::max(haut->GetWidth(), 40 + client->GetWidth()));
  EXPECT_EQ(taille.Y, 30 + std::max(gauche->GetHeight(), client->GetHeight()));

  // The padding, which also narrows the aligned children, is added around.
  conteneur->SetPadding({2, 3, 4, 5});
  // Both sizes are taken after the padding is set, so they differ by the padding alone: 2 + 4
  // across and 3 + 5 down.
  const TPoint interieure = CalculerTailleMinimaleConteneur(conteneur, false);
  const TPoint exterieure = TailleMinimaleExterieure(conteneur, false);
  EXPECT_EQ(exterieure.X, interieure.X + 6);
  EXPECT_EQ(exterieure.Y, interieure.Y + 8);
}

}  // namespace
