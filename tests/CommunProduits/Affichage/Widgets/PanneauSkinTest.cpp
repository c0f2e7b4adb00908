/*
 * Checks a skinned panel on a shown form: caption, font and colour, grouped resize events, toasts,
 * enabling of children, debug information, file drops and captures per caption format. The base
 * fixture owns the form and a panel that counts its paintings, and supplies a clock the tests
 * advance, so delays are exact. The drop fixture adds a real temporary file and a handler that
 * logs drops. The toast maker is shared beyond a single test, so the base fixture clears it at the
 * end.
 */
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/DeposeFichiersEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/ToastEssai.h"

namespace {

// A panel counting its paintings.
class TPanneauCompte final : public TKzSkinPanel {
 public:
  KZ_CLASSE(TPanneauCompte, TKzSkinPanel)
  using TKzSkinPanel::TKzSkinPanel;
  int Peintures = 0;

 protected:
  // Counts each painting and then leaves the drawing to the inherited method, so tests can tell a
  // real repaint from a skipped one by comparing the counter before and after.
  void Paint() override {
    ++Peintures;
    TKzSkinPanel::Paint();
  }
};

class PanneauSkin : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  PanneauSkin() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 400, 300);
    FFiche->Show();
    FPanneau = CreerComposant<TPanneauCompte>(FFiche);
    FPanneau->SetParent(FFiche);
    FPanneau->SetBounds(10, 10, 200, 100);
    Application()->ProcessMessages();
  }
  // The maker of toasts is set globally; clearing it here lets the next test start with none,
  // which the first toast check needs. Freeing the form also frees the panel it owns.
  ~PanneauSkin() override {
    DefinirInstanciateursServicesComposants(nullptr);
    Detruire(FFiche);
  }

  TForm* FFiche = nullptr;
  TPanneauCompte* FPanneau = nullptr;
};

TEST_F(PanneauSkin, LaLegendeResteHorsDuTexteDeFenetreEtIgnoreLeNom) {
  FPanneau->SetName(u"Panneau1");
  FPanneau->SetCaption(u"Titre");
  EXPECT_EQ(FPanneau->GetCaption(), u"Titre");
  EXPECT_TRUE(FPanneau->GetText().empty());
  // A caption equal to the component's name is ignored, so the previous text stays.
  FPanneau->SetCaption(u"Panneau1");
  EXPECT_EQ(FPanneau->GetCaption(), u"Titre");
  // Lets the painting caused by the earlier caption happen first; otherwise it would be counted
  // after the reference value was taken and break the comparison.
  Application()->ProcessMessages();
  const int avant = FPanneau->Peintures;
  FPanneau->SetCaption(u"Titre");
  Application()->ProcessMessages();
  EXPECT_EQ(FPanneau->Peintures, avant) << "the same text does not invalidate";
}

TEST_F(PanneauSkin, UnePoliceChangeeApresLaCreationDonneLeFormatPersonnalise) {
  EXPECT_EQ(FPanneau->GetCaptionFormat(), pcfDefault);
  EXPECT_EQ(FPanneau->GetColor(), FFiche->GetColor()) << "the colour follows the parent";
  // A panel without a parent has no colour to follow, so it falls back on the theme's background.
  auto* seul = CreerComposant<TKzSkinPanel>(nullptr);
  EXPECT_EQ(seul->GetColor(), GetCouleurFond());
  EXPECT_EQ(GetCouleurFond(), TColor(0xF8F8F8));
  Detruire(seul);
  // Nothing sets the format here: changing the font is enough to move it from default to
  // customised.
  FPanneau->GetFont()->SetSize(12);
  EXPECT_EQ(FPanneau->GetCaptionFormat(), pcfCustomized);
}

// Each change of size raises "pre" at once, whereas "post" waits for the burst to end. The first
// three calls change the size and the fourth only moves the panel from left 10 to 12, so the log
// has three "pre". One "post" follows after the wait, and a further 100 ms add nothing.
TEST_F(PanneauSkin, UneRafaleDeTaillesDonneUnSeulPostResizeMemeMasque) {
  std::vector<std::string> journal;
  struct TJournal {
    // A reference to the test's log, so clearing that log later also empties what the handlers
    // write to.
    std::vector<std::string>& Lignes;
    void Pre(TObject*) { Lignes.push_back("pre"); }
    void Post(TObject*) { Lignes.push_back("post"); }
  } j{journal};
  FPanneau->OnPreResize = TNotifyEvent(&j, &TJournal::Pre);
  FPanneau->OnPostResize = TNotifyEvent(&j, &TJournal::Post);
  FPanneau->SetBounds(10, 10, 210, 100);
  FPanneau->SetBounds(10, 10, 220, 100);
  FPanneau->SetBounds(10, 10, 230, 110);
  FPanneau->SetBounds(12, 10, 230, 110);
  EXPECT_EQ(journal, (std::vector<std::string>{"pre", "pre", "pre"}));
  Attendre(20);
  EXPECT_EQ(journal, (std::vector<std::string>{"pre", "pre", "pre", "post"}));
  Attendre(100);
  EXPECT_EQ(journal.size(), 4u);
  journal.clear();
  FPanneau->Hide();
  // Resized while hidden, the panel raises "pre" immediately but keeps its "post" pending until it
  // is shown again.
  FPanneau->SetBounds(10, 10, 100, 50);
  FPanneau->Show();
  EXPECT_EQ(journal, (std::vector<std::string>{"pre", "post"}))
      << "shown with a pending post-resize: at once";
  Attendre(100);
  EXPECT_EQ(journal.size(), 2u);
}

// With a 3000 ms delay, the first toast would end at 3000. The second call at 2000 moves the end
// to 5000: still visible at 4000, hidden at 5000. A single creation is counted because the same
// toast serves both calls.
TEST_F(PanneauSkin, LeToastTemporaireSeCacheApresSonDelaiRelance) {
  FPanneau->AfficherToastTemporaire(1, u"Rien", 0, 3000);
  EXPECT_FALSE(FPanneau->ToastVisible()) << "no maker: nothing";
  IPtr<TToastEssai> toast(Creer<TToastEssai>());
  DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(toast.get()));
  FPanneau->AfficherToastTemporaire(1, u"Enregistré", 1, 3000);
  Attendre(2000);
  FPanneau->AfficherToastTemporaire(1, u"Encore", 1, 3000);
  Attendre(2000);
  EXPECT_TRUE(FPanneau->ToastVisible()) << "the second call restarted the delay";
  Attendre(1000);
  EXPECT_FALSE(FPanneau->ToastVisible());
  EXPECT_EQ(toast->Creations, 1);
  EXPECT_EQ(toast->Masquages, 1);
  FPanneau->AfficherToastDansRect(1, u"Ici", TRect{1, 2, 3, 4}, 500);
  EXPECT_EQ(toast->Placement, 3);
  EXPECT_EQ(toast->Rect, (TRect{1, 2, 3, 4}));
  // Hidden behind the panel's back, which brings the count to 2. When the 500 ms timer fires it
  // must not hide the toast again, and the second wait shows that it does not keep running.
  toast->Masquer();
  Attendre(500);
  Attendre(500);
  EXPECT_EQ(toast->Masquages, 2) << "a toast found hidden stops the timer";
  // This call takes no delay, so the toast has no end of its own and is still there after a
  // second.
  FPanneau->AfficherToast(1, u"Toujours", 0);
  Attendre(1000);
  EXPECT_TRUE(FPanneau->ToastVisible());
}

// By default, disabling the panel leaves the children's own state alone. Once GestionActivation is
// set, the state passes down through every level, here to the button inside the inner panel.
TEST_F(PanneauSkin, LActivationNeSeTransmetQueSurDemande) {
  auto* milieu = CreerComposant<TPanel>(FPanneau);
  milieu->SetParent(FPanneau);
  auto* bouton = CreerComposant<TButton>(milieu);
  bouton->SetParent(milieu);
  FPanneau->SetEnabled(false);
  EXPECT_TRUE(bouton->GetEnabled());
  FPanneau->SetEnabled(true);
  FPanneau->GestionActivation = true;
  int activations = 0;
  struct TCompteur {
    int& N;
    void Compter(TObject*) { ++N; }
  } c{activations};
  FPanneau->SetSurActivation(TNotifyEvent(&c, &TCompteur::Compter));
  FPanneau->SetEnabled(false);
  EXPECT_FALSE(bouton->GetEnabled());
  EXPECT_FALSE(milieu->GetEnabled());
  // The event is raised on enabling only, so disabling leaves the counter at zero.
  EXPECT_EQ(activations, 0);
  FPanneau->SetEnabled(true);
  EXPECT_TRUE(bouton->GetEnabled());
  EXPECT_EQ(activations, 1);
}

TEST_F(PanneauSkin, LesInfosDebugDonnentLeJeuDeCouleursOuLErreur) {
  // Without skin data the sole entry is the error; once data are set, the information entry names
  // the colour set.
  auto infos = FPanneau->GetInfosDebug(kTousGenresDebug);
  ASSERT_EQ(infos->size(), 1u);
  EXPECT_EQ(infos->at(dgErreur), FormaterErreurDebug(u"KzSkinInformations.KzSkinData NIL"));
  auto* donnees = CreerComposant<TKzSkinData>(FFiche);
  donnees->JeuCouleurs.Nom = u"Ardoise";
  int recues = 0;
  struct TCompteur {
    int& N;
    void Compter(TObject*) { ++N; }
  } c{recues};
  FPanneau->OnPostInitSkinData = TNotifyEvent(&c, &TCompteur::Compter);
  FPanneau->SetKzSkinData(donnees);
  FPanneau->SetKzSkinData(donnees);
  EXPECT_EQ(recues, 1) << "the same data twice are taken once";
  FPanneau->ShowCaption = true;
  FPanneau->SetCaption(u"Légende");
  // The caption rectangle is brought up to date by painting, hence the repaint before it is read
  // here and again after the caption is turned off.
  FPanneau->Repaint();
  infos = FPanneau->GetInfosDebug(0);
  EXPECT_EQ(infos->at(dgInfos), u"<div>JeuCouleur: Ardoise</div><br>LabelRect: " +
                                    RectVersTexteDebug(FPanneau->GetRectCaption()));
  EXPECT_FALSE(IsRectEmpty(FPanneau->GetRectCaption()));
  auto commandes = FPanneau->GetCommandesDebug();
  ASSERT_EQ(commandes->size(), 2u);
  // The command is named after the change it will make: the caption is shown, so it offers to turn
  // it off.
  EXPECT_EQ((*commandes)[1].Name, u"ShowCaption := False");
  (*commandes)[1].Execute((*commandes)[1]);
  EXPECT_FALSE(FPanneau->ShowCaption);
  FPanneau->Repaint();
  EXPECT_TRUE(IsRectEmpty(FPanneau->GetRectCaption()));
}

// --- Files dropped

class PanneauSkinDepot : public PanneauSkin {
 protected:
  PanneauSkinDepot() {
    // The temporary stream closes at the end of the statement, so the file exists on disk before
    // any drag; missing files are dropped from the list.
    std::ofstream(FFichier) << "x";
    // The handler uses this fixture's members, which are destroyed before the base destructor
    // frees the panel, so it must run only during the test.
    FPanneau->SetOnFileDrop(
        [this](TObject*, TShiftState, const TPoint& APoint, TKzCustomSkinPanel::TDragCursor&) {
          Journal.push_back("drop " + std::to_string(APoint.X));
          return ReponseDepot;
        });
  }
  ~PanneauSkinDepot() override { std::filesystem::remove(FFichier); }

  QUrl Adresse(const std::filesystem::path& AChemin) {
    return QUrl::fromLocalFile(QString::fromStdString(AChemin.string()));
  }

  const std::filesystem::path FFichier =
      std::filesystem::temp_directory_path() / "panneau-depot-essai.txt";
  std::vector<std::string> Journal;
  bool ReponseDepot = true;
};

TEST_F(PanneauSkinDepot, DesFichiersSansGestionnaireDonnentLaZoneVerteEtLaCopie) {
  // The last argument makes the drag leave instead of dropping, so the log stays empty. One of the
  // two addresses names no existing file.
  const TReponsesDepot reponses =
      GlisserAdresses(*FPanneau, {Adresse(FFichier), Adresse("/absent/rien.txt")}, true);
  EXPECT_TRUE(reponses.EntreeAcceptee);
  EXPECT_EQ(reponses.ActionSurvol, Qt::CopyAction);
  EXPECT_EQ(FPanneau->FichiersDeposes(), std::vector<String>{String(FFichier.u16string())})
      << "a missing file is left out";
  EXPECT_TRUE(Journal.empty());
  EXPECT_TRUE(IsRectEmpty(FPanneau->GetZoneDepot())) << "leaving clears the zone";
  GlisserAdresses(*FPanneau, {Adresse(FFichier)});
  EXPECT_EQ(Journal, std::vector<std::string>{"drop 30"});
  EXPECT_EQ(FPanneau->GetZoneDepot(), (TRect{0, 0, 200, 100})) << "Drop keeps the zone";
  EXPECT_TRUE(FPanneau->GetDepotAccepte());
}

// Data of another kind than files: no CF_HDROP.
class TDonneesTexte final : public TImplemente<TObjetInterfacable, IDataObject> {
 public:
  TDonneesTexte() : TImplemente(true) {}
  // Every format is refused, here and in QueryGetData, so the panel finds no file list whichever
  // way it asks.
  HRESULT GetData(const FORMATETC&, STGMEDIUM&) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(const FORMATETC&) override { return DV_E_FORMATETC; }
};

TEST_F(PanneauSkinDepot, UnGlisserSansFichierNAppelleAucunGestionnaire) {
  GlisserAdresses(*FPanneau, {QUrl(QStringLiteral("https://exemple.org/a"))});
  EXPECT_TRUE(Journal.empty());
  const IPtr<IDataObject> texte(Creer<TDonneesTexte>());
  DROPEFFECT effet = DROPEFFECT_NONE;
  // The data are refused with S_FALSE although the effect comes back as a copy: the return value
  // and GetDepotAccepte tell the refusal, not the effect.
  EXPECT_EQ(FPanneau->DragEnter(texte.get(), 0, {}, effet), S_FALSE);
  EXPECT_EQ(effet, DROPEFFECT_COPY);
  EXPECT_FALSE(FPanneau->GetDepotAccepte());
  EXPECT_EQ(FPanneau->Drop(texte.get(), 0, {}, effet), S_FALSE);
  EXPECT_TRUE(Journal.empty());
  EXPECT_TRUE(FPanneau->FichiersDeposes().empty());
}

TEST_F(PanneauSkinDepot, UneZonePersonnaliseeVideRetireLaZone) {
  int peintures = 0;
  bool vide = false;
  // Reads the flag by reference, so the test switches between a 50 by 50 zone and an empty one
  // without setting another handler.
  FPanneau->OnFileCustomDrag = [&vide](TObject*, const TPoint&, TRect& AZone) {
    if (vide)
      AZone = {};
    else
      AZone = {0, 0, 50, 50};
  };
  DROPEFFECT effet = DROPEFFECT_COPY;
  peintures = FPanneau->Peintures;
  // DragOver takes screen coordinates, hence the conversion. The painting is counted straight
  // after the call, with no messages pumped in between.
  EXPECT_EQ(FPanneau->DragOver(0, FPanneau->ClientToScreen({5, 5}), effet), S_OK);
  EXPECT_EQ(FPanneau->GetZoneDepot(), (TRect{0, 0, 50, 50}));
  EXPECT_EQ(FPanneau->Peintures, peintures + 1);
  FPanneau->DragOver(0, FPanneau->ClientToScreen({6, 6}), effet);
  EXPECT_EQ(FPanneau->Peintures, peintures + 1) << "the same zone is not drawn again";
  vide = true;
  // Going from a zone to none is a change too, and costs the second painting: the old zone has to
  // be erased.
  FPanneau->DragOver(0, FPanneau->ClientToScreen({6, 6}), effet);
  EXPECT_TRUE(IsRectEmpty(FPanneau->GetZoneDepot()));
  EXPECT_EQ(FPanneau->Peintures, peintures + 2);
  // A handler can refuse the drop and still choose the cursor: the result is S_FALSE, yet the
  // effect becomes a link.
  FPanneau->SetOnFileDragOver(
      [](TObject*, TShiftState, const TPoint&, TKzCustomSkinPanel::TDragCursor& ACurseur) {
        ACurseur = TKzCustomSkinPanel::dcLink;
        return false;
      });
  vide = false;
  EXPECT_EQ(FPanneau->DragOver(0, {}, effet), S_FALSE);
  EXPECT_EQ(effet, DROPEFFECT_LINK);
  EXPECT_FALSE(FPanneau->GetDepotAccepte());
}

// --- Grabs

TEST_F(PanneauSkin, UnPanneauParFormatDeLegendeClairEtSombre) {
  // This test builds a form per theme and screen, so the fixture's own goes first; the member is
  // reused for each new one.
  Detruire(FFiche);
  for (const bool sombre : {false, true}) {
    for (const int32_t ecran : {96, 144}) {
      // Created before the form, so that the widgets take their colours from this theme, and kept
      // until the end of the iteration.
      TThemeEssai theme(sombre);
      EXPECT_EQ(CreerComposant<TKzSkinPanel>(FFiche = CreerComposant<TForm>(nullptr))->GetColor(),
                sombre ? TColor(0) : TColor(0xF8F8F8));
      // The left position selects the screen: 20 for the 96 dpi one, 2000 for the 144 dpi one.
      FFiche->SetBounds(ecran == 96 ? 20 : 2000, 100, 300, 200);
      FFiche->SetColor(GetCouleurFond());
      FFiche->Show();
      int32_t haut = 0;
      for (const TypePCaptionFormat format : {pcfDefault, pcfMainInformation, pcfCustomized}) {
        auto* panneau = CreerComposant<TKzSkinPanel>(FFiche);
        // The customised format paints in the font the panel had at its window's creation.
        if (format == pcfCustomized) {
          panneau->GetFont()->SetSize(12);
          panneau->GetFont()->SetColor(clRed);
        }
        panneau->SetParent(FFiche);
        panneau->SetParentColor(false);
        panneau->SetColor(GetCouleurFond());
        panneau->SetBounds(0, haut, FFiche->GetClientWidth(), 50);
        haut += 60;
        panneau->ShowCaption = true;
        panneau->SetCaptionFormat(format);
        panneau->SetCaption(u"Légende du panneau");
      }
      for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
      const std::string nom = std::string("panneau-skin-") + (sombre ? "sombre-" : "clair-") +
                              std::to_string(ecran) + ".png";
      EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / nom).u16string())));
      Detruire(FFiche);
    }
  }
  // The loop freed its last form; the fixture's destructor needs a live one to destroy.
  FFiche = CreerComposant<TForm>(nullptr);
}

}  // namespace
