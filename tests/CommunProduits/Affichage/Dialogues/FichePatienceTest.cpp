/*
 * Exercises TFabriqueMerePatience, which keeps wait windows under TGUID keys and moves them
 * through Instancier, the setters, Afficher, Masquer and Liberer. The fixture shows two forms, so
 * that each test can read from their enabled state whether the wait blocks the application. With
 * the deferred factory, FDifferee, Instancier disables the forms at once and the window is made at
 * Afficher. With the immediate one, the window exists at once and the forms stay enabled until
 * Afficher. The last test reaches the same behaviour through progress objects, where dropping the
 * reference ends the wait.
 */
#include "CommunProduits/Affichage/Dialogues/FichePatience.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

using enum TKzPatienceOption;

constexpr TGUID kPremier{"{11111111-0000-0000-0000-000000000001}"};
constexpr TGUID kSecond{"{11111111-0000-0000-0000-000000000002}"};

class FichePatience : public TEtapesModalesEssai {
 protected:
  // FPrincipale is created first and so becomes the application's main form, the fallback owner of
  // wait windows. Showing FAutre takes the activation, hence the explicit SetActiveWindow: a test
  // can then check that FPrincipale is active again after Liberer.
  FichePatience() {
    FPrincipale = Fiche(100);
    FAutre = Fiche(400);
    SetActiveWindow(FPrincipale->GetHandle());
    Application()->ProcessMessages();
  }
  TForm* Fiche(int32_t AX) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AX, 100, 200, 150);
    fiche->Show();
    return fiche;
  }
  bool Actives() const {
    return IsWindowEnabled(FPrincipale->GetHandle()) && IsWindowEnabled(FAutre->GetHandle());
  }
  // Not the negation of Actives: with one form disabled and the other enabled both return false,
  // so a partial disabling fails either expectation.
  bool Desactivees() const {
    return !IsWindowEnabled(FPrincipale->GetHandle()) && !IsWindowEnabled(FAutre->GetHandle());
  }

  IPtr<TFabriqueMerePatience> FDifferee{Creer<TFabriqueMerePatience>(true)};
  TForm* FPrincipale = nullptr;
  TForm* FAutre = nullptr;
};

TEST_F(FichePatience, AnAnnouncementDisablesAtOnceAndALiberationBeforeShowingMakesNoWindow) {
  FDifferee->Instancier(kPremier, {KzPOInfinie}, u"");
  EXPECT_TRUE(Desactivees());
  EXPECT_EQ(FDifferee->Fenetre(kPremier), nullptr);
  // With no window yet, neither a value nor Masquer may create one or give the forms back; only
  // Liberer ends the announcement.
  FDifferee->SetValeur(kPremier, 3);
  FDifferee->Masquer(kPremier);
  EXPECT_TRUE(Desactivees());
  FDifferee->Liberer(kPremier);
  Application()->ProcessMessages();
  EXPECT_TRUE(Actives());
  EXPECT_TRUE(FPrincipale->GetActive());
  EXPECT_FALSE(FDifferee->EstAnnoncee(kPremier));
  EXPECT_EQ(FDifferee->Fenetre(kPremier), nullptr);
}

TEST_F(FichePatience, SettingsMadeBeforeTheFirstShowingAreOnTheWindow) {
  FDifferee->Instancier(kPremier, {KzPOChiffreProgression}, u"Annonce");
  // No window exists yet, so the factory has to hold these values until Afficher. 4 of 10 must
  // then be found on both the window and its gauge, and "Import" must have replaced "Annonce".
  FDifferee->SetValeurMax(kPremier, 10);
  FDifferee->SetValeur(kPremier, 4);
  FDifferee->SetChangeTitre(kPremier, u"Import");
  FDifferee->Afficher(kPremier);
  TKzMerePatience* fenetre = FDifferee->Fenetre(kPremier);
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->GetVisible());
  EXPECT_EQ(fenetre->GetValeurMax(), 10);
  EXPECT_EQ(fenetre->GetValeur(), 4);
  EXPECT_EQ(fenetre->GetJauge()->GetPosition(), 4);
  EXPECT_EQ(fenetre->GetLabelTitre()->GetCaption(), u"Import");
  EXPECT_EQ(fenetre->GetOwner(), FPrincipale);
  EXPECT_TRUE(Desactivees());
  EXPECT_FALSE(IsRectEmpty(FDifferee->GetScreenRect(kPremier)));
  FDifferee->Liberer(kPremier);
  EXPECT_EQ(FDifferee->Fenetre(kPremier), nullptr);
  EXPECT_TRUE(Actives());
}

TEST_F(FichePatience, TheOwnerIsTheRecordedFormOnlyWhileItsWindowIsVisible) {
  auto* dialogue = CreerComposant<TForm>(Application(), CreateNew);
  dialogue->SetBounds(700, 100, 200, 150);
  // The step has to be queued before ShowModal, which returns only once the step has set
  // ModalResult. Both identifiers are announced while the dialogue is the active form, so both
  // record it as their parent.
  Plus([&] {
    // The modal form just shown takes the activation, and its place in front, meanwhile.
    Application()->ProcessMessages();
    EXPECT_EQ(GetFicheParenteDialogue(), dialogue);
    FDifferee->Instancier(kPremier, {}, u"");
    FDifferee->Instancier(kSecond, {}, u"");
    dialogue->ModalResult = mrOk;
  });
  dialogue->ShowModal();
  FDifferee->Afficher(kPremier);
  // The modal form is gone: the main form takes the window.
  EXPECT_EQ(FDifferee->Fenetre(kPremier)->GetOwner(), FPrincipale);
  Plus([&] {
    Application()->ProcessMessages();
    FDifferee->Afficher(kSecond);
    dialogue->ModalResult = mrOk;
  });
  dialogue->ShowModal();
  // Shown again, the recorded form owns the window.
  EXPECT_EQ(FDifferee->Fenetre(kSecond)->GetOwner(), dialogue);
  FDifferee->Liberer(kPremier);
  FDifferee->Liberer(kSecond);
}

TEST_F(FichePatience, UnknownIdentifiersAndDuplicates) {
  // An unknown identifier reads as interrupted, so a loop polling it stops instead of running on.
  // Its rectangle is empty, and showing or releasing it must leave the forms enabled.
  EXPECT_TRUE(FDifferee->Interruption(kPremier));
  EXPECT_EQ(FDifferee->GetScreenRect(kPremier), (TRect{0, 0, 0, 0}));
  FDifferee->Afficher(kPremier);
  FDifferee->Liberer(kPremier);
  EXPECT_TRUE(Actives());

  FDifferee->Instancier(kPremier, {}, u"Un");
  // The refused duplicate must not touch the first announcement: the window shown next still
  // carries "Un", not "Deux".
  EXPECT_THROW(FDifferee->Instancier(kPremier, {}, u"Deux"), EListError);
  FDifferee->Afficher(kPremier);
  EXPECT_EQ(FDifferee->Fenetre(kPremier)->GetLabelTitre()->GetCaption(), u"Un");
  FDifferee->Liberer(kPremier);

  auto immediate = IPtr<TFabriqueMerePatience>(Creer<TFabriqueMerePatience>(false));
  immediate->Instancier(kPremier, {}, u"");
  ASSERT_NE(immediate->Fenetre(kPremier), nullptr);
  EXPECT_FALSE(immediate->Fenetre(kPremier)->GetVisible());
  EXPECT_TRUE(Actives());
  EXPECT_THROW(immediate->Instancier(kPremier, {}, u""), EListError);
  immediate->Afficher(kPremier);
  EXPECT_TRUE(Desactivees());
  immediate->Liberer(kPremier);
  EXPECT_TRUE(Actives());
}

TEST_F(FichePatience, AWindowReleasedFromInsideItsOwnPumpIsHiddenThenFreedAfterIt) {
  FDifferee->Instancier(kPremier, {KzPOAvecInterruption}, u"");
  FDifferee->Afficher(kPremier);
  TKzMerePatience* fenetre = FDifferee->Fenetre(kPremier);
  bool cacheeDansLaPompe = false;
  // Liberer arrives here while a call on the same window is still on the stack. Freeing the window
  // at that point would destroy the object whose method is running, so it is only hidden; reading
  // fenetre after Liberer relies on that.
  Plus([&] {
    FDifferee->Liberer(kPremier);
    cacheeDansLaPompe = !fenetre->GetVisible();
  });
  // The pump of the window's own call runs the step.
  FDifferee->Interruption(kPremier);
  EXPECT_TRUE(cacheeDansLaPompe);
  EXPECT_TRUE(Actives());
  EXPECT_EQ(FDifferee->Fenetre(kPremier), nullptr);
  Application()->ProcessMessages();
  // The two components left are the fixture's two forms.
  EXPECT_EQ(Application()->GetComponentCount(), 2);
}

TEST_F(FichePatience, ProgressObjectsDriveTheirWindowThroughTheFactory) {
  IPtr<IProgression> progression = CreerProgressionPatience({KzPOInfinie}, u"Test");
  EXPECT_TRUE(Actives());
  progression->Afficher();
  EXPECT_TRUE(Desactivees());
  // Dropping the last reference is what closes the window and enables the forms; no explicit
  // release call exists in this path.
  progression = nullptr;
  EXPECT_TRUE(Actives());

  IPtr<IFabriqueProgression> differee = CreerFabriqueProgression(true);
  progression = differee->Creer({KzPOInfinie}, u"");
  EXPECT_TRUE(Desactivees());
  progression = nullptr;
  EXPECT_TRUE(Actives());
}

}  // namespace
