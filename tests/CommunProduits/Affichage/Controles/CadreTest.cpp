/*
 * Checks a skinned frame: the order of its creation events, where it finds its skin data, when its
 * caption takes room and when its post-resize notice fires. TCadreEssai writes its events to a
 * journal reached through a global pointer, which the fixture aims at its own vector. The
 * description registered by the fixture hooks those events as a frame is created, so it has to be
 * registered before the first frame is made.
 */
#include "CommunProduits/Affichage/Controles/Cadre.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// Noter follows this pointer without a check, so a TCadreEssai may live only while the fixture has
// it set.
std::vector<std::string>* GJournal = nullptr;

// A program frame journalling its life; its description hooks the events.
class TCadreEssai final : public TKzSkinFrame {
 public:
  KZ_CLASSE(TCadreEssai, TKzSkinFrame)
  using TKzSkinFrame::TKzSkinFrame;
  void Noter(const char* AEvenement) { GJournal->push_back(AEvenement); }
  void SurCreation() { Noter("OnCreate"); }
  void SurChargement() { Noter("OnLoaded"); }
  void SurSkin(TObject* ASender) {
    // A sender other than the frame's own skin data leaves a different entry, which makes the
    // journal comparison fail.
    GJournal->push_back(ASender == GetKzSkinData() ? "OnPostInitSkinData" : "skin ?");
  }
  void SurAffichage() { Noter("OnShowingChanged"); }

 protected:
  void InitialiserFrame() override { Noter("InitialiserFrame"); }
};

// A skinned window holding skin data.
class TFenetreEssai final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFenetreEssai, TKzSkinForm)
  using TKzSkinForm::TKzSkinForm;
};

// Counts through a reference, so the test can read and reset its own local variable between steps.
struct TCompteurPostResize {
  int& Appels;
  void Compter(TObject*) { ++Appels; }
};

class Cadre : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  Cadre() {
    GJournal = &FJournal;
    EnregistrerDescription<TCadreEssai>([](TCadreEssai& ACadre) {
      ACadre.SetName(u"CadreDecrit");
      ACadre.OnCreate = TFrameEvent(&ACadre, &TCadreEssai::SurCreation);
      ACadre.OnLoaded = TFrameEvent(&ACadre, &TCadreEssai::SurChargement);
      ACadre.OnPostInitSkinData = TNotifyEvent(&ACadre, &TCadreEssai::SurSkin);
      ACadre.OnShowingChanged = TFrameEvent(&ACadre, &TCadreEssai::SurAffichage);
    });
    EnregistrerDescription<TFenetreEssai>([](TFenetreEssai&) {});
    FSkin = CreerComposant<TKzSkinData>(FProprietaire);
  }
  ~Cadre() override {
    // Windows go first, then the owner with its frames and skin data. The journal pointer is
    // cleared last because a frame being destroyed may still note an event.
    Application()->DestroyComponents();
    Detruire(FProprietaire);
    RetirerDescription(TCadreEssai::Classe());
    RetirerDescription(TFenetreEssai::Classe());
    GJournal = nullptr;
  }

  // Initialised here so that it exists when the constructor body creates FSkin under it.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TKzSkinData* FSkin = nullptr;
  std::vector<std::string> FJournal;
};

TEST_F(Cadre, AvecSesDonneesDeSkinLesEvenementsSeSuivent) {
  auto* cadre = CreerComposant<TCadreEssai>(FProprietaire, FSkin);
  // OnShowingChanged is hooked as well but must not appear: this frame has no parent.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"OnLoaded", "OnPostInitSkinData",
                                                "InitialiserFrame", "OnCreate"}));
  // The description set the name to CadreDecrit, so an empty name shows that it was cleared during
  // creation.
  EXPECT_EQ(cadre->GetName(), u"");
  EXPECT_EQ(cadre->GetKzSkinData(), FSkin);
}

TEST_F(Cadre, PlaceDansUneFenetreSkinneeIlPrendSesDonnees) {
  auto* fenetre = CreerComposant<TFenetreEssai>(Application(), CreateNew);
  fenetre->SetKzSkinData(FSkin);
  auto* cadre = CreerComposant<TCadreEssai>(FProprietaire);
  // Made without skin data, the frame stays uninitialised; SetParent then lets it take the
  // window's.
  EXPECT_FALSE(cadre->IsInitialized());
  cadre->SetParent(fenetre);
  EXPECT_EQ(cadre->GetKzSkinData(), FSkin);
}

TEST_F(Cadre, LeTitreEtLePostResize) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 100, 400, 300);
  fiche->Show();
  auto* cadre = CreerComposant<TCadreEssai>(FProprietaire);
  cadre->SetParent(fiche);
  cadre->SetBounds(10, 10, 200, 100);
  TBitmap image;
  image.SetSize(200, 100);
  cadre->PaintTo(image.GetCanvas(), 0, 0);
  EXPECT_TRUE(IsRectEmpty(cadre->GetRectLegende()));
  cadre->SetShowCaption(u"Aucun élément");
  cadre->PaintTo(image.GetCanvas(), 0, 0);
  EXPECT_FALSE(IsRectEmpty(cadre->GetRectLegende()));

  int appels = 0;
  TCompteurPostResize compteur{appels};
  cadre->OnPostResize = TNotifyEvent(&compteur, &TCompteurPostResize::Compter);
  // Lets any notice caused by the first sizing pass, then the count restarts at 0 so that only the
  // loop below is measured.
  Attendre(20);
  appels = 0;
  // The widths run from 200 to 209. The first equals the current width, so there are nine real
  // changes, which must merge into one notice after the wait.
  for (int i = 0; i < 10; ++i) cadre->SetBounds(10, 10, 200 + i, 100);
  EXPECT_EQ(appels, 0);
  Attendre(10);
  EXPECT_EQ(appels, 1);
  cadre->SetVisible(false);
  // Resized from 209 to 250 while hidden; showing it again must notify at once, with no wait,
  // taking the count from 1 to 2.
  cadre->SetBounds(10, 10, 250, 100);
  cadre->SetVisible(true);
  EXPECT_EQ(appels, 2);
}

// The platform's window gets its first size when it is made: a size given before, the post-resize
// comes once the window exists, by the same timer; without a size change, none.
TEST_F(Cadre, TailleDonneeAvantSaFenetreSonPostResizeVientAvecElle) {
  for (const bool redimensionne : {true, false}) {
    SCOPED_TRACE(redimensionne);
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 400, 300);
    auto* cadre = CreerComposant<TCadreEssai>(fiche);
    int appels = 0;
    TCompteurPostResize compteur{appels};
    cadre->OnPostResize = TNotifyEvent(&compteur, &TCompteurPostResize::Compter);
    cadre->SetParent(fiche);
    // In the second case the width and height are unchanged and only the position moves, which
    // must not count as a resize.
    cadre->SetBounds(10, 10, redimensionne ? 250 : cadre->GetWidth(), cadre->GetHeight());
    ASSERT_FALSE(cadre->HandleAllocated());
    Attendre(20);
    EXPECT_EQ(appels, 0) << "no window, no timer";
    fiche->Show();
    ASSERT_TRUE(cadre->HandleAllocated());
    EXPECT_EQ(appels, 0) << "at the timer's end, not at the window's making";
    Attendre(10);
    EXPECT_EQ(appels, redimensionne ? 1 : 0);
    // A further long wait shows that the timer fires once and does not repeat.
    Attendre(100);
    EXPECT_EQ(appels, redimensionne ? 1 : 0);
    // The form owns the frame, so both go while the counter that the event points to is still in
    // scope.
    Detruire(fiche);
  }
}

}  // namespace
