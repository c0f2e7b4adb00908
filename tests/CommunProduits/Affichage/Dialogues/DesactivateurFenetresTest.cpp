/*
 * Exercises the object that disables the application's windows during a wait and gives them back.
 * Desactiver takes the visible, enabled forms that do not opt out, and Reactiver, or the release
 * of the last reference, enables those same forms again. The tests tell a form's activation
 * (Active) from its window accepting input (Activee), as the two are restored separately.
 */
#include "CommunProduits/Affichage/Dialogues/DesactivateurFenetres.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/InterfacesAttente.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Opts out of the disabling by answering true to NePasDesactiver.
class TFicheEpargnee final : public TImplemente<TForm, IRequeteFenetreDesactivable> {
 public:
  KZ_CLASSE(TFicheEpargnee, TForm)
  using TImplemente::TImplemente;
  bool NePasDesactiver() override { return true; }
};

class DesactivateurFenetres : public TBoucleFichesEssai {
 protected:
  template <class T = TForm>
  T* Fiche(int32_t AX, bool AVisible = true) {
    auto* fiche = CreerComposant<T>(Application(), CreateNew);
    fiche->SetBounds(AX, 10, 150, 100);
    // A form never shown has no window yet. Asking for its handle would create one, so such a form
    // is checked with HandleAllocated and not with Activee.
    if (AVisible) fiche->Show();
    return fiche;
  }
  void Activer(TCustomForm* AFiche) {
    SetActiveWindow(AFiche->GetHandle());
    // Pumping lets the form receive its activation messages before a test reads GetActive.
    Application()->ProcessMessages();
  }
  static bool Active(TCustomForm* AFiche) { return AFiche->GetActive(); }
  static bool Activee(TCustomForm* AFiche) { return IsWindowEnabled(AFiche->GetHandle()); }
};

TEST_F(DesactivateurFenetres, OnlyVisibleEnabledFormsAreTakenAndGivenBackWithTheActivation) {
  TForm* active = Fiche(10);
  TForm* autre = Fiche(200);
  TForm* cachee = Fiche(400);
  // Shown and then hidden, this form has a window but is not visible, unlike sansFenetre, which
  // has no window at all.
  cachee->Hide();
  TForm* sansFenetre = Fiche(600, false);
  TForm* dejaDesactivee = Fiche(800);
  TFicheEpargnee* epargnee = Fiche<TFicheEpargnee>(1000);
  EnableWindow(dejaDesactivee->GetHandle(), false);
  Activer(active);
  ASSERT_TRUE(Active(active));

  auto desactivateur = CreerDesactivateurFenetres();
  desactivateur->Desactiver();
  EXPECT_FALSE(Activee(active));
  EXPECT_FALSE(Activee(autre));
  EXPECT_TRUE(Activee(cachee));
  EXPECT_FALSE(sansFenetre->HandleAllocated());
  EXPECT_TRUE(Activee(epargnee));
  // Disabling stops input only: the controls keep their state.
  EXPECT_TRUE(active->GetEnabled());

  // The activation is moved away first, so that finding active in front again is the work of
  // Reactiver.
  Activer(autre);
  desactivateur->Reactiver();
  Application()->ProcessMessages();
  EXPECT_TRUE(Activee(active));
  EXPECT_TRUE(Activee(autre));
  EXPECT_TRUE(Active(active));
  // It was disabled before Desactiver, so it was not taken and must not be enabled.
  EXPECT_FALSE(Activee(dejaDesactivee));
  EXPECT_FALSE(sansFenetre->HandleAllocated());
  EXPECT_TRUE(Activee(epargnee));
}

TEST_F(DesactivateurFenetres, TheLastReferenceGoingEnablesAgainAndSkipsDestroyedForms) {
  TForm* restante = Fiche(10);
  TForm* detruite = Fiche(200);
  Activer(detruite);
  // The handle is kept because the form cannot be asked for it once destroyed.
  const HWND fenetreDetruite = detruite->GetHandle();
  auto desactivateur = CreerDesactivateurFenetres();
  desactivateur->Desactiver();
  ASSERT_FALSE(Activee(restante));
  Detruire(detruite);
  ASSERT_FALSE(IsWindow(fenetreDetruite));
  // Reactiver is not called: releasing the reference has to do its work, and skip the destroyed
  // form, which was also the active one.
  desactivateur = nullptr;
  EXPECT_TRUE(Activee(restante));
}

TEST_F(DesactivateurFenetres, ASecondCallStartsANewListThatLeavesTheFirstWindowsDisabled) {
  TForm* fiche = Fiche(10);
  auto premier = CreerDesactivateurFenetres();
  premier->Desactiver();
  auto second = CreerDesactivateurFenetres();
  // The form is already disabled, so second takes nothing and its Reactiver changes nothing.
  second->Desactiver();
  second->Reactiver();
  EXPECT_FALSE(Activee(fiche));
  // Calling again replaces the list that held the form with an empty one, as the form is now
  // disabled; Reactiver therefore has nothing to give back.
  premier->Desactiver();
  premier->Reactiver();
  EXPECT_FALSE(Activee(fiche));
  // Only the disabler that took a window gives it back; this one's list no longer has it.
  EnableWindow(fiche->GetHandle(), true);
}

}  // namespace
