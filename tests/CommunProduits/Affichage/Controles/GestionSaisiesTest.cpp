/*
 * Checks the singleton that watches over an inline entry and ends it when the user clicks
 * elsewhere. Registering a control resets the state and installs a message filter; registering
 * null, or freeing the control, removes the filter. While the entry runs, the filter decides for
 * each press whether it belongs to the entry, and if not it records the validation and swallows
 * the press. The fixture registers one entry holding a child control and adds a second edit
 * outside it, whose press counter shows what got through. The state is static and shared, so each
 * test starts by resetting it.
 */
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// An inline entry control, running while visible.
class TSaisieEssai final : public TImplemente<TEdit, IControleDynamiqueSaisie> {
 public:
  KZ_CLASSE(TSaisieEssai, TEdit)
  using TImplemente::TImplemente;
  bool SaisieEnCours() override { return GetVisible(); }
  HWND HandleSaisie() override { return GetHandle(); }
  // Tells whether the entry has no text at all; spaces would count as text.
  bool TexteVide() override { return GetText().empty(); }
};

// An edit that counts the presses it receives.
class TCibleEssai final : public TEdit {
 public:
  KZ_CLASSE(TCibleEssai, TEdit)
  using TEdit::TEdit;
  int Appuis = 0;

 protected:
  void WndProc(TMessage& AMessage) override {
    // Counting in WndProc registers just the presses that were delivered, so one swallowed by the
    // filter leaves no trace. A quick second press arrives as a double click and has to count too.
    if (AMessage.Msg == WM_LBUTTONDOWN || AMessage.Msg == WM_LBUTTONDBLCLK) ++Appuis;
    TEdit::WndProc(AMessage);
  }
};

// A host of inline edits that halves their rectangle and sets their font.
class THoteEssai final : public TImplemente<TEdit, ISaisieCustomEdition> {
 public:
  KZ_CLASSE(THoteEssai, TEdit)
  using TImplemente::TImplemente;
  TRect RectSaisie(const TRect& ARect) override {
    // Halves the width and keeps the other sides: {10, 20, 110, 40} becomes {10, 20, 60, 40}.
    return {ARect.Left, ARect.Top, ARect.Left + ARect.Width() / 2, ARect.Bottom};
  }
  int32_t TaillePoliceSaisie() override { return 11; }
};

// The modal steps' fixture for its click at the middle of a control.
class GestionSaisiesTest : public TEtapesModalesEssai {
 protected:
  GestionSaisiesTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
    FSaisie = Ajouter<TSaisieEssai>(FFiche, 10);
    // The child lies inside the entry, so a click on it reaches another window handle than the
    // entry's own.
    FEnfant = CreerComposant<TCibleEssai>(FSaisie);
    FEnfant->SetParent(FSaisie);
    FEnfant->SetBounds(2, 2, 30, 14);
    FAutre = Ajouter<TCibleEssai>(FFiche, 60);
    // A state other than esInit is set first, so that finding esInit later proves that
    // registration resets it.
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(FSaisie);
  }
  ~GestionSaisiesTest() override {
    // The singleton outlives the fixture, so the entry is unregistered before the form that owns
    // it is destroyed.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  }

  // The parent is also the owner, so the control is freed along with it.
  template <class T>
  T* Ajouter(TWinControl* AParent, int32_t ATop) {
    T* controle = CreerComposant<T>(AParent);
    controle->SetParent(AParent);
    controle->SetBounds(10, ATop, 200, 24);
    return controle;
  }

  TForm* FFiche = nullptr;
  TSaisieEssai* FSaisie = nullptr;
  TCibleEssai* FEnfant = nullptr;
  TCibleEssai* FAutre = nullptr;
};

TEST_F(GestionSaisiesTest, UnClicAilleursTermineLaSaisieSansAtteindreSaCible) {
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
  EXPECT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
  // This click ends the entry but is consumed: the target has to be clicked again to react.
  Cliquer(*FAutre);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esValidationParClickAilleurs);
  EXPECT_EQ(FAutre->Appuis, 0);
}

TEST_F(GestionSaisiesTest, LesClicsDansLaSaisieSesEnfantsEtLaListeDUneComboLaLaissentEnCours) {
  auto* combo = Ajouter<TComboBox>(FFiche, 100);
  combo->GetItems()->Add(u"un");
  combo->SetDroppedDown(true);
  ASSERT_NE(combo->Liste(), nullptr);
  // The child, the entry and the open list all count as inside. The child's counter then shows
  // that such presses are passed on, not merely ignored.
  Cliquer(*FEnfant);
  Cliquer(*FSaisie);
  Cliquer(*combo->Liste());
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
  EXPECT_EQ(FEnfant->Appuis, 1);
  // The drop-down's class wins over the windowed-control rule.
  EXPECT_TRUE(
      TSingletonGestionSaisies::ClicDansSaisie(combo->Liste()->GetHandle(), FSaisie->GetHandle()));
  // The combo itself is outside the entry even though its list is inside.
  EXPECT_FALSE(TSingletonGestionSaisies::ClicDansSaisie(combo->GetHandle(), FSaisie->GetHandle()));
}

TEST_F(GestionSaisiesTest, UneFicheDesactiveeParUnDialogueLaisseLaSaisieEnCours) {
  TForm* dialogue = nullptr;
  Application()->CreateForm(dialogue);
  dialogue->SetBounds(150, 150, 300, 200);
  dialogue->Show();
  auto* bouton = Ajouter<TCibleEssai>(dialogue, 10);
  // Disabling the form imitates what a modal dialog does to the windows behind it. Clicks in the
  // dialog then neither end the entry nor get swallowed.
  EnableWindow(FFiche->GetHandle(), false);
  Cliquer(*bouton);
  EnableWindow(FFiche->GetHandle(), true);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
  EXPECT_EQ(bouton->Appuis, 1);
}

TEST_F(GestionSaisiesTest, SortirSiEnSaisieSelonQuUneSaisieTourneOuNon) {
  // The argument chooses the outcome, true to cancel and false to validate, and the result says
  // whether an entry was running.
  EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esAnnulation);
  // Registering again puts the state back to esInit, so the second exit starts from a running
  // entry.
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(FSaisie);
  EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esValidationParSortirSiEnSaisie);

  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  // With nothing registered, the call must leave this state untouched as well as give false.
  TSingletonGestionSaisies::SetEtatSaisie(esError);
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esError);
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
}

TEST_F(GestionSaisiesTest, ApresDesinscriptionOuLiberationLeClicAtteintSonControle) {
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::FiltreInstalle());
  Cliquer(*FAutre);
  EXPECT_EQ(FAutre->Appuis, 1);

  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(FSaisie);
  // Freed without being unregistered first, the entry has to be forgotten by the singleton, which
  // would otherwise keep a dangling pointer and go on filtering clicks.
  Detruire(FSaisie);
  EXPECT_EQ(TSingletonGestionSaisies::ControleTestEnSaisie(), nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::FiltreInstalle());
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  Cliquer(*FAutre);
  EXPECT_EQ(FAutre->Appuis, 2);
}

TEST_F(GestionSaisiesTest, UnHoteSansInterfaceRendSesArguments) {
  const TRect rect{10, 20, 110, 40};
  // A host that does not implement ISaisieCustomEdition gets the given rectangle and font size
  // back unchanged.
  EXPECT_EQ(RectSaisieControle(FAutre, rect), rect);
  EXPECT_EQ(TaillePoliceSaisieControle(FAutre, 9), 9);
  auto* hote = Ajouter<THoteEssai>(FFiche, 140);
  EXPECT_EQ(RectSaisieControle(hote, rect), (TRect{10, 20, 60, 40}));
  // The host's own size, 11, replaces the proposed 9.
  EXPECT_EQ(TaillePoliceSaisieControle(hote, 9), 11);
}

}  // namespace
