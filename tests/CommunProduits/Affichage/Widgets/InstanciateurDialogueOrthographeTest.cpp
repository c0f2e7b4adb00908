/*
 * Tests the object that creates a spelling dialog, runs it modally and hands its text back. The
 * fixture gives it a creation function that returns a reduced dialog and remembers a pointer to
 * it. Steps queued with Plus run while ExecuterDialogue is waiting, which is where the tests
 * inspect the dialog, swap its text and set the ModalResult that ends it. A flag set by the
 * dialog's destructor shows that it was freed on each way out: accepted, cancelled or by
 * exception.
 */
#include "CommunProduits/Affichage/Widgets/InstanciateurDialogueOrthographe.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// A type of its own, so that the test expecting it cannot be satisfied by some other exception.
KZ_DECLARER_EXCEPTION(EEchecDialogue, Exception);

// The spelling dialog reduced to its text; what it was made with and its freeing are kept by the
// test. Closing raises when asked.
class TDialogueEssai final : public TImplemente<TForm, ISpellRichEditDialog> {
 public:
  KZ_CLASSE(TDialogueEssai, TForm)
  TDialogueEssai(TCleComposant ACle, TComponent* AOwner, const TParametresDialogueOrthographe& AP,
                 bool& ALibere)
      : TImplemente(ACle, AOwner, CreateNew), Parametres(AP), FTexte(AP.Texte), FLibere(ALibere) {}
  // Writes through a reference to the fixture's flag, which is why the fixture has to outlive the
  // dialog.
  ~TDialogueEssai() override { FLibere = true; }

  void SetTexte(StringView ATexte) override { FTexte = ATexte; }
  String GetTexte() override { return FTexte; }
  bool EstModifie() override { return false; }
  void SetLongueurMaxSouple(int32_t AValeur) override { Parametres.LongueurMaxSouple = AValeur; }
  // Raises from within the closing, at which point the modal run is still in progress and the
  // dialog not yet freed.
  bool CloseQuery() override {
    if (EchouerALaFermeture) throw EEchecDialogue(u"échec dans le dialogue");
    return TForm::CloseQuery();
  }

  // A copy of what the dialog was created with, for the tests to compare with the arguments of
  // ExecuterDialogue.
  TParametresDialogueOrthographe Parametres;
  bool EchouerALaFermeture = false;

 private:
  String FTexte;
  bool& FLibere;
};

// Handlers that do nothing: the tests check that they are passed along, not what they do.
struct TFermetures {
  void Autoriser(ISpellRichEditDialog*, bool&) {}
  void Erreur(TObject*) {}
};

class InstanciateurDialogueOrthographe : public TEtapesModalesEssai {
 protected:
  InstanciateurDialogueOrthographe() {
    FFiche = CreerComposant<TForm>(nullptr, CreateNew);
    FFiche->SetBounds(100, 100, 300, 200);
    FControle = CreerComposant<TPanel>(FFiche);
    FControle->SetParent(FFiche);
    FFiche->Show();
    FInstanciateur =
        CreerReference<IInstanciateurSpellRichEditDialog, TInstanciateurRichEditDialog>(
            [this](const TParametresDialogueOrthographe& AParametres) {
              // Reset at each creation, so a later true speaks of this dialog and not of the one
              // before.
              FLibere = false;
              // The pointer kept here is a plain one: it is good while the dialog is open and must
              // not be followed after ExecuterDialogue returns.
              return FDialogue = CreerComposant<TDialogueEssai>(AParametres.Proprietaire,
                                                                AParametres, FLibere);
            });
  }
  ~InstanciateurDialogueOrthographe() override { Detruire(FFiche); }

  bool Executer(TControl* AControle, String& AResultat, uint8_t AMode = kModeDialogueInteractif) {
    return FInstanciateur->ExecuterDialogue(
        AControle, 100, {10, 20, 110, 70}, taLeftJustify, taVerticalCenter, u"le le chat",
        AResultat, {}, TAutoriserFermetureDialogue(&FFermetures, &TFermetures::Autoriser),
        TNotifyEvent(&FFermetures, &TFermetures::Erreur), AMode);
  }
  // Puts a new text into the open dialog and gives the previous one back. With no dialog open it
  // returns false and empties AAncien, whatever it held.
  bool Echanger(StringView ANouveau, String& AAncien) {
    return FInstanciateur->EchangerTexte(ANouveau, AAncien);
  }

  TForm* FFiche = nullptr;
  TPanel* FControle = nullptr;
  TFermetures FFermetures;
  IPtr<IInstanciateurSpellRichEditDialog> FInstanciateur;
  TDialogueEssai* FDialogue = nullptr;
  bool FLibere = false;
};

TEST_F(InstanciateurDialogueOrthographe, GivesTheTextBackOnOkAndExchangesItOnlyWhileOpen) {
  String ancien = u"reste";
  EXPECT_FALSE(Echanger(u"x", ancien));
  EXPECT_EQ(ancien, u"");

  // Queued before Executer is called, since that call does not return until the step has set a
  // ModalResult.
  Plus([&] {
    const TParametresDialogueOrthographe& p = FDialogue->Parametres;
    // The owner is not passed in: it is found from the control, whose form it is.
    EXPECT_EQ(p.Proprietaire, FFiche);
    EXPECT_EQ(p.RectAncre, (TRect{10, 20, 110, 70}));
    EXPECT_EQ(p.AlignH, taLeftJustify);
    EXPECT_EQ(p.AlignV, taVerticalCenter);
    EXPECT_EQ(p.LongueurMaxSouple, 100);
    EXPECT_EQ(p.Mode, kModeDialogueInteractif);
    EXPECT_TRUE(p.AutoriserFermeture ==
                TAutoriserFermetureDialogue(&FFermetures, &TFermetures::Autoriser));
    EXPECT_TRUE(p.ErreurAffichee);
    EXPECT_TRUE(FDialogue->GetVisible());
    String ancien;
    EXPECT_TRUE(Echanger(u"le chat", ancien));
    EXPECT_EQ(ancien, u"le le chat");
    // The holder letting the maker go meanwhile frees nothing under the dialog.
    FInstanciateur = nullptr;
    FDialogue->ModalResult = mrOk;
  });
  String resultat = u"reste";
  EXPECT_TRUE(Executer(FControle, resultat));
  // The result is the text swapped in during the run, not the one the dialog was opened with.
  EXPECT_EQ(resultat, u"le chat");
  EXPECT_TRUE(FLibere);
}

TEST_F(InstanciateurDialogueOrthographe, CancelledOrRaisingTheDialogIsFreedAndForgotten) {
  // Cancelling returns false and empties the result, so the caller's earlier "reste" does not
  // survive and must not be relied on.
  Plus([&] { FDialogue->ModalResult = mrCancel; });
  String resultat = u"reste";
  EXPECT_FALSE(Executer(FControle, resultat, kModeDialogueSilencieux));
  EXPECT_EQ(resultat, u"");
  EXPECT_TRUE(FLibere);

  // Without a control nor a main form, the dialog has no owner: the maker frees it still.
  Plus([&] {
    EXPECT_EQ(FDialogue->Parametres.Proprietaire, Application()->GetMainForm());
    FDialogue->EchouerALaFermeture = true;
    FDialogue->ModalResult = mrOk;
  });
  // The exception reaches the caller, yet the dialog is freed on the way. The exchange that fails
  // afterwards shows that the maker no longer holds it.
  EXPECT_THROW(Executer(nullptr, resultat), EEchecDialogue);
  EXPECT_TRUE(FLibere);
  String ancien = u"reste";
  EXPECT_FALSE(Echanger(u"x", ancien));
  EXPECT_EQ(ancien, u"");

  // A maker without creator shows no dialog.
  FInstanciateur =
      CreerReference<IInstanciateurSpellRichEditDialog, TInstanciateurRichEditDialog>(nullptr);
  // With a null creation function the call returns false at once; no step is queued, so a dialog
  // opened here would have nothing to close it.
  EXPECT_FALSE(Executer(FControle, resultat));
}

}  // namespace
