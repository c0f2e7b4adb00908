/*
 * Checks the message box service: the box, buttons and answer that a kind and a button mask give,
 * the return of an embedded control, fitted widths, countdowns, queued boxes, calls from a worker
 * thread and the display of results. Most cases queue a step that copies the state of the box and
 * clicks a button, then make the blocking call and compare the copy. The service is called
 * directly, or through the stack registered over it when the free functions are used. The number
 * of forms, taken before and after, shows whether a box was freed.
 */
#include "console/coquille/GestionMessageSimpleSkin.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// What a step saw of the box on screen.
struct TVueBoite {
  String Classe;
  String Legende;
  std::vector<String> Boutons;  // left to right
  String TitreMessage;
  String TexteMessage;
  bool Html = false;
  int32_t LargeurControle = 0;
  // The copy outlives the box, so after the call this pointer is fit for comparison only, unless
  // the control belongs to the test.
  TControl* Controle = nullptr;
};

// The service registered as the program's, over the idle step that runs the application
// services (the queue of stackable boxes among them), with a shown form beside.
class GestionMessageSimpleSkin : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  GestionMessageSimpleSkin() : FService(CreerReference<TGestionMessageSimpleSkin>(true)) {
    Application()->Initialiser(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; }, nullptr,
        [] {});
    // Gives an embedded control a parent to come from and go back to.
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(100, 100, 600, 400);
    FFiche->Show();
    // The stack wraps the same FService, so calls made through the registration reach the service
    // that the tests call directly.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(FService)));
  }
  ~GestionMessageSimpleSkin() override {
    // The registration goes first, so the dictionary no longer hands out the stack while the
    // application and then the queue are finalised.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    Application()->Finaliser();
    TSingletonPileMessagesEnAttente::Finaliser();
  }

  // The frontmost visible dialog; null when none.
  static TKzCustomBoiteDeDialogue* BoiteAffichee() {
    // A queued box is already in the form list but still hidden, so the visibility test passes
    // over it.
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* boite = dynamic_cast<TKzCustomBoiteDeDialogue*>(Screen()->GetForms(i)))
        if (boite->GetVisible()) return boite;
    return nullptr;
  }
  static TVueBoite Voir(TKzCustomBoiteDeDialogue& ABoite) {
    TVueBoite vue;
    vue.Classe = ABoite.ClassName();
    vue.Legende = ABoite.GetCaption();
    // The buttons are asked for in the order of the enumeration, and a null means the box lacks
    // that one. For the mask 12 this gives Annuler, then Valider.
    for (int32_t b = KzBYes; b <= KzBInfo; ++b)
      if (TKzButton* bouton = ABoite.GetBouton(static_cast<TKzBDBouton>(b)))
        vue.Boutons.push_back(bouton->GetCaption());
    // A box without this interface leaves both texts empty and Html false.
    if (const IPtr<INCheckBoxable> cases = Supports<INCheckBoxable>(&ABoite)) {
      vue.TitreMessage = cases->GetTitreMessage();
      vue.TexteMessage = cases->GetTexteMessage();
      vue.Html = cases->GetDisplayHTML();
    }
    vue.Controle = ABoite.GetControle();
    vue.LargeurControle = vue.Controle ? vue.Controle->GetWidth() : 0;
    return vue;
  }
  // At the next turn of the box's loop: the box on screen seen, then closed by its button.
  void VoirEtCliquer(TVueBoite& AVue, TKzBDBouton ABouton) {
    // The step runs later, inside the modal loop. The view is held by reference and must outlive
    // the blocking call, while the button is copied because the parameter is gone by then.
    Plus([&AVue, ABouton] {
      TKzCustomBoiteDeDialogue* boite = BoiteAffichee();
      ASSERT_TRUE(boite);
      // The box is read before the click, which ends it and leads to its release.
      AVue = Voir(*boite);
      ASSERT_TRUE(boite->GetBouton(ABouton));
      Cliquer(*boite->GetBouton(ABouton));
    });
  }
  // Fixes the first argument to true, which lets the box be shown, and defaults to waiting with no
  // control, no fitting and the default stacking.
  int32_t Afficher(StringView AMessage, StringView ATitre, uint8_t AGenre, uint16_t ABoutons,
                   TControl* AControle = nullptr, bool AAjuster = false, bool AAttendre = true,
                   uint8_t AEmpilement = kEmpilementParDefaut, uint8_t AOptions = 0) {
    return FService->AfficherMessage(true, AMessage, ATitre, AGenre, ABoutons, AControle, AAjuster,
                                     AAttendre, AEmpilement, AOptions);
  }

  IPtr<TGestionMessageSimpleSkin> FService;
  TForm* FFiche = nullptr;
};

TEST_F(GestionMessageSimpleSkin, NothingShownAnswersOkForKinds3And4AndYesOtherwise) {
  const int32_t fiches = Screen()->GetFormCount();
  // Indexed by kind: entries 3 and 4 are OK, the others Yes. The mask 3 passed below asks for Yes
  // and No each time and does not change the answer.
  const int32_t attendus[] = {mrYes, mrYes, mrYes, mrOk, mrOk, mrYes, mrYes};
  for (uint8_t genre = 0; genre < 7; ++genre)
    EXPECT_EQ(FService->AfficherMessage(false, u"Vu ?", u"", genre, 3, nullptr, false, true, 0, 0),
              attendus[genre])
        << int(genre);
  EXPECT_EQ(Screen()->GetFormCount(), fiches);
  EXPECT_TRUE(FService->GetOption());
}

// Each bit is its button (bit 3 OK only in the set 12), the kind its box; the box is freed once
// its result is read.
TEST_F(GestionMessageSimpleSkin, KindsAndButtonBitsGiveTheBoxTheButtonsAndTheResult) {
  const String confirmation = u"Confirmation - " + TitreApplication();
  const String information = u"Information - " + TitreApplication();
  const struct {
    uint8_t Genre;
    // One bit per button: 3 is 1 + 2, Yes and No; 13 is 1 + 4 + 8, Yes, Cancel and Close; 0x00D0
    // is bits 4, 6 and 7, Yes to all, No to all and Retry. In 0x0321, bits 0, 5, 8 and 9, only bit
    // 0 gives a button.
    uint16_t Boutons;
    // The value 1 makes the box show its text as HTML.
    uint8_t Options;
    TKzBDBouton Clic;
    const char16_t* Classe;
    std::vector<String> Legendes;
    // Follows the button clicked, except that Fermer answers mrOk.
    int32_t Resultat;
  } cas[] = {
      {1, 3, 0, KzBNo, u"TKzConfirmationNCheckBox", {u"&Oui", u"&Non"}, mrNo},
      {2, 12, 0, KzBOK, u"TKzSkinBoiteDeDialogueNCheckBox", {u"&Annuler", u"&Valider"}, mrOk},
      {2, 8, 0, KzBFermer, u"TKzSkinBoiteDeDialogueNCheckBox", {u"&Fermer"}, mrOk},
      {2, 4, 0, KzBCancel, u"TKzSkinBoiteDeDialogueNCheckBox", {u"&Annuler"}, mrCancel},
      // Bit 3 beside others is Close; bits 5 and 8 nothing, nor bits past 8.
      {5,
       13,
       0,
       KzBYes,
       u"TKzSkinBoiteDeDialogueNCheckBox",
       {u"&Oui", u"&Annuler", u"&Fermer"},
       mrYes},
      {1, 0x0321, 1, KzBYes, u"TKzConfirmationNCheckBox", {u"&Oui"}, mrYes},
      {4,
       0x00D0,
       0,
       KzBNoToAll,
       u"TKzSkinBoiteDeDialogueNCheckBox",
       {u"Oui pour tous", u"Non pour tous", u"&Réessayer"},
       mrNoToAll},
      // The information boxes ignore the buttons asked.
      {0, 3, 0, KzBFermer, u"TKzInformationNCheckBox", {u"&Fermer"}, mrOk},
      {3, 12, 1, KzBFermer, u"TKzInformationNCheckBox", {u"&Fermer"}, mrOk},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.Genre) << ", buttons " << c.Boutons);
    // Counted again for each case, so a box left behind is reported by the case that left it.
    const int32_t fiches = Screen()->GetFormCount();
    TVueBoite vue;
    VoirEtCliquer(vue, c.Clic);
    EXPECT_EQ(Afficher(u"Le texte", u"Le titre", c.Genre, c.Boutons, nullptr, false, true,
                       kEmpilementParDefaut, c.Options),
              c.Resultat);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(vue.Classe, c.Classe);
    EXPECT_EQ(vue.Boutons, c.Legendes);
    EXPECT_EQ(vue.TexteMessage, u"Le texte");
    EXPECT_EQ(vue.Html, c.Options == 1);
    // The general box puts the title in its window caption and leaves the message title empty. The
    // confirmation and information boxes show the title with the message, under a caption made of
    // their type and the application's name.
    if (vue.Classe == u"TKzSkinBoiteDeDialogueNCheckBox") {
      EXPECT_EQ(vue.Legende, u"Le titre");
      EXPECT_EQ(vue.TitreMessage, u"");
    } else {
      EXPECT_EQ(vue.Legende, c.Genre == 1 ? confirmation : information);
      EXPECT_EQ(vue.TitreMessage, u"Le titre");
    }
    EXPECT_EQ(Screen()->GetFormCount(), fiches) << "the box freed";
  }
}

// The control goes to the box for its showing and back to its place afterwards, also when the
// showing raises; it outlives the box (ASan). A stackable box with a control is never queued.
TEST_F(GestionMessageSimpleSkin, AnEmbeddedControlGoesBackToItsParentAndAlignment) {
  // Owned by the form and not by the box, so freeing the box must not take it along.
  auto* controle = CreerComposant<TKzSkinPanel>(FFiche);
  controle->SetParent(FFiche);
  // An alignment other than the default, so that failing to restore it would show.
  controle->SetAlign(alTop);
  controle->SetCaption(u"Intégré");
  const struct {
    uint8_t Genre;
    // Both values must show the box at once: a queued box would answer mrNone instead of the
    // button's result.
    bool Attendre;
    const char16_t* Classe;
    TKzBDBouton Clic;
    int32_t Resultat;
  } cas[] = {
      {0, true, u"TKzInformation", KzBFermer, mrOk},
      {0, false, u"TKzInformation", KzBFermer, mrOk},
      {1, true, u"TKzConfirmation", KzBYes, mrYes},
      {2, false, u"TKzBoiteDeDialogueGenerale", KzBNo, mrNo},
      {3, true, u"TKzInformation", KzBFermer, mrOk},
      {4, true, u"TKzMrFiche", KzBFermer, mrOk},
      {6, true, u"TKzBoiteDeDialogueGenerale", KzBYes, mrYes},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Genre) << (c.Attendre ? " waited" : ""));
    const int32_t fiches = Screen()->GetFormCount();
    TVueBoite vue;
    VoirEtCliquer(vue, c.Clic);
    // The mask is 3 for all kinds, yet 0, 3 and 4 offer Fermer and answer OK; kinds 1, 2 and 6
    // follow the mask.
    EXPECT_EQ(Afficher(u"", u"Titre", c.Genre, 3, controle, false, c.Attendre), c.Resultat);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(vue.Classe, c.Classe);
    // The box held this very control, not a copy of it.
    EXPECT_EQ(vue.Controle, controle);
    EXPECT_EQ(controle->GetParent(), FFiche);
    EXPECT_EQ(controle->GetAlign(), alTop);
    EXPECT_EQ(Screen()->GetFormCount(), fiches) << "the box freed";
  }

  const int32_t fiches = Screen()->GetFormCount();
  // Thrown inside the modal loop, the exception passes through the service, which has to give the
  // control back and free the box before letting it go on to the caller.
  Plus([] { throw Exception(u"panne pendant l'affichage"); });
  EXPECT_THROW(Afficher(u"", u"Titre", 1, 3, controle), Exception);
  EXPECT_EQ(controle->GetParent(), FFiche);
  EXPECT_EQ(controle->GetAlign(), alTop);
  EXPECT_EQ(Screen()->GetFormCount(), fiches) << "the box freed";
  // Using the control and running the messages touches its memory after the box is gone.
  controle->SetCaption(u"Toujours là");
  Application()->ProcessMessages();
}

// At least 300 pixels; the widest line of the text, and the title in bold, each with 30 more.
TEST_F(GestionMessageSimpleSkin, TheFittedWidthFollowsTheLongestLineAndTheBoldTitle) {
  TFont police;
  // The expected widths are measured with the font of the messages, so they follow whatever font
  // is in use.
  InitialiserPoliceMessage(&police);
  const String longue =
      u"Une ligne bien plus longue que toutes les autres, qui dépasse la largeur habituelle des "
      u"boîtes de message de la console d'administration";
  const int32_t largeurLigne = TKzRetaillageObjet::LargeurTexteSelonPolice(police, longue) + 30;
  police.SetStyle(fsBold);
  // Measured after the switch to bold, because the title is drawn in bold; the order of these
  // lines matters.
  const int32_t largeurTitre = TKzRetaillageObjet::LargeurTexteSelonPolice(police, longue) + 30;
  // If the line were narrower than the minimum of the boxes, the equalities below would test that
  // minimum and not the fitting.
  ASSERT_GT(largeurLigne, 450) << "beyond the boxes' own minimum";

  TVueBoite vue;
  VoirEtCliquer(vue, KzBFermer);
  Afficher(u"Court", u"", 0, 8, nullptr, true);
  EXPECT_GE(vue.LargeurControle, 300);

  VoirEtCliquer(vue, KzBFermer);
  // The longest line stands between a CR LF and a lone LF. Both must count as line ends, otherwise
  // "Court" or "fin" would add to its width.
  Afficher(u"Court\r\n" + longue + u"\nfin", u"Titre", 3, 8, nullptr, true);
  EXPECT_EQ(vue.LargeurControle, largeurLigne);

  VoirEtCliquer(vue, KzBYes);
  // The roles are swapped: with a short text, the long title in bold sets the width.
  Afficher(u"Court", longue, 2, 3, nullptr, true);
  EXPECT_EQ(vue.LargeurControle, largeurTitre);

  VoirEtCliquer(vue, KzBYes);
  Afficher(u"Court\r\n" + longue, u"", 1, 3, nullptr, false);
  EXPECT_LT(vue.LargeurControle, largeurLigne) << "no fitting without the flag";
}

TEST_F(GestionMessageSimpleSkin, ACountdownClosesTheBoxWithOkAtItsDelayAndZeroNever) {
  // No button is clicked in this step. The box must still be there after 1999 and close by itself
  // with the last millisecond, at 2000.
  Plus([this] {
    Attendre(1999);
    EXPECT_TRUE(BoiteAffichee());
    Attendre(1);
  });
  // The delay answers OK even though the box offers Yes and No.
  EXPECT_EQ(FService->AfficherMessageAvecDelai(u"Fermeture prochaine", u"", 2000, 1, 3, 1, 0, 0),
            mrOk);
  EXPECT_TRUE(EtapesFinies());

  TVueBoite vue;
  // With a delay of 0 the box must outlast this long wait, since the next step still has to find
  // it and click No.
  Plus([this] { Attendre(600000); });
  VoirEtCliquer(vue, KzBNo);
  EXPECT_EQ(FService->AfficherMessageAvecDelai(u"Sans fin", u"Titre", 0, 1, 3, 1, 0, 0), mrNo);
  EXPECT_EQ(vue.Classe, u"TKzConfirmationNCheckBoxAvecDelai");
  EXPECT_EQ(vue.TitreMessage, u"Titre");

  VoirEtCliquer(vue, KzBFermer);
  // A negative delay does not close the box either: the step still finds it to click. The class
  // with a delay is used even when nothing counts down.
  FService->AfficherMessageAvecDelai(u"Information", u"Titre", -5, 3, 3, 1, 0, 0);
  EXPECT_EQ(vue.Classe, u"TKzInformationNCheckBoxAvecDelai");
  VoirEtCliquer(vue, KzBOK);
  FService->AfficherMessageAvecDelai(u"Générale", u"Titre", 0, 2, 12, 1, 0, 1);
  EXPECT_EQ(vue.Classe, u"TKzSkinBoiteDeDialogueNCheckBoxAvecDelai");
  EXPECT_EQ(vue.Legende, u"Titre");
  EXPECT_TRUE(vue.Html);
}

// Without the wait flag a stackable information box is queued, shown at idle time and freed by
// the queue; made not stackable it shows at once and is freed by the service.
TEST_F(GestionMessageSimpleSkin, StackingDecidesWhetherABoxIsQueuedOrShownAtOnce) {
  const int32_t fiches = Screen()->GetFormCount();
  // Returns at once with mrNone and runs no modal loop, which is why no step is queued before it.
  EXPECT_EQ(Afficher(u"En attente", u"", 0, 8, nullptr, false, false), mrNone);
  EXPECT_FALSE(BoiteAffichee());
  // The box already exists, hidden, and counts among the forms.
  EXPECT_EQ(Screen()->GetFormCount(), fiches + 1);
  TVueBoite vue;
  VoirEtCliquer(vue, KzBFermer);
  // Empties the queue directly instead of waiting for the idle step; the click queued just before
  // closes the box it shows.
  TSingletonPileMessagesEnAttente::GetInstance()->AfficherEnAttente();
  EXPECT_EQ(vue.TexteMessage, u"En attente");
  // The count is compared after the messages have run, which gives the queue its chance to free
  // the box.
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetFormCount(), fiches);

  VoirEtCliquer(vue, KzBFermer);
  // The wait flag is false here too; refusing the stacking alone makes the call block and return
  // the button's answer.
  EXPECT_EQ(Afficher(u"Tout de suite", u"", 0, 8, nullptr, false, false, kEmpilementNon), mrOk);
  EXPECT_EQ(vue.TexteMessage, u"Tout de suite");
  EXPECT_EQ(Screen()->GetFormCount(), fiches);
}

// Through the registered stack: shown on the main thread, answered Yes unseen on another.
TEST_F(GestionMessageSimpleSkin, AWorkersConfirmationIsAnsweredYesUnseen) {
  const int32_t fiches = Screen()->GetFormCount();
  int32_t resultat = 0;
  // The main thread is held in join, so an answer that needed it would hang here. The join also
  // makes resultat readable without a race.
  std::thread([&resultat] { resultat = ConfirmationSimple(u"Continuer ?", u""); }).join();
  EXPECT_EQ(resultat, mrYes);
  EXPECT_EQ(Screen()->GetFormCount(), fiches);

  TVueBoite vue;
  VoirEtCliquer(vue, KzBNo);
  // The same call on the main thread shows a real box, and the No clicked there replaces the
  // automatic Yes.
  EXPECT_EQ(ConfirmationSimple(u"Continuer ?", u""), mrNo);
  EXPECT_EQ(vue.Classe, u"TKzConfirmationNCheckBox");
}

TEST_F(GestionMessageSimpleSkin, AResultShowsItsDetailsAndACancellationMaySaySilent) {
  const int32_t fiches = Screen()->GetFormCount();
  const IPtr<IErreur> annulation = CreerReference<IErreur, TErreurAnnulation>(u"Abandon");
  // The third argument silences a cancellation: OK is answered with no box, and no step is queued
  // to close one. With false, below, the same object is shown.
  EXPECT_EQ(AfficherMessageResultat(*annulation, u"Titre", true, 0, false), mrOk);
  EXPECT_EQ(Screen()->GetFormCount(), fiches);

  TVueBoite vue;
  VoirEtCliquer(vue, KzBFermer);
  EXPECT_EQ(AfficherMessageResultat(*annulation, u"Titre", false, 0, false), mrOk);
  EXPECT_EQ(vue.TexteMessage, u"Abandon");

  const IPtr<IErreur> erreur = CreerReference<IErreur, TErreur>(u"Échec de l'envoi");
  // The temporary reference ends with the statement, so the parent must keep the detail by itself
  // for the text read later.
  erreur->AjouterSousResultat(CreerReference<IErreur, TErreur>(u"Serveur injoignable").get());
  erreur->AjouterSousResultat(CreerReference<IErreur, TErreur>(u"Délai dépassé").get());
  VoirEtCliquer(vue, KzBFermer);
  // The last argument asks for the details: after the message come a blank line, the heading and
  // one line per sub-result, in the order they were added.
  EXPECT_EQ(AfficherMessageResultat(*erreur, u"Envoi", false, 0, true), mrOk);
  EXPECT_EQ(vue.Classe, u"TKzInformationNCheckBox");
  EXPECT_EQ(vue.Boutons, std::vector<String>{u"&Fermer"});
  EXPECT_EQ(vue.TitreMessage, u"Envoi");
  EXPECT_EQ(vue.TexteMessage,
            u"Échec de l'envoi\r\n\r\nDétail :\r\nServeur injoignable\r\nDélai dépassé");
  EXPECT_EQ(Screen()->GetFormCount(), fiches);
}

}  // namespace
