#include "console/coquille/FermetureFenetres.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/FenetresAuxiliaires.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "console/coquille/TraitementDiffereApresSaisie.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// The main form, a form to keep, a hidden form and an embedded one stay as they are whatever is
// closed above them.
class FermetureFenetresTest : public TEtapesModalesEssai {
 protected:
  FermetureFenetresTest() {
    CreerFiche(FPrincipale);
    FPrincipale->SetBounds(0, 0, 400, 300);
    FPrincipale->Show();
    FAGarder = Fiche(u"A garder");
    FCachee = Fiche(u"Cachée");
    FCachee->Hide();
    auto* incluse = CreerComposant<TForm>(FPrincipale, CreateNew);
    incluse->SetParent(FPrincipale);
    incluse->Show();
    DefinirActivationProgramme(true);
    Application()->ProcessMessages();
  }
  ~FermetureFenetresTest() override { DefinirActivationProgramme(false); }

  TForm* Fiche(StringView ATitre) {
    auto* fiche = CreerComposant<TForm>(Application(), CreateNew);
    fiche->SetCaption(ATitre);
    fiche->SetBounds(50, 50, 200, 100);
    fiche->Show();
    return fiche;
  }

  // What ListerFenetres gives above the kept form, as "title" for a form and "class" otherwise.
  std::vector<std::string> Listees() {
    std::vector<std::string> noms;
    for (const TypeInfosFenetre& fenetre : ListerFenetres(FAGarder))
      noms.push_back(
          EnUtf8(fenetre.CustomForm ? fenetre.CustomForm->GetCaption() : fenetre.NomClasse));
    return noms;
  }

  void VerifierFormesGardees() {
    EXPECT_TRUE(FPrincipale->GetVisible());
    EXPECT_TRUE(FAGarder->GetVisible());
    EXPECT_FALSE(FCachee->GetVisible());
  }

  TForm* FPrincipale = nullptr;
  TForm* FAGarder = nullptr;
  TForm* FCachee = nullptr;
};

// Each window is opened, listed above the kept form, then closed by FermerFenetres, which the
// window's own way of ending shows: a modal loop returning cancel, a menu or dialog loop
// returning, a hidden form.
TEST_F(FermetureFenetresTest, ChaqueFenetreListeeSeFermeASaFacon) {
  struct Cas {
    const char* Nom;
    // Opens the window, calls AOuverte while it is open, and says whether it ended as it must.
    std::function<bool(std::function<void()> AOuverte)> Ouvrir;
    std::vector<std::string> Listees;
  };
  const Cas cas[] = {
      {"fiche modale",
       [this](std::function<void()> AOuverte) {
         TForm* fiche = Fiche(u"Modale");
         fiche->Hide();
         Plus(AOuverte);
         return fiche->ShowModal() == mrCancel && !fiche->GetVisible();
       },
       {"Modale"}},
      {"fiche non modale",
       [this](std::function<void()> AOuverte) {
         TForm* fiche = Fiche(u"Non modale");
         AOuverte();
         return !fiche->GetVisible();
       },
       {"Non modale"}},
      {"menu surgissant",
       [this](std::function<void()> AOuverte) {
         auto* menu = CreerComposant<TPopupMenu>(FPrincipale);
         auto* element = CreerComposant<TMenuItem>(menu);
         element->Caption = u"Élément";
         menu->GetItems()->Add(element);
         Plus(AOuverte);
         menu->Popup(100, 100);
         return true;  // its loop returned
       },
       {"#32768"}},
      {"dialogue de fichiers",
       [this](std::function<void()> AOuverte) {
         auto* dialogue = CreerComposant<TOpenDialog>(FPrincipale);
         Plus(AOuverte);
         return !dialogue->Execute();
       },
       {"#32770"}},
      {"indication",
       [this](std::function<void()> AOuverte) {
         auto* panneau = CreerComposant<TPanel>(FPrincipale);
         panneau->SetParent(FPrincipale);
         panneau->SetBounds(10, 10, 80, 30);
         panneau->SetHint(u"Astuce");
         panneau->SetShowHint(true);
         const TPoint centre = panneau->ClientToScreen({40, 15});
         SetCursorPos(centre.X, centre.Y);
         IndicationsSurSouris(panneau, centre);
         Application()->ActivateHint(centre);
         AOuverte();
         const THintWindow* fenetre = Application()->FenetreIndication();
         return !fenetre || !fenetre->GetVisible();
       },
       {"THintWindow"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    bool fermees = false;
    std::vector<std::string> listees;
    const bool finie = c.Ouvrir([&] {
      listees = Listees();
      fermees = FermerFenetres(FAGarder);
    });
    Application()->ProcessMessages();
    EXPECT_EQ(listees, c.Listees);
    EXPECT_TRUE(fermees);
    EXPECT_TRUE(finie);
    EXPECT_TRUE(Listees().empty());
    VerifierFormesGardees();
  }
}

// A pop-up of the window class that other software would place in the program's thread.
class TFenetreEtrangere final : public THintWindow {
 public:
  TFenetreEtrangere(TCleComposant ACle, TComponent* AOwner, String AClasse)
      : THintWindow(ACle, AOwner), FClasse(std::move(AClasse)) {}

 protected:
  void CreateParams(TCreateParams& AParams) override {
    THintWindow::CreateParams(AParams);
    AParams.WinClassName = FClasse;
  }

 private:
  String FClasse;
};

TEST_F(FermetureFenetresTest, LesFenetresDesClassesEtrangeresNeSontJamaisListees) {
  for (const char16_t* classe : {u"NviewButtonWnd", u"TeamViewer_Bouton"}) {
    auto* fenetre = CreerComposant<TFenetreEtrangere>(FPrincipale, String(classe));
    fenetre->ActivateHint(Bounds(300, 300, 80, 20), u"Étrangère");
    ASSERT_TRUE(IsWindowVisible(fenetre->GetHandle()));
    EXPECT_TRUE(Listees().empty()) << EnUtf8(classe);
    Detruire(fenetre);
  }
}

TEST_F(FermetureFenetresTest, RienAFermerSansAutreFenetreNiSaisie) {
  EXPECT_TRUE(Listees().empty());
  EXPECT_FALSE(SortirSaisieEtFermerFenetres(FAGarder));
  VerifierFormesGardees();
}

// Runs at the first pass that finds nothing left to close; a window opened meanwhile is closed
// by that pass, which waits.
TEST_F(FermetureFenetresTest, LeTraitementAttendQueRienNeSoitPlusAFermer) {
  class TTraitementCompte final : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
   public:
    using TTraitementDiffereApresSortieSaisieEtFermetureFiches::
        TTraitementDiffereApresSortieSaisieEtFermetureFiches;
    void Executer() override {}
  };
  TForm* avant = Fiche(u"Avant");
  const auto traitement = CreerReference<TTraitementCompte>(FPrincipale);
  EXPECT_FALSE(avant->GetVisible());  // closed at its creation
  TForm* pendant = Fiche(u"Pendant");
  EXPECT_EQ(traitement->Etat(false), 1);
  EXPECT_FALSE(pendant->GetVisible());
  EXPECT_FALSE(FAGarder->GetVisible());  // only the main form is kept here
  EXPECT_EQ(traitement->Etat(false), 0);
  EXPECT_EQ(traitement->Etat(true), 2);
}

}  // namespace
