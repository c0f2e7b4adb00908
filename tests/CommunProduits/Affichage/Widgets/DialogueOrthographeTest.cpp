/*
 * Runs the spelling dialog over a form and plays the user's part from inside its modal loop. A
 * test queues its steps with Plus, then calls Executer, which returns when the dialog closes and
 * leaves the text in FResultat. The steps let the dialog's timer advance, read and click its
 * controls, and copy what they see into local variables checked after the return. The errors come
 * from a scripted service, except in one test that installs Hunspell instead.
 */
#include "CommunProduits/Affichage/Widgets/DialogueOrthographe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Widgets/ServicesComposantsWidgets.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Widgets/CorrecteurEnregistreurEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// The maker the widgets' component services hand out, run over a shown form, the test's steps
// inside the dialog's loop.
class DialogueOrthographeTest : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  DialogueOrthographeTest() {
    // Must be in lower case, as the service compares words in that form. Repeated words need no
    // entry, since the service finds them by itself.
    FService->Fautes = {u"chta"};
    FService->Suggestions[u"chta"] = {u"chat", u"chaton"};
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
  }

  // In these tests ASouple is the longest text allowed, with 0 for no limit. With AMode 0 the
  // dialog closes unaided on a text without errors.
  bool Executer(StringView ATexte, int32_t ASouple, uint8_t AMode) {
    return FMaker->ExecuterDialogue(FFiche, ASouple, {100, 100, 400, 300}, taLeftJustify,
                                    taVerticalCenter, ATexte, FResultat, TOnCountCharProc(),
                                    TAutoriserFermetureDialogue(),
                                    TNotifyEvent(this, &DialogueOrthographeTest::SurErreur), AMode);
  }
  // The dialog that shows, while it shows.
  TFormSpellRichEdit* Dialogue() const {
    // The dialog is found among the form's components. The result is null when none is running, so
    // steps look it up again instead of keeping a pointer from one run to the next.
    for (int32_t i = 0; i < FFiche->GetComponentCount(); ++i)
      if (auto* dialogue = dynamic_cast<TFormSpellRichEdit*>(FFiche->GetComponents(i)))
        return dialogue;
    return nullptr;
  }
  // The steps the dialog's timer schedules, run.
  void Avancer() {
    // Waits several times because one timer step may schedule another.
    for (int i = 0; i < 5; ++i) Attendre(1);
  }
  // Steps run until the dialog shows an error whose first row is APremiere (within a bound).
  void AttendreLigne(const char* APremiere) {
    // Gives up silently after 20 rounds, so callers check the rows themselves. A dialog must be
    // showing, as its list is read at once.
    for (int i = 0; i < 20; ++i) {
      TStrings& lignes = *Dialogue()->ListboxSuggestions->GetItems();
      if (lignes.GetCount() > 0 && EnUtf8(lignes.Get(0)) == APremiere) return;
      Avancer();
    }
  }

  TServiceOrthographeEssai FService;
  // Only the maker is kept; this reference to the services object ends with the initialiser.
  IPtr<IInstanciateurSpellRichEditDialog> FMaker =
      IPtr<TServicesComposantsWidgets>(Creer<TServicesComposantsWidgets>())
          ->GetInstanciateurSpellRichEditDialog();
  TForm* FFiche = nullptr;
  String FResultat;
  int FErreursAffichees = 0;

 public:
  void SurErreur(TObject*) { ++FErreursAffichees; }
};

TEST_F(DialogueOrthographeTest, SansErreurLeModeSilencieuxSeFermeSeul) {
  Plus([&] { Avancer(); });
  EXPECT_TRUE(Executer(u" un texte juste ", 0, 0));
  // The blanks at both ends are removed, even though no correction was made.
  EXPECT_EQ(EnUtf8(FResultat), "un texte juste");
  EXPECT_EQ(FErreursAffichees, 0);
  EXPECT_EQ(Dialogue(), nullptr);
}

// One step: waiting runs the loop, which would run the next steps inside it.
TEST_F(DialogueOrthographeTest, LeDoublonPuisLaFauteSontCorriges) {
  std::string premiere, apres, seconde;
  bool appliquerActif = true;
  Plus([&] {
    AttendreLigne("Supprimer le mot en doublon");
    TFormSpellRichEdit& d = *Dialogue();
    TStrings& lignes = *d.ListboxSuggestions->GetItems();
    ASSERT_GE(lignes.GetCount(), 1);
    premiere = EnUtf8(lignes.Get(0));
    EXPECT_NE(lignes.GetObject(0), nullptr);
    appliquerActif = d.BtnAppliquerCorrection->GetEnabled();
    EXPECT_EQ(EnUtf8(d.RichEditCorrecteurSaisie->GetSelText()), "le");
    TBitmap image;
    image.SetSize(d.GetWidth(), d.GetHeight());
    d.PaintTo(image.GetCanvas(), 0, 0);
    Capturer(image, "dialogue-orthographe-doublon.png");
    // The repeat is handled by double-clicking its row, since the apply button is disabled for it.
    d.ListboxSuggestions->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    apres = EnUtf8(d.RichEditCorrecteurSaisie->GetText());

    AttendreLigne("chat");
    ASSERT_GE(lignes.GetCount(), 2);
    seconde = EnUtf8(lignes.Get(0));
    EXPECT_TRUE(d.BtnAppliquerCorrection->GetEnabled());
    // Takes the second suggestion, to show that the selected row is applied and not simply the
    // first.
    d.ListboxSuggestions->SetItemIndex(1);
    d.BtnAppliquerCorrection->Click();
    // No error left: the dialog closes by itself.
    for (int i = 0; i < 20 && d.ModalResult == mrNone; ++i) Avancer();
    // If an error remained, this ends the modal loop so that the test fails instead of hanging.
    if (d.ModalResult == mrNone) d.ModalResult = mrCancel;
  });
  EXPECT_TRUE(Executer(u"le le chta dort", 0, 1));
  EXPECT_EQ(premiere, "Supprimer le mot en doublon");
  EXPECT_FALSE(appliquerActif);
  // Only the second "le" is removed. The blanks on both its sides stay, which leaves two in a row.
  EXPECT_EQ(apres, "le  chta dort");
  EXPECT_EQ(seconde, "chat");
  EXPECT_EQ(EnUtf8(FResultat), "le  chaton dort");
  EXPECT_EQ(FErreursAffichees, 2);
}

TEST_F(DialogueOrthographeTest, UnTexteTropLongDemandeAvantDEtreTronque) {
  const String texte(120, u'a');
  std::string selection;
  TModalResult avant = mrCancel;
  {
    // A first step of its own lets the dialog's timer run before the next one presses the button.
    Plus([&] { Avancer(); });
    Plus([&] {
      TFormSpellRichEdit& d = *Dialogue();
      // Lives in this step only: the question is recorded and the dialog stays open. When the next
      // step clicks again, the recorder is gone and the close goes through.
      TEnregistrementMessagesEssai messages;
      d.BtnFermer->Click();
      selection = std::to_string(d.RichEditCorrecteurSaisie->GetSelStart()) + "+" +
                  std::to_string(d.RichEditCorrecteurSaisie->GetSelLength());
      avant = d.ModalResult;
      ASSERT_EQ(messages.Messages().size(), 1u);
      EXPECT_EQ(messages.Messages()[0],
                "|Le texte corrigé est plus long que le maximum autorisé, il va être tronqué");
    });
    // Without a message service the answer is Yes.
    Plus([&] { Dialogue()->BtnFermer->Click(); });
  }
  EXPECT_TRUE(Executer(texte, 100, 1));
  // The part beyond the limit is selected: 120 letters with a limit of 100 leave 20, starting at
  // 100.
  EXPECT_EQ(selection, "100+20");
  EXPECT_EQ(avant, mrNone);
  EXPECT_EQ(FResultat.size(), 100u);
}

TEST_F(DialogueOrthographeTest, EchangerTexteSeulementPendantLeDialogue) {
  // Starts non-empty to show that a refused exchange clears it.
  String ancien = u"x";
  EXPECT_FALSE(FMaker->EchangerTexte(u"neuf", ancien));
  EXPECT_TRUE(ancien.empty());
  bool echange = false;
  Plus([&] { echange = FMaker->EchangerTexte(u"autre texte", ancien); });
  Plus([&] { Dialogue()->BtnFermer->Click(); });
  EXPECT_TRUE(Executer(u"premier texte", 0, 1));
  EXPECT_TRUE(echange);
  // The exchange hands back the text it replaced, while the run itself returns the new one.
  EXPECT_EQ(EnUtf8(ancien), "premier texte");
  EXPECT_EQ(EnUtf8(FResultat), "autre texte");
}

// The walk on Hunspell with the French dictionary: the repeated word, then the two misspelt
// words, each corrected, and the text given back.
TEST_F(DialogueOrthographeTest, TroisErreursSurHunspell) {
  // Takes the place of the recording service installed by the fixture, and needs the French
  // dictionary in this folder.
  TSpellVesk::Init(
      IPtr<IVeskSpellChecker>(CreerReference<TMSVeskSpellChecker>(String(u"/usr/share/hunspell"))));
  IPtr<IVeskSpellChecker> service;
  TSpellVesk::TryGet(service);
  // The language must be chosen before the dialog checks the text.
  service->SelectionnerLangue(u"fr-FR");
  std::vector<std::string> mots;
  Plus([&] {
    AttendreLigne("Supprimer le mot en doublon");
    TFormSpellRichEdit& d = *Dialogue();
    mots.push_back(EnUtf8(d.RichEditCorrecteurSaisie->GetSelText()));
    d.ListboxSuggestions->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    for (const char* voulu : {"plaisir", "gourmandise"}) {
      // Looks for the wanted word anywhere in the list, because its rank among the suggestions
      // depends on the dictionary. The wait also covers the time when the rows of the previous
      // error are still shown.
      for (int i = 0; i < 20 && d.ListboxSuggestions->GetItems()->IndexOf(DepuisUtf8(voulu)) < 0;
           ++i)
        Avancer();
      // Read before the correction is applied, while the misspelt word is still selected.
      mots.push_back(EnUtf8(d.RichEditCorrecteurSaisie->GetSelText()));
      d.ListboxSuggestions->SetItemIndex(
          d.ListboxSuggestions->GetItems()->IndexOf(DepuisUtf8(voulu)));
      d.BtnAppliquerCorrection->Click();
    }
    for (int i = 0; i < 20 && d.ModalResult == mrNone; ++i) Avancer();
    if (d.ModalResult == mrNone) d.ModalResult = mrCancel;
  });
  EXPECT_TRUE(Executer(u"Le chat mange dans le le jardin avec plaisire et gourmandize", 0, 1));
  EXPECT_EQ(mots, (std::vector<std::string>{"le", "plaisire", "gourmandize"}));
  EXPECT_EQ(EnUtf8(FResultat), "Le chat mange dans le  jardin avec plaisir et gourmandise");
}

// Last of the file: the flag stays set for the process.
TEST_F(DialogueOrthographeTest, SansFabriqueLeTexteEtFermerSeulement) {
  SignalerFabriqueOrthographeAbsente();
  // Both start as true, so the test fails if the step never runs.
  bool droite = true, boutons = true;
  Plus([&] {
    droite = Dialogue()->PanelAlRight->GetVisible();
    boutons = Dialogue()->PanelBoutonAlClient->GetVisible();
    Dialogue()->BtnFermer->Click();
  });
  EXPECT_TRUE(Executer(u"un texte", 0, 1));
  EXPECT_FALSE(droite);
  EXPECT_FALSE(boutons);
}

}  // namespace
