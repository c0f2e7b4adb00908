/*
 * Checks editing in place: a field opens over a control and the edit ends on a key, a click
 * elsewhere, an exception, the destruction of the form or the end of the application. Launching an
 * edit returns only when it is over, so a test first queues steps with Plus, which act on the open
 * field, then launches and checks the result, the text, the final key and the state held by
 * TSingletonGestionSaisies. That state is static and shared by nested edits. The key rules are
 * also checked directly, with no edit running.
 */
#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Base/Exception.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// AuDebut and ALaFin tell whether the caret is at the start or the end of the text. Attendue
// counts only in rows where Resultat is true.
struct CasTouche {
  uint16_t Touche;
  TShiftState Etat;
  bool AuDebut;
  bool ALaFin;
  bool Resultat;
  TypeToucheDeValidation Attendue;
};

TEST(ChampsSaisie, ToucheDeValidationSelonTouchesEtModificateurs) {
  // Left validates alone only at the start of the text, and Right only at its end; with Ctrl they
  // validate anywhere. Home and End need Ctrl even at the edge. Shift stops Return, Up and Down,
  // but turns Tab into its backward form and leaves Page Up valid.
  const CasTouche cas[] = {
      {VK_RETURN, 0, false, false, true, tvRetour},
      {VK_RETURN, ssShift, false, false, false, tvAucune},
      {VK_RETURN, ssCtrl, false, false, true, tvRetour},
      {VK_TAB, 0, false, false, true, tvTabulationAvant},
      {VK_TAB, ssShift, false, false, true, tvTabulationArriere},
      {VK_LEFT, 0, false, false, false, tvAucune},
      {VK_LEFT, 0, true, false, true, tvFlecheGauche},
      {VK_LEFT, ssCtrl, false, false, true, tvFlecheGauche},
      {VK_LEFT, 0, false, true, false, tvAucune},
      {VK_RIGHT, 0, false, false, false, tvAucune},
      {VK_RIGHT, 0, false, true, true, tvFlecheDroite},
      {VK_RIGHT, ssCtrl, true, false, true, tvFlecheDroite},
      {VK_END, 0, false, true, false, tvAucune},
      {VK_END, ssCtrl, false, false, true, tvFin},
      {VK_HOME, 0, true, false, false, tvAucune},
      {VK_HOME, ssCtrl, false, false, true, tvDebut},
      {VK_UP, 0, false, false, true, tvFlecheHaut},
      {VK_UP, ssShift, false, false, false, tvAucune},
      {VK_DOWN, ssShift, false, false, false, tvAucune},
      {VK_PRIOR, ssShift, false, false, true, tvPageHaut},
      {VK_NEXT, 0, false, false, true, tvPageBas},
      {'A', 0, true, true, false, tvAucune},
  };
  // 'A' is listed on purpose: its row still expects a refusal, so being in the list is not enough
  // for a key to validate.
  const std::initializer_list<uint16_t> toutes = {VK_TAB,   VK_RETURN, VK_PRIOR, VK_NEXT,
                                                  VK_END,   VK_HOME,   VK_LEFT,  VK_UP,
                                                  VK_RIGHT, VK_DOWN,   'A'};
  for (const CasTouche& c : cas) {
    TypeToucheDeValidation touche = tvAucune;
    const bool resultat =
        EstToucheDeValidation(toutes, c.Touche, c.Etat, c.AuDebut, c.ALaFin, touche);
    EXPECT_EQ(resultat, c.Resultat) << c.Touche << " " << int(c.Etat);
    if (resultat) {
      EXPECT_EQ(touche, c.Attendue) << c.Touche;
    }
  }
  // Only the keys asked for.
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(ValidationParEntree(VK_TAB, 0, true, true, touche));
  EXPECT_TRUE(ValidationParEntreeOuTabulation(VK_TAB, ssShift, true, true, touche));
  EXPECT_EQ(touche, tvTabulationArriere);
  EXPECT_FALSE(ValidationParEntreeOuTabulation(VK_DOWN, 0, true, true, touche));
}

// A form that previews keys, a label to edit in place, an edit to click elsewhere; the messages
// shown recorded.
class ChampsSaisieTest : public TEtapesModalesEssai {
 protected:
  ChampsSaisieTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 300);
    // Switched on so that the tests can see an edit turn it off and then give it back.
    FFiche->KeyPreview = true;
    FFiche->Show();
    FLibelle = CreerComposant<TLabel>(FFiche);
    FLibelle->SetParent(FFiche);
    FLibelle->SetBounds(10, 10, 150, 20);
    FAutre = CreerComposant<TEdit>(FFiche);
    FAutre->SetParent(FFiche);
    FAutre->SetBounds(10, 100, 150, 24);
  }

  // Finds the field through the singleton, so it may be called only while an edit is running, that
  // is from a queued step.
  static TCustomEdit& Champ() {
    auto* champ = dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
    EXPECT_NE(champ, nullptr);
    return *champ;
  }
  // Keys typed into the running field.
  void Touches(QString ATexte, int ATouche = 0, Qt::KeyboardModifiers AModificateurs = {}) {
    // Queued because no field exists yet. The arguments are captured by value, as the step runs
    // after this method has returned. With ATouche at 0 the text is typed and no key follows.
    Plus([ATexte, ATouche, AModificateurs] {
      Taper(Champ(), ATexte);
      if (ATouche) EnvoyerTouche(Champ(), ATouche, AModificateurs);
    });
  }
  // Blocks until the edit ends. FTexte goes in as the starting text and changes only when the
  // result is true; FToucheFinale receives the key that validated.
  bool Lancer(bool ARefuserVide = false, bool AInchangeEgalAnnulation = false,
              const TypeFonctionValidationSaisie& AFonction = nullptr) {
    return LancerSaisieDynamique(FLibelle, {0, 0, 150, 20}, 50, false, ARefuserVide, AFonction,
                                 FToucheFinale, FTexte, nullptr, AInchangeEgalAnnulation);
  }

  TForm* FFiche = nullptr;
  TLabel* FLibelle = nullptr;
  TEdit* FAutre = nullptr;
  TEnregistrementMessagesEssai FMessages;
  String FTexte = u"avant";
  TypeToucheDeValidation FToucheFinale = tvAucune;
};

TEST_F(ChampsSaisieTest, TraiterToucheSaisieSelonLeCurseurEtLeVide) {
  FAutre->SetText(u"abc");
  struct Cas {
    uint16_t Touche;
    int32_t Debut, Longueur;
    bool RefuserVide;
    bool Vide;
    bool Resultat;
    TEtatSaisie Etat;
  };
  // The text is "abc", so Right validates at caret 3 but not at 2. Left at 0 validates only
  // without a selection. Return on an empty text is refused only when RefuserVide is set.
  const Cas cas[] = {
      {VK_ESCAPE, 1, 0, false, false, true, esAnnulation},
      {VK_RETURN, 1, 0, false, false, true, esValidationParClavier},
      {VK_RETURN, 0, 0, true, true, false, esInit},
      {VK_RETURN, 0, 0, false, true, true, esValidationParClavier},
      {VK_LEFT, 0, 0, false, false, true, esValidationParClavier},
      {VK_LEFT, 0, 2, false, false, false, esInit},
      {VK_LEFT, 1, 0, false, false, false, esInit},
      {VK_RIGHT, 3, 0, false, false, true, esValidationParClavier},
      {VK_RIGHT, 2, 0, false, false, false, esInit},
      {'A', 3, 0, false, false, false, esInit},
  };
  const TypeFonctionValidationSaisie fleches = [](uint16_t AKey, TShiftState AShift, bool ADebut,
                                                  bool AFin, TypeToucheDeValidation& ATouche) {
    return EstToucheDeValidation({VK_RETURN, VK_LEFT, VK_RIGHT}, AKey, AShift, ADebut, AFin,
                                 ATouche);
  };
  for (const Cas& c : cas) {
    // The text comes before the caret and selection, which are positions within it.
    FAutre->SetText(c.Vide ? u"" : u"abc");
    FAutre->SetSelStart(c.Debut);
    FAutre->SetSelLength(c.Longueur);
    // The state is static, so without this reset a row would see the result of the one before.
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    uint16_t touche = c.Touche;
    TypeToucheDeValidation validation = tvAucune;
    EXPECT_EQ(TraiterToucheSaisie(touche, 0, fleches, c.RefuserVide, FAutre, validation),
              c.Resultat)
        << c.Touche << " " << c.Debut;
    // A key that was handled is set to 0 so that nothing further acts on it; a key that was not is
    // left as it came.
    EXPECT_EQ(touche, c.Resultat ? 0 : c.Touche);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, c.Etat) << c.Touche << " " << c.Debut;
  }
}

TEST_F(ChampsSaisieTest, EntreeTabulationEchapEtClicAilleurs) {
  struct Cas {
    int Cle;  // 0: a click elsewhere
    TEtatSaisie Etat;
    bool Resultat;
    TypeToucheDeValidation Touche;
  };
  const Cas cas[] = {
      {Qt::Key_Return, esValidationParClavier, true, tvRetour},
      {Qt::Key_Tab, esValidationParClavier, true, tvTabulationAvant},
      {Qt::Key_Escape, esAnnulation, false, tvAucune},
      {0, esValidationParClickAilleurs, true, tvAucune},
  };
  for (const Cas& c : cas) {
    FTexte = u"avant";
    FToucheFinale = tvAucune;
    // Selects "avant" so that typing "abc" replaces it instead of adding to it.
    Plus([] { Champ().SelectAll(); });
    Touches("abc", c.Cle);
    // For the click row, Touches sent no ending key, so the field is still open and this click is
    // what validates, leaving tvAucune as the final key.
    if (!c.Cle) Plus([this] { Cliquer(*FAutre); });
    EXPECT_EQ(Lancer(false, false, &ValidationParEntreeOuTabulation), c.Resultat) << c.Cle;
    EXPECT_EQ(int(TSingletonGestionSaisies::EtatSaisie), int(c.Etat)) << c.Cle;
    EXPECT_EQ(EnUtf8(FTexte), c.Resultat ? "abc" : "avant") << c.Cle;
    EXPECT_EQ(int(FToucheFinale), int(c.Touche));
    EXPECT_TRUE(FFiche->KeyPreview);
    EXPECT_EQ(TSingletonGestionSaisies::ControleTestEnSaisie(), nullptr);
    EXPECT_FALSE(TSingletonGestionSaisies::FiltreInstalle());
    EXPECT_TRUE(EtapesFinies());
  }
}

TEST_F(ChampsSaisieTest, LaTabulationEstGardeeSansValiderAvecLeTestParDefaut) {
  Plus([this] {
    EXPECT_FALSE(FFiche->KeyPreview);
    // An answer of 1 means the field claims Tab for itself, so the key reaches it instead of
    // moving the focus.
    EXPECT_EQ(Champ().Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 1);
    EnvoyerTouche(Champ(), Qt::Key_Tab);
    EnvoyerTouche(Champ(), Qt::Key_Return, Qt::ShiftModifier);
    // Still esInit: neither Tab nor Shift+Return ended the edit, and the plain Return that follows
    // does.
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
    EnvoyerTouche(Champ(), Qt::Key_Return);
  });
  EXPECT_TRUE(Lancer());
  EXPECT_EQ(FToucheFinale, tvRetour);
}

TEST_F(ChampsSaisieTest, UnTexteVideRefuseNeValidePasEtUnClicAilleursAnnule) {
  Plus([] {
    Champ().SetText(u"");
    EnvoyerTouche(Champ(), Qt::Key_Return);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
  });
  // The refused Return left the field open and empty, so the click has to cancel, and FTexte keeps
  // "avant".
  Plus([this] { Cliquer(*FAutre); });
  EXPECT_FALSE(Lancer(true));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esAnnulation);
  EXPECT_EQ(EnUtf8(FTexte), "avant");
}

TEST_F(ChampsSaisieTest, UnTexteInchangeAnnuleSurUnClicEtValideSurEntree) {
  Plus([this] { Cliquer(*FAutre); });
  // The text is still "avant" in both runs: with the last argument true, a click then counts as a
  // cancel, while Return still validates.
  EXPECT_FALSE(Lancer(false, true));
  Plus([] { EnvoyerTouche(Champ(), Qt::Key_Return); });
  EXPECT_TRUE(Lancer(false, true));
  EXPECT_EQ(EnUtf8(FTexte), "avant");
}

TEST_F(ChampsSaisieTest, UneExceptionPendantLaSaisieEstMontreeUneFoisEtAnnule) {
  Plus([] { Taper(Champ(), "abc"); });
  // Thrown from inside the running edit, which must end with esError, drop the typed "abc" and
  // show the message once instead of letting the exception out.
  Plus([] { throw Exception(u"Panne du gestionnaire"); });
  EXPECT_FALSE(Lancer());
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esError);
  EXPECT_EQ(EnUtf8(FTexte), "avant");
  EXPECT_TRUE(FFiche->KeyPreview);
  // An entry is the title, a bar, then the text; the title is empty here.
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{"|Panne du gestionnaire"});
}

TEST_F(ChampsSaisieTest, LaFicheDetruitePendantLaSaisieLaTermineSansRienToucher) {
  // The member is nulled before the form goes, so the fixture keeps no pointer to it. The label
  // and the other edit belong to the form and go with it.
  Plus([this] { Detruire(std::exchange(FFiche, nullptr)); });
  EXPECT_FALSE(Lancer());
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esAnnulation);
  EXPECT_EQ(TSingletonGestionSaisies::ControleTestEnSaisie(), nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::FiltreInstalle());
}

TEST_F(ChampsSaisieTest, LaFinDeLApplicationTermineLaSaisie) {
  Plus([] { Application()->Terminate(); });
  EXPECT_FALSE(Lancer());
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esAnnulation);
  EXPECT_TRUE(FFiche->KeyPreview);
}

// The inner edit gives back the outer one's KeyPreview (off), the outer one the form's.
TEST_F(ChampsSaisieTest, LesSaisiesImbriqueesRendentLeurEtatDansLOrdreInverse) {
  Plus([this] {
    EXPECT_FALSE(FFiche->KeyPreview);
    String interne = u"x";
    // Queued before the inner launch, which blocks: this Return is meant for the inner field, the
    // one running by then.
    Plus([] { EnvoyerTouche(Champ(), Qt::Key_Return); });
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(
        LancerSaisieDynamique(FAutre, {0, 0, 50, 20}, 10, false, false, nullptr, touche, interne));
    EXPECT_FALSE(FFiche->KeyPreview);
  });
  Lancer();
  EXPECT_TRUE(FFiche->KeyPreview);
  EXPECT_FALSE(TSingletonGestionSaisies::FiltreInstalle());
}

TEST_F(ChampsSaisieTest, UnEntierHorsLimitesEstSignaleEtLaSaisieReprend) {
  // Looks the field up at each use, so each step works on the field running at that moment.
  auto entier = [] { return dynamic_cast<TChampsSaisieEntier*>(&Champ()); };
  // The limits are 1 to 10, so 42 is refused with a message and the edit starts again from 3.
  Plus([entier] {
    EXPECT_EQ(EnUtf8(entier()->GetText()), "3");
    entier()->SelectAll();
    Taper(*entier(), "42");
    EnvoyerTouche(*entier(), Qt::Key_Return);
  });
  Plus([entier] {
    EXPECT_EQ(EnUtf8(entier()->GetText()), "3");
    // The restored "3" is selected, so typing 7 replaces it; otherwise the text would hold both
    // digits.
    EXPECT_EQ(entier()->GetSelLength(), 1);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie, esInit);
    Taper(*entier(), "7");
    EnvoyerTouche(*entier(), Qt::Key_Return);
  });
  int32_t valeur = 3;
  EXPECT_TRUE(LancerSaisieEntierDynamique(FAutre, {0, 0, 50, 20}, false, 1, 10, true, false,
                                          nullptr, FToucheFinale, valeur, u"", false));
  EXPECT_EQ(valeur, 7);
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"Saisie incorrecte|Le nombre saisi doit être compris entre 1 "
                                     "et 10."});
}

}  // namespace
