/*
 * Exercises the memo entry form, both through its blocking call and by building the form directly.
 * For the blocking call, steps are queued first; they run inside the modal loop, where the last
 * one finds the open form, types, answers it and notes what it saw in a local that is checked
 * after the return. That last step has to close the form, or the call would not come back. The
 * other tests create and prepare a form, read or resize its controls, and destroy it themselves.
 */
#include "console/coquille/FicheMemo.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class FicheMemo : public TFichesConsoleEssai {
 protected:
  // What a step saw of the form on screen.
  struct TVu {
    String Titre;
    bool TitreVisible = false;
    String Aide;
    bool ValiderActif = false;
    bool FocusAnnuler = false;
    bool FocusMemo = false;
    // Written by the two Enter actions and left false by the clicks, so it is checked per action.
    bool ResteOuverteApresEntree = false;
  };
};

}  // namespace

TEST_F(FicheMemo, EachWayOfEndingGivesItsAnswerAndText) {
  // AAction: 'V' Valider clicked, 'A' Annuler clicked, 'E' Enter, 'S' Shift + Enter then Valider.
  const struct {
    const char* Cas;
    bool Modifiable;
    // Decides which key the 'S' action sends: plain Enter when true, Shift + Enter when false.
    // Both rows must end with the same two-line text.
    bool EntreeRetourLigne;
    const char* Tape;
    char Action;
    bool Resultat;
    const char16_t* Texte;
    bool Modifie;
  } cas[] = {
      {"unchanged, validated", true, false, "", 'V', true, u"Début", false},
      {"typed, validated", true, false, "x", 'V', true, u"Débutx", true},
      {"typed, cancelled", true, false, "x", 'A', false, u"Début", false},
      {"Enter validates", true, false, "x", 'E', true, u"Débutx", true},
      {"Shift + Enter breaks the line", true, false, "x", 'S', true, u"Débutx\r\ny", true},
      {"Enter breaks the line when asked", true, true, "x", 'S', true, u"Débutx\r\ny", true},
      {"read only: Enter in the memo does nothing", false, false, "", 'E', false, u"Début", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TVu vu;
    // Two empty steps give the form time to be shown and to place its focus before the third reads
    // it.
    Plus([] {});
    Plus([] {});
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheMemo>();
      // Inside the lambda a failed ASSERT leaves the step and not the test, so the checks after
      // the call still run.
      ASSERT_NE(fiche, nullptr);
      vu.ValiderActif = fiche->BtnValider->GetEnabled();
      // The focus is read before the typing and the clicks, which may move it.
      vu.FocusAnnuler = GetFocus() == fiche->BtnAnnule->GetHandle();
      vu.FocusMemo = GetFocus() == fiche->MemoTexte->GetHandle();
      Taper(*fiche->MemoTexte, QString::fromUtf8(c.Tape));
      switch (c.Action) {
        case 'V':
          Cliquer(*fiche->BtnValider);
          break;
        case 'A':
          Cliquer(*fiche->BtnAnnule);
          break;
        case 'E':
          // A read-only form opens with the focus on Annuler, so the memo takes it first and the
          // key is tried from there.
          fiche->MemoTexte->SetFocus();
          EnvoyerTouche(*fiche->MemoTexte, Qt::Key_Return, {}, QStringLiteral("\r"));
          vu.ResteOuverteApresEntree = fiche->GetVisible() && fiche->ModalResult == mrNone;
          // When Enter has not ended the form, Annuler does, otherwise the modal call would wait
          // on. This is why the read-only row expects false.
          if (vu.ResteOuverteApresEntree) Cliquer(*fiche->BtnAnnule);
          break;
        case 'S':
          EnvoyerTouche(*fiche->MemoTexte, Qt::Key_Return,
                        c.EntreeRetourLigne ? Qt::NoModifier : Qt::ShiftModifier,
                        QStringLiteral("\r"));
          // A result still at mrNone shows that the key did not validate; the "y" typed next must
          // then land on the second line.
          vu.ResteOuverteApresEntree = fiche->ModalResult == mrNone;
          Taper(*fiche->MemoTexte, QStringLiteral("y"));
          Cliquer(*fiche->BtnValider);
          break;
      }
    });
    // Goes in as the initial text and comes back as the answer. After "x" and Annuler it must
    // still read "Début".
    String texte = u"Début";
    // Starts as the opposite of what is expected, so the check passes only if the call writes it:
    // the first row starts at true and must come back false.
    bool modifie = !c.Modifie;
    EXPECT_EQ(TFicheMemo::Saisir(u"Commentaire", u"Texte :", 0, texte, c.Modifiable, u"",
                                 c.EntreeRetourLigne, modifie),
              c.Resultat);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(texte, c.Texte);
    EXPECT_EQ(modifie, c.Modifie);
    EXPECT_EQ(vu.ValiderActif, c.Modifiable);
    EXPECT_EQ(vu.FocusAnnuler, !c.Modifiable) << "a read-only text leaves the focus on Annuler";
    EXPECT_EQ(vu.FocusMemo, c.Modifiable);
    if (c.Action == 'S') EXPECT_TRUE(vu.ResteOuverteApresEntree);
    // In the editable 'E' row the key validates, so the flag stays false there and only the
    // read-only row is checked.
    if (c.Action == 'E' && !c.Modifiable) EXPECT_TRUE(vu.ResteOuverteApresEntree);
    EXPECT_EQ(FicheOuverte<TFicheMemo>(), nullptr);
  }
}

TEST_F(FicheMemo, TheHelpLineRemindsShiftEnterOnlyWhenEnterValidates) {
  const char16_t* const rappel = u"Pour insérer un retour à la ligne taper Maj. + Entrée";
  const struct {
    const char16_t* Libelle;
    const char16_t* Aide;
    bool EntreeRetourLigne;
    // Help text and reminder are joined by one line break; with an empty help text the reminder
    // stands alone, without a leading break.
    String Attendue;
  } cas[] = {
      {u"Texte :", u"Une aide", false, String(u"Une aide\n") + rappel},
      {u"Texte :", u"", false, rappel},
      {u"", u"Une aide", true, u"Une aide"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Attendue));
    auto* fiche = CreerComposant<TFicheMemo>(Application());
    fiche->Preparer(u"Mémo", c.Libelle, 0, u"", true, c.Aide, c.EntreeRetourLigne);
    EXPECT_EQ(fiche->LabelRetourALaLigne->GetCaption(), c.Attendue);
    EXPECT_EQ(fiche->LabelRetourALaLigne->GetFont()->GetStyle(), TFontStyles(fsItalic));
    // Tests the first character of the label, which is the terminating zero when the label is
    // empty.
    EXPECT_EQ(fiche->PanelTitre->GetVisible(), *c.Libelle != 0) << "an empty label hides its row";
    EXPECT_FALSE(fiche->PanelMilieu->GetVisible());
    EXPECT_EQ(fiche->GetEntreeRetourLigne(), c.EntreeRetourLigne);
    Detruire(fiche);
  }
}

TEST_F(FicheMemo, ShrinkingKeepsTheMemoAndTheHelpLine) {
  auto* fiche = CreerComposant<TFicheMemo>(Application());
  fiche->Preparer(u"Mémo", u"Texte :", 0, u"Début", true, u"", false);
  // Besides the picture, this shows the form and runs the message loop, so the height read next
  // comes from a form really laid out.
  Capturer(*fiche, "fiche-memo", 96);
  const int32_t hauteurMemo = fiche->MemoTexte->GetHeight();
  // The size asked for, 120 by 100, is too small for the contents. The checks below pass only if
  // the form keeps at least 60 pixels of memo and the full width of the help line.
  fiche->SetBounds(fiche->GetLeft(), fiche->GetTop(), 120, 100);
  EXPECT_GE(fiche->MemoTexte->GetHeight(), 60);
  EXPECT_LE(fiche->MemoTexte->GetHeight(), hauteurMemo);
  TRect aide;
  fiche->LabelRetourALaLigne->MesurerLibelle(aide, 0, true);
  EXPECT_GE(fiche->GetWidth(), aide.Width()) << "the help line stays readable";
  fiche->Hide();
  Detruire(fiche);
}
