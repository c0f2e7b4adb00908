/*
 * Checks the base form: its placement when shown, its fit to the monitor, its delayed resize
 * event, and its toast, help button and notice panel. ShowModal blocks its caller, so modal tests
 * queue a step with Plus; a posted message then runs it inside whichever loop is active. Modale
 * builds on this to read the bounds of a shown dialog and close it, and can be nested for a dialog
 * over a dialog. Tests that depend on timers let time pass with Attendre. The expected bounds
 * assume a first screen of 1920 by 1080 and a second one to its right at 144 DPI.
 */
#include "CommunProduits/Affichage/Controles/FicheBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/ToastEssai.h"

namespace {

// A window of the program: its description is empty, as every form class registers one.
class TFicheKzEssai final : public TKzCustomForm {
 public:
  KZ_CLASSE(TFicheKzEssai, TKzCustomForm)
  using TKzCustomForm::TKzCustomForm;
  TPosition PositionDecrite = poDesigned;
};

// A form class without description.
class TFicheNonDecriteEssai final : public TKzCustomForm {
 public:
  KZ_CLASSE(TFicheNonDecriteEssai, TKzCustomForm)
  using TKzCustomForm::TKzCustomForm;
};

// A form class whose description asks for poDefault.
class TFicheParDefautEssai final : public TKzCustomForm {
 public:
  KZ_CLASSE(TFicheParDefautEssai, TKzCustomForm)
  using TKzCustomForm::TKzCustomForm;
};

// Runs during static initialisation, so the descriptions are in place before a test creates a
// form. TFicheNonDecriteEssai is left out on purpose: creating it has to throw.
[[maybe_unused]] const bool kDescriptions = [] {
  EnregistrerDescription<TFicheKzEssai>([](TFicheKzEssai&) {});
  EnregistrerDescription<TFicheParDefautEssai>(
      [](TFicheParDefautEssai& AFiche) { AFiche.Position = poDefault; });
  return true;
}();

class FicheBase : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // The window exists just to receive WM_USER; each such message consumes one queued step, and a
  // message that finds the queue empty is ignored.
  FicheBase() {
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg != WM_USER || FEtapes.empty()) return;
      // The step is copied and removed before it runs. It may open another modal loop and queue
      // more steps, which would change the vector under a reference and run the same step twice.
      const std::function<void()> etape = FEtapes.front();
      FEtapes.erase(FEtapes.begin());
      // Messages still pending from the showing of a form are handled first, so the step sees
      // settled bounds.
      Application()->ProcessMessages();
      etape();
    });
  }
  // The window's handler captures this, so the window goes before the members do. The pointer is
  // put back at the origin because some placements depend on it.
  ~FicheBase() override {
    DeallocateHWnd(FEtape);
    SetCursorPos(0, 0);
  }

  // The form belongs to Application and is returned hidden, which lets a test set its position
  // before the first showing.
  TFicheKzEssai* Fiche(TRect ABornes) {
    auto* fiche = CreerComposant<TFicheKzEssai>(Application());
    fiche->SetBoundsRect(ABornes);
    return fiche;
  }
  // The first form made through CreateForm becomes the application's main form, the reference for
  // poMainFormCenter. A test that needs one calls this before showing its other forms.
  TForm* Principale(TRect ABornes) {
    TForm* principale = nullptr;
    Application()->CreateForm(principale);
    principale->SetBoundsRect(ABornes);
    principale->Show();
    return principale;
  }
  // AEtape runs at the next turn of whichever loop runs then.
  void Plus(std::function<void()> AEtape) {
    FEtapes.push_back(std::move(AEtape));
    PostMessage(FEtape, WM_USER, 0, 0);
  }
  // Shows AFiche modally, runs AEtape inside its loop, then closes it; its bounds while shown.
  TRect Modale(TCustomForm& AFiche, std::function<void()> AEtape = {}) {
    TRect bornes;
    // Capturing locals by reference holds because ShowModal does not return until this step has
    // set ModalResult. The bounds are read before AEtape, so whatever it moves does not alter the
    // result.
    Plus([&] {
      bornes = AFiche.GetBoundsRect();
      if (AEtape) AEtape();
      AFiche.ModalResult = mrCancel;
    });
    AFiche.ShowModal();
    return bornes;
  }

  HWND FEtape = 0;
  std::vector<std::function<void()>> FEtapes;
};

TEST_F(FicheBase, LesPositionsParDefautDeviennentDesignees) {
  TFicheKzEssai* fiche = Fiche(Bounds(10, 10, 200, 150));
  // The three default positions are read back as poDesigned and poDesktopCenter as poScreenCenter;
  // the other values come back as they were set.
  for (const auto& [demandee, lue] :
       {std::pair{poDefault, poDesigned}, std::pair{poDefaultPosOnly, poDesigned},
        std::pair{poDefaultSizeOnly, poDesigned}, std::pair{poDesktopCenter, poScreenCenter},
        std::pair{poScreenCenter, poScreenCenter}, std::pair{poMainFormCenter, poMainFormCenter},
        std::pair{poOwnerFormCenter, poOwnerFormCenter}}) {
    fiche->SetPosition(demandee);
    EXPECT_EQ(fiche->GetPosition(), lue) << demandee;
  }
  // A position that comes from the description is converted too, although it was assigned before
  // the caller could touch the form.
  EXPECT_EQ(CreerComposant<TFicheParDefautEssai>(Application())->GetPosition(), poDesigned);
  EXPECT_EQ(fiche->GetConstraints().MinWidth, 100);
  EXPECT_TRUE(fiche->KeyPreview);
  // A derived class must have a description, even an empty one, whereas TKzCustomForm itself can
  // be created without any.
  EXPECT_THROW(CreerComposant<TFicheNonDecriteEssai>(Application()), EResNotFound);
  EXPECT_NO_THROW(CreerComposant<TKzCustomForm>(Application()));
}

TEST_F(FicheBase, AvantLaFichePrincipaleUneFicheSeCentreDansSaZone) {
  TFicheKzEssai* fiche = Fiche(Bounds(10, 10, 400, 300));
  // No main form exists yet, so the designed place (10, 10) is given up and the form is centred,
  // here at (760, 390).
  fiche->Show();
  EXPECT_EQ(fiche->GetBoundsRect(), Bounds((1920 - 400) / 2, (1080 - 300) / 2, 400, 300));
}

TEST_F(FicheBase, PlacementDesDialoguesModaux) {
  TForm* principale = Principale(Bounds(100, 100, 800, 600));
  TFicheKzEssai* centree = Fiche(Bounds(0, 0, 200, 100));
  centree->SetPosition(poMainFormCenter);
  // The offsets are half the room left in the main form: (800 - 200) / 2 = 300 across and (600 -
  // 100) / 2 = 250 down.
  EXPECT_EQ(Modale(*centree), Bounds(100 + 300, 100 + 250, 200, 100));

  // From a modal dialog: centred on it, or at the pointer shifted by a cursor's width.
  TFicheKzEssai* premiere = Fiche(Bounds(0, 0, 400, 300));
  premiere->SetPosition(poMainFormCenter);
  TFicheKzEssai* surPremiere = Fiche(Bounds(0, 0, 100, 100));
  surPremiere->SetPosition(poOwnerFormCenter);
  TFicheKzEssai* auCurseur = Fiche(Bounds(0, 0, 100, 100));
  TRect bornesPremiere, bornesCentree, bornesCurseur;
  // Both inner dialogs open and close while premiere is still in its own modal loop, so premiere
  // is the one they are placed against. The first is centred on it: (400 - 100) / 2 = 150 and (300
  // - 100) / 2 = 100.
  bornesPremiere = Modale(*premiere, [&] {
    bornesCentree = Modale(*surPremiere);
    // auCurseur has no position set, which makes it follow the pointer. Its top stays at 500 since
    // it fits there, and its left is pulled back to 1820.
    SetCursorPos(1900, 500);
    bornesCurseur = Modale(*auCurseur);
  });
  EXPECT_EQ(bornesCentree, Bounds(bornesPremiere.Left + 150, bornesPremiere.Top + 100, 100, 100));
  // 1900 + 32 would leave the work area: kept inside it.
  EXPECT_EQ(bornesCurseur, Bounds(1920 - 100, 500, 100, 100));
  (void)principale;
}

TEST_F(FicheBase, UneFicheNonModaleGardeSaPositionEtRentreDansLaZone) {
  Principale(Bounds(100, 100, 800, 600));
  // With a main form present, a form shown non-modally and lying inside the work area is not
  // centred.
  TFicheKzEssai* libre = Fiche(Bounds(700, 400, 200, 150));
  libre->Show();
  Application()->ProcessMessages();
  EXPECT_EQ(libre->GetBoundsRect(), Bounds(700, 400, 200, 150));
  // Fifty pixels stick out on the left, so the form is pushed back to the edge.
  TFicheKzEssai* aGauche = Fiche(Bounds(-50, 200, 200, 150));
  aGauche->Show();
  Application()->ProcessMessages();
  EXPECT_EQ(aGauche->GetLeft(), 0);
}

TEST_F(FicheBase, UnDialogueSurLEcran144SyCentreEtLesMinimumsSuiventSonDpi) {
  // A left of 2000 lies beyond the 1920 pixels of the first screen, hence the check on the
  // resolution before anything else is tested.
  TForm* principale = Principale(Bounds(2000, 100, 900, 600));
  ASSERT_EQ(principale->GetCurrentPPI(), 144);
  TFicheKzEssai* dialogue = Fiche(Bounds(0, 0, 300, 200));
  // The minimum of 100 at 96 DPI becomes 100 * 144 / 96 = 150, already before the dialog is shown.
  EXPECT_EQ(dialogue->GetConstraints().MinWidth, 150);
  EXPECT_EQ(dialogue->GetConstraints().MinHeight, 150);
  dialogue->SetPosition(poMainFormCenter);
  const TRect bornes = Modale(*dialogue);
  const TRect p = principale->GetBoundsRect();
  // Centres are compared rather than bounds, so the check does not depend on the size the dialog
  // takes at this resolution.
  EXPECT_EQ((bornes.Left + bornes.Right) / 2, (p.Left + p.Right) / 2);
  EXPECT_EQ((bornes.Top + bornes.Bottom) / 2, (p.Top + p.Bottom) / 2);
}

TEST_F(FicheBase, PresDUnRectangleAuBordDeLEcran) {
  TFicheKzEssai* fiche = Fiche(Bounds(0, 0, 300, 200));
  // There is no room to the right of a rectangle ending at 1920, so the form ends where the
  // rectangle begins: 1900 - 300 = 1600. Its top is the rectangle's bottom, 100 + 20.
  fiche->PlacerPresDeRectangle(Bounds(1900, 100, 20, 20));
  EXPECT_EQ(fiche->GetPositionDemandee(), (TPoint{1600, 120}));
  // Too wide for either side, near the area's top-left: against the farther, right edge.
  fiche->SetBounds(0, 0, 1500, 200);
  // Neither side can hold 1500 pixels: the left has 100, and the right would end at 700 + 1500 =
  // 2200.
  fiche->PlacerPresDeRectangle(Bounds(100, 100, 600, 20));
  EXPECT_EQ(fiche->GetPositionDemandee(), (TPoint{1920 - 1500, 120}));
}

TEST_F(FicheBase, TropGrandePourLaZoneElleSeRetrecitAvecDesAscenseurs) {
  // Too large both ways: the form is cut to the whole area, but just the horizontal bar appears.
  TFicheKzEssai* large = Fiche(Bounds(0, 0, 3000, 2000));
  EXPECT_EQ(large->AjusterAuMoniteur(), 5);
  EXPECT_EQ(large->GetBoundsRect(), Bounds(0, 0, 1920, 1080));
  EXPECT_TRUE(large->GetHorzScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(large->GetVertScrollBar()->IsScrollBarVisible());

  TFicheKzEssai* haute = Fiche(Bounds(0, 100, 800, 2000));
  EXPECT_EQ(haute->AjusterAuMoniteur(), 10);
  // The form moves up from 100 to 0 to gain height, and widens by the vertical bar so that the bar
  // does not eat into the 800 pixels of width.
  EXPECT_EQ(haute->GetBoundsRect(), Bounds(0, 0, 800 + GetSystemMetrics(SM_CXVSCROLL), 1080));
  EXPECT_TRUE(haute->GetVertScrollBar()->IsScrollBarVisible());

  // Same size as the previous form, but it also runs past the right edge, 1500 + 800 = 2300, and
  // the result tells the two cases apart.
  TFicheKzEssai* aDroite = Fiche(Bounds(1500, 100, 800, 2000));
  EXPECT_EQ(aDroite->AjusterAuMoniteur(), 11);
  // Its height of 800 would fit, but from 500 it ends at 1300, below the area, while its width is
  // too large anywhere.
  TFicheKzEssai* enBas = Fiche(Bounds(0, 500, 3000, 800));
  EXPECT_EQ(enBas->AjusterAuMoniteur(), 7);
}

TEST_F(FicheBase, UneRafaleDeTaillesDonneUnSeulPostResize) {
  TFicheKzEssai* fiche = Fiche(Bounds(100, 100, 300, 200));
  fiche->Show();
  Application()->ProcessMessages();
  int appels = 0;
  struct TCompteur {
    int& Appels;
    void Compter(TObject*) { ++Appels; }
  } compteur{appels};
  fiche->OnPostResize = TNotifyEvent(&compteur, &TCompteur::Compter);
  // Ten changes in a row leave a single event due, and handling the messages alone does not
  // deliver it.
  for (int i = 0; i < 10; ++i) fiche->SetBounds(100, 100, 300 + i, 200);
  Application()->ProcessMessages();
  EXPECT_EQ(appels, 0);
  // Asked for 1 ms, the layer's window timers (as the platform's) run 10 ms at least.
  Attendre(10);
  EXPECT_EQ(appels, 1);
  // Waiting longer brings no second event: the timer does not repeat.
  Attendre(50);
  EXPECT_EQ(appels, 1);

  // Shown again with the timer pending: told at once.
  fiche->Hide();
  fiche->SetBounds(100, 100, 350, 200);
  fiche->Show();
  EXPECT_EQ(appels, 2);
}

TEST_F(FicheBase, EchapFermeUneFicheMaisPasUneFicheIncluse) {
  TForm* principale = Principale(Bounds(100, 100, 800, 600));
  TFicheKzEssai* fiche = Fiche(Bounds(200, 200, 300, 200));
  fiche->Show();
  auto* edition = CreerComposant<TEdit>(fiche);
  edition->SetParent(fiche);
  edition->SetFocus();
  // Given a parent, the form becomes part of the main one: it loses its border and its minimum
  // width, so its host may make it smaller than 100.
  TFicheKzEssai* incluse = Fiche(Bounds(0, 0, 200, 100));
  incluse->SetParent(principale);
  incluse->Show();
  EXPECT_EQ(incluse->BorderStyle, bsNone);
  EXPECT_EQ(incluse->GetConstraints().MinWidth, 0);
  // Escape sent straight to the included form must not hide it, or a hole would be left in its
  // host.
  incluse->Perform(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_TRUE(incluse->GetVisible());
  // The key goes to the edit, not to the form, which sees it through KeyPreview. Visibility is
  // read after the messages have been handled.
  EnvoyerTouche(*edition, Qt::Key_Escape);
  Application()->ProcessMessages();
  EXPECT_FALSE(fiche->GetVisible());
}

TEST_F(FicheBase, BorduresCadreEtRechercheParNom) {
  TFicheKzEssai* fiche = Fiche(Bounds(100, 100, 300, 200));
  fiche->SetPadding({0, 0, 5, 0});
  // The frame needs two pixels on each side but does not add to existing padding: the left goes
  // from 0 to 2 and the right keeps its 5.
  fiche->SetCadre(true);
  EXPECT_EQ(fiche->GetPadding().Left, 2);
  EXPECT_EQ(fiche->GetPadding().Right, 5);

  fiche->SetResizeable(true);
  fiche->SetMaximiser(true);
  // Removing the border does not forget the earlier settings: switching it off again restores the
  // sizeable style and the maximise icon.
  fiche->SetSansBordure(true);
  EXPECT_EQ(fiche->BorderStyle, bsNone);
  fiche->SetSansBordure(false);
  EXPECT_EQ(fiche->BorderStyle, bsSizeable);
  EXPECT_EQ(fiche->BorderIcons, biSystemMenu | biMaximize);

  fiche->SetName(u"FicheTest");
  fiche->Show();
  // The lookup ignores case, and an unknown name gives null.
  EXPECT_EQ(FindGlobalComponent(u"fichetest"), fiche);
  EXPECT_EQ(FindGlobalComponent(u"autre"), nullptr);
}

TEST_F(FicheBase, LeToastTemporaireSeCacheALaFinDeSaDuree) {
  TFicheKzEssai* fiche = Fiche(Bounds(100, 100, 300, 200));
  fiche->Show();
  fiche->AfficherToast(0, u"Rien", 0);
  // One test object plays both the factory and the toast it hands out, so it can count creations
  // and record what is displayed.
  IPtr<TToastEssai> toast(Creer<TToastEssai>());
  DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(toast.get()));
  fiche->AfficherToastTemporaire(3, u"Enregistré", 1, 500);
  // The second call reuses the same toast and replaces its text, but does not extend its life: it
  // still vanishes 500 ms after the temporary display, as the waits of 400 and then 100 show.
  fiche->AfficherToast(3, u"Encore", 1);
  DefinirInstanciateursServicesComposants(nullptr);
  EXPECT_EQ(toast->Creations, 1);
  EXPECT_EQ(toast->Controle, fiche);
  EXPECT_EQ(toast->Texte, u"Encore");
  Attendre(400);
  EXPECT_TRUE(toast->Visible);
  Attendre(100);
  EXPECT_FALSE(toast->Visible);
  // The form goes first, while the local reference still keeps the toast alive.
  Detruire(fiche);
}

class TMonsieurFicheEssai final : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  TMonsieurFicheEssai() : TImplemente(true) {}
  // Records the keys in the order asked for, so a test can check which form was requested and how
  // often.
  int32_t AfficherFiche(const String& ACle) override {
    Cles.push_back(ACle);
    return 0;
  }
  String TitreFiche(const String& ACle) override { return ACle; }
  std::vector<String> Cles;
};

TEST_F(FicheBase, LeBoutonDAideOuvreLaFicheDeSaCleSinonLEvenement) {
  TFicheKzEssai* fiche = Fiche(Bounds(100, 100, 300, 200));
  auto* bouton = CreerComposant<TKzFlatBoutonImage>(fiche);
  fiche->DefinirCleAide(u"aide.planning", bouton);
  EXPECT_EQ(bouton->GetInfoChar().FCodeChar, 0xF128u);
  int evenements = 0;
  struct TCompteur {
    int& Nombre;
    void Compter(TObject*) { ++Nombre; }
  } compteur{evenements};
  fiche->OnBoutonAideTitreClick = TNotifyEvent(&compteur, &TCompteur::Compter);
  // No form service is registered at this point, so the click falls back on the event.
  bouton->Click();
  EXPECT_EQ(evenements, 1);

  IPtr<TMonsieurFicheEssai> service(Creer<TMonsieurFicheEssai>());
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID,
                                                     IPtr<IMonsieurFiche>(service.get()));
  bouton->Click();
  // The registry is shared by the whole program, so the service is withdrawn before another test
  // can find it.
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  EXPECT_EQ(service->Cles, std::vector<String>{u"aide.planning"});
  EXPECT_EQ(evenements, 1);
}

}  // namespace

TEST_F(FicheBase, LaNoticeCouvreLeClientAuDessusDesEnfantsEtSuitSaTaille) {
  TFicheKzEssai* fiche = Fiche(Bounds(100, 100, 300, 200));
  // A panel filling the client area competes with the notice for the same point, which makes the
  // stacking order observable.
  auto* contenu = CreerComposant<TPanel>(fiche);
  contenu->SetParent(fiche);
  contenu->SetAlign(alClient);
  fiche->Show();
  // The last argument lets windowed controls such as panels be found; the result is the topmost
  // one at the centre.
  const auto auCentre = [fiche] {
    const TRect client = fiche->GetClientRect();
    return fiche->ControlAtPos({client.Left + client.Width() / 2, client.Top + client.Height() / 2},
                               false, true);
  };
  EXPECT_FALSE(fiche->NoticeAffichee());
  EXPECT_EQ(fiche->GetNotice(), nullptr);

  fiche->AfficherNotice(u"En cours de sélection");
  TPanel* notice = fiche->GetNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(fiche->NoticeAffichee());
  EXPECT_EQ(EnUtf8(notice->GetCaption()), "En cours de sélection");
  EXPECT_EQ(notice->Alignment, taCenter);
  EXPECT_EQ(notice->VerticalAlignment, taVerticalCenter);
  EXPECT_EQ(notice->GetBoundsRect(), fiche->GetClientRect());
  EXPECT_EQ(auCentre(), notice) << "above the form's children";

  // The notice is already visible here, so it has to follow the resize without being displayed
  // again.
  fiche->SetBounds(100, 100, 420, 260);
  EXPECT_EQ(notice->GetBoundsRect(), fiche->GetClientRect());

  fiche->MasquerNotice();
  EXPECT_FALSE(fiche->NoticeAffichee());
  EXPECT_EQ(auCentre(), contenu);
  // Shown again, the same panel comes back above a child added since.
  auto* ajoute = CreerComposant<TPanel>(fiche);
  ajoute->SetParent(fiche);
  ajoute->SetAlign(alClient);
  fiche->AfficherNotice(u"Autre");
  EXPECT_EQ(fiche->GetNotice(), notice);
  EXPECT_EQ(auCentre(), notice);
  // The form does not have sole control over the panel's life: it must drop its pointer when the
  // panel is destroyed from outside.
  Detruire(notice);
  EXPECT_EQ(fiche->GetNotice(), nullptr) << "a notice freed by others is forgotten";
}
