// The GUI wait's share of window disabling: the application's windows, through the loop's toolkit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Application/ProcessusExternes.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Notes whether the forms take input, then leaves the file that ends the child.
struct TTemoinFenetres {
  TTimer* Timer;
  std::vector<TCustomForm*> Fiches;
  std::filesystem::path Fichier;
  std::vector<bool> Vues;
  void SurTimer(TObject*) {
    // One shot only: a second tick would add two more entries and Vues would no longer compare
    // equal to the expected pair.
    Timer->SetEnabled(false);
    for (TCustomForm* fiche : Fiches) Vues.push_back(IsWindowEnabled(fiche->GetHandle()));
    // The file comes last, since its existence ends the child and with it the wait, after which
    // the forms are enabled again.
    std::ofstream(Fichier).put('x');
  }
};

class AttenteFenetres : public TBoucleFichesEssai {
 protected:
  AttenteFenetres() : FAttente(CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle)) {
    for (auto [fiche, x] : {std::pair{&FA, 10}, {&FB, 300}}) {
      *fiche = CreerComposant<TForm>(Application(), CreateNew);
      (*fiche)->SetBounds(x, 10, 200, 100);
      (*fiche)->Show();
    }
  }
  static bool Activee(TCustomForm* AFiche) { return IsWindowEnabled(AFiche->GetHandle()); }

  IPtr<IAttente> FAttente;
  TForm* FA = nullptr;
  TForm* FB = nullptr;
};

TEST_F(AttenteFenetres, TheVisibleFormsAreDisabledAndTheSurvivorsEnabledAgain) {
  TForm* cachee = CreerComposant<TForm>(Application(), CreateNew);
  // Gives the form a window without showing it, so the test can tell that visibility, not the mere
  // existence of a handle, decides which forms are disabled.
  cachee->HandleNeeded();
  TForm* dejaDesactivee = CreerComposant<TForm>(Application(), CreateNew);
  dejaDesactivee->Show();
  // Disabled by hand beforehand; it must still be so at the end, because the wait gives back only
  // what it took.
  EnableWindow(dejaDesactivee->GetHandle(), false);

  void* fenetres = FAttente->DesactiverFenetres();
  ASSERT_NE(fenetres, nullptr);
  EXPECT_FALSE(Activee(FA));
  EXPECT_FALSE(Activee(FB));
  EXPECT_TRUE(Activee(cachee));
  // FB was disabled by the wait and goes before the reactivation, which must cope with a window
  // that no longer exists and still enable FA.
  Detruire(FB);
  FAttente->ReactiverFenetres(fenetres);
  EXPECT_TRUE(Activee(FA));
  EXPECT_TRUE(Activee(cachee));
  EXPECT_FALSE(Activee(dejaDesactivee));
}

TEST_F(AttenteFenetres, AnExternalProcessWaitedForKeepsTheFormsDisabledUntilItEnds) {
  // The child ends once the timer, run by the wait's pump, has seen the forms.
  const std::filesystem::path temoin = std::filesystem::temp_directory_path() /
                                       ("kz-attente-fenetres-" + std::to_string(getpid()));
  // A file left over from an earlier run with the same process number would end the child before
  // the timer had looked at the forms.
  std::filesystem::remove(temoin);
  TTemoinFenetres temoinFenetres{CreerComposant<TTimer>(Application()), {FA, FB}, temoin, {}};
  temoinFenetres.Timer->OnTimer = TNotifyEvent(&temoinFenetres, &TTemoinFenetres::SurTimer);
  temoinFenetres.Timer->SetInterval(10);
  temoinFenetres.Timer->SetEnabled(true);
  // Starts at 99 so that reading 0 afterwards shows the exit code was really written.
  uint32_t code = 99;
  const String script = u"while [ ! -e '" + DepuisUtf8(temoin.string()) + u"' ]; do sleep 0.01; done";
  ASSERT_TRUE(LancerProcessusExterneEtAttendre(u"/bin/sh", {u"-c", script}, u"", u"", true, 1,
                                               true, nullptr, code, FAttente, 0));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(temoinFenetres.Vues, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Activee(FA));
  EXPECT_TRUE(Activee(FB));
  std::filesystem::remove(temoin);
}

}  // namespace
