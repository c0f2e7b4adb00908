/*
 * Checks how messages pushed by a relay are queued on a managed server entity and shown one by one
 * as timed boxes. A push goes through the console interlocutor's notifications into the entity's
 * queue; a refresh then lets the displayer empty that queue, provided the entity has a display
 * control. Most cases swap the box service for a recorder writing to a shared journal and move a
 * manual clock, so order, arguments and ages compare exactly. The last two open the real skinned
 * box and inspect it from a step scheduled beforehand, because displaying blocks until the box
 * closes.
 */
#include "console/application/MessagesServeur.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/coquille/GestionMessageSimpleSkin.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/DebogueurAttacheEssai.h"
#include "tests/Support/Support.h"
#include "tests/console/application/EntitesEssai.h"
#include "tests/console/application/ServeurAdministreMuetEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

IPtr<IInformationApplication> InformationRelaisMessages() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"VevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// A managed server reduced to what its messages use: its refresh and its wait service.
class TServeurMessagesEssai final : public TServeurAdministreMuetEssai<TGestionServeurAdministre> {
 public:
  KZ_CLASSE(TServeurMessagesEssai, TGestionServeurAdministre)
  TServeurMessagesEssai(IPtr<IGestionTraitementDiffere> AGestion, IPtr<IAttente> AAttente)
      : TServeurAdministreMuetEssai(nullptr, std::move(AGestion), InformationRelaisMessages(),
                                    false, u"Icone", u"IconeGrande",
                                    TypeGenreApplicationVesk::GAI_Vevezo, std::move(AAttente)) {}

  uint8_t GetGenre() override { return 2; }
  bool Authentifier() override { return true; }
  // Answers that no service exists and clears the output, so a caller gets null rather than a
  // stale pointer. The entity under test therefore works from pushed notifications alone, with no
  // remote side to query.
  bool TryGetService(const TGUID&, IPtr<IInterface>& AService) override {
    AService = nullptr;
    return false;
  }
};

// Records each timed message with its arguments; APendant runs while one is shown.
class TMessagesAvecDelaiEssai final
    : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // The journal is held by reference and belongs to the fixture's base, which is destroyed after
  // the fixture's own members, so it outlives this recorder.
  explicit TMessagesAvecDelaiEssai(TJournalEntite& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView, uint8_t, uint16_t, void*, bool,
                          bool, uint8_t, uint8_t) override {
    // The prefix keeps an untimed message distinguishable from a timed one. Since the tests
    // compare the whole journal, a display through the wrong method makes them fail.
    FJournal.push_back("message " + EnUtf8(AMessage));
    return 0;
  }
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                   uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                   uint8_t AOption2, uint8_t AOption3) override {
    // Joins the arguments with bars and runs the three options together: an HTML message gives
    // "text|Relais|10000|3|8|101", a plain one ends in 100. The last digit is thus the HTML flag.
    FJournal.push_back(EnUtf8(AMessage) + "|" + EnUtf8(ATitre) + "|" + std::to_string(ADelai) +
                       "|" + std::to_string(AGenre) + "|" + std::to_string(ABoutons) + "|" +
                       std::to_string(AOption1) + std::to_string(AOption2) +
                       std::to_string(AOption3));
    // The hook is emptied before it is called, so it runs for one message only. If it caused
    // another display from inside, that nested call would find no hook and could not recurse.
    if (Pendant) std::exchange(Pendant, nullptr)();
    return 0;
  }
  bool GetOption() override { return false; }

  std::function<void()> Pendant;

 private:
  TJournalEntite& FJournal;
};

// Ends at once, after one look at the entity's messages from inside the wait.
class TConditionRegardEssai final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  explicit TConditionRegardEssai(std::function<void()> ARegard)
      : TImplemente(true), FRegard(std::move(ARegard)) {}
  // Looks first, then reports the end: the callback runs while the wait is still in progress, and
  // the wait needs no clock movement to finish.
  bool EstAtteinte(bool, bool) override {
    FRegard();
    return true;
  }

 private:
  std::function<void()> FRegard;
};

// An entity wired to a console interlocutor, a recording box service and a display bar, but not
// active at first: each test calls Activer when it wants messages shown.
class MessagesServeur : public EntitesEssai {
 protected:
  MessagesServeur() {
    // The entity receives the same wait service as the fixture keeps in FAttente. A test can then
    // open a wait on it and have the entity see a call in progress.
    FServeur = CreerEntiteAdministrable<TServeurMessagesEssai>(FGestion, IPtr<IAttente>(FAttente));
    AttacherMessagesServeur(*FServeur, FConsole);
    FServeur->SetActualisationActive(true);
    // Boxes are reached through this global extension, so the recorder replaces them for the
    // displayer too. The destructor must remove it, or the next test would inherit a recorder
    // bound to a dead journal.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(FMessages)));
    // The first form created this way becomes the application's main form, which the minimised
    // window case relies on.
    Application()->CreateForm(FPrincipale);
    FPrincipale->SetBounds(0, 0, 600, 100);
    FPrincipale->Show();
    FBarre = CreerComposant<TKzControleCollectionAffichage>(FPrincipale);
    FBarre->SetParent(FPrincipale);
  }
  // The order matters: the entity lets go of the bar and is released before the form that owns the
  // bar is destroyed, so it never holds a dead control. The test on the queue's end has already
  // released the entity, hence the null check.
  ~MessagesServeur() override {
    if (FServeur) FServeur->SetControleAffichage(nullptr);
    FServeur = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    Detruire(FPrincipale);
    FConsole->SetActif(false);
  }

  // As the relay pushes it, through the console interlocutor's notifications.
  void Pousser(const char16_t* AMessage, bool AHtml = false) {
    // The title is fixed, which is why the expected journal entries all carry "Relais". Only the
    // text and the HTML flag vary.
    FConsole->GetGestionnaireInvocateursMultiples()
        .GetInvocateur<INotificationMessagesServeur>()
        ->GetInvocateurDe<INotificationMessagesServeur>()
        ->SurAjoutMessage(AMessage, u"Relais", AHtml);
  }
  // An entity counts as active while it has a display control; taking the bar away leaves its
  // queued messages waiting.
  void Activer(bool AActive) { FServeur->SetControleAffichage(AActive ? FBarre : nullptr); }
  // The queued refresh, served after AMs.
  void Rafraichir(int64_t AMs = 0) {
    // The forced refresh is only queued here; nothing is shown until the loop is served on the
    // next line.
    FServeur->ForcerActualisation(false, 0, 0);
    ServirApres(AMs);
  }
  // Valid only while FServeur is held, since the queue is an object of the entity.
  TGestionASMessages& File() { return *FServeur->GetObjet<TGestionASMessages>(); }

  IPtr<TAttenteEssai> FAttente = CreerReference<TAttenteEssai>();
  IPtr<IInterlocuteur> FConsole =
      CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  IPtr<TMessagesAvecDelaiEssai> FMessages = CreerReference<TMessagesAvecDelaiEssai>(FJournal);
  IPtr<TServeurMessagesEssai> FServeur;
  TForm* FPrincipale = nullptr;
  TKzControleCollectionAffichage* FBarre = nullptr;
};

TEST_F(MessagesServeur, PushedMessagesShowInOrderForTenSecondsOnTheActiveEntityOnly) {
  Pousser(u"premier");
  Pousser(u"<b>deuxième</b>", true);
  Pousser(u"troisième");
  // The loop is served without a display control: the three messages must remain queued, neither
  // shown nor lost.
  ServirApres(0);
  EXPECT_EQ(FJournal, TJournalEntite{}) << "not the active entity: they wait";
  EXPECT_EQ(File().GetMessages().size(), 3u);
  Activer(true);
  Rafraichir();
  EXPECT_EQ(FJournal,
            (TJournalEntite{"premier|Relais|10000|3|8|100", "<b>deuxième</b>|Relais|10000|3|8|101",
                            "troisième|Relais|10000|3|8|100"}));
  EXPECT_TRUE(File().GetMessages().empty());
}

TEST_F(MessagesServeur, AMessageWaitsTwentySecondsForItsEntityThenIsDroppedUnseen) {
  // The limit lies between 20999 and 21000 ms, not at 20000: a message aged 20.999 s still shows,
  // one aged 21 s does not.
  for (const auto& [attente, montre] : {std::pair{20999, true}, std::pair{21000, false}}) {
    FJournal.clear();
    // The previous pass left the entity active, so it is deactivated before the push; otherwise
    // the message might not have to wait.
    Activer(false);
    Pousser(u"en attente");
    FHorloge.Avancer(attente);
    Activer(true);
    Rafraichir();
    EXPECT_EQ(FJournal.size(), montre ? 1u : 0u) << attente << " ms";
    // Empty in both cases: a shown message leaves the queue just as an expired one does.
    EXPECT_TRUE(File().GetMessages().empty()) << attente << " ms";
  }
}

TEST_F(MessagesServeur, ThePurgeKeepsTheYoungerAndTellsAnAttachedDebugger) {
  Pousser(u"vieux");
  FHorloge.Avancer(20000);
  Pousser(u"récent");
  FHorloge.Avancer(5000);
  {
    const TDebogueurAttacheEssai debogueur;
    testing::internal::CaptureStderr();
    // At this push "vieux" is 25 s old and "récent" 5 s. The purge runs before the new message is
    // added, so the trace counts one removed and one left, while the queue then holds two.
    Pousser(u"dernier");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "suppression de 1 vieux messages (reste 1)\n");
  }
  ASSERT_EQ(File().GetMessages().size(), 2u);
  EXPECT_EQ(File().GetMessages()[0].Message, u"récent");
  // "récent" has now reached 22 s and "dernier" 17 s, so extraction discards the first and returns
  // the second. The simulated debugger ended with its block, so this purge is silent.
  FHorloge.Avancer(17000);
  testing::internal::CaptureStderr();
  TypeMessagesServeur message;
  EXPECT_TRUE(File().ExtraireMessage(message));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no debugger, no line";
  EXPECT_EQ(message.Message, u"dernier");
  EXPECT_FALSE(File().ExtraireMessage(message));
}

TEST_F(MessagesServeur, NothingShowsDuringARemoteCallNorTwiceWhenAShowingRefreshes) {
  Activer(true);
  Pousser(u"pendant l'appel");
  // The refresh is called from inside a wait on the entity's own wait service, as during a remote
  // call. The message must stay queued, and it does appear in the later journal.
  FAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionRegardEssai>([this] {
                       FServeur->GetObjet<TAfficheurMessagesServeurAS>()->Actualiser();
                     }),
                     0);
  EXPECT_EQ(FJournal, TJournalEntite{});
  Pousser(u"second");
  // Showing runs the loop, whose refresh finds the displayer busy.
  FMessages->Pendant = [this] { FServeur->GetObjet<TAfficheurMessagesServeurAS>()->Actualiser(); };
  // The first display calls the displayer again while "second" is still queued. That nested call
  // must do nothing, or the entries would come out of order or twice.
  Rafraichir();
  EXPECT_EQ(FJournal, (TJournalEntite{"pendant l'appel|Relais|10000|3|8|100",
                                      "second|Relais|10000|3|8|100"}));
}

TEST_F(MessagesServeur, MessagesExtractedWhileTheMainWindowIsMinimisedAreLost) {
  ASSERT_EQ(Application()->GetMainForm(), FPrincipale);
  Activer(true);
  Pousser(u"perdu");
  // Extraction still happens with the main window minimised, but no box follows. Restoring the
  // window does not bring the message back: only "vu", pushed afterwards, is shown.
  FPrincipale->SetWindowState(wsMinimized);
  Rafraichir();
  EXPECT_EQ(FJournal, TJournalEntite{});
  EXPECT_TRUE(File().GetMessages().empty());
  FPrincipale->SetWindowState(wsNormal);
  Pousser(u"vu");
  Rafraichir();
  EXPECT_EQ(FJournal, TJournalEntite{"vu|Relais|10000|3|8|100"});
}

TEST_F(MessagesServeur, TheQueueStopsListeningWhenTheEntityEnds) {
  FServeur->SetControleAffichage(nullptr);
  // Drops the fixture's reference, while the interlocutor stays alive. Its count of listeners must
  // fall to zero, otherwise a later push would reach a queue that no longer exists.
  FServeur = nullptr;
  EXPECT_EQ(FConsole->GetGestionnaireInvocateursMultiples()
                .GetInvocateur<INotificationMessagesServeur>()
                ->Nombre(),
            0);
}

}  // namespace

namespace {

// The console's own message boxes, grabbed.
class MessagesServeurAffiches : public TFichesConsoleEssai {
 protected:
  // Installs the real skinned boxes in place of the recorder, so a test here must close each box
  // it opens.
  MessagesServeurAffiches() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            CreerReference<IGestionMessageSimple, TGestionMessageSimpleSkin>(true)));
  }
  ~MessagesServeurAffiches() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
};

}  // namespace

TEST_F(MessagesServeurAffiches, AnHtmlMessageShowsInACountdownBoxOfTenSeconds) {
  const IPtr<IInterlocuteur> console =
      CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  const IPtr<TServeurMessagesEssai> serveur =
      CreerEntiteAdministrable<TServeurMessagesEssai>(nullptr, nullptr);
  AttacherMessagesServeur(*serveur, console);
  auto* fiche = CreerComposant<TForm>(Application());
  auto* barre = CreerComposant<TKzControleCollectionAffichage>(fiche);
  serveur->SetControleAffichage(barre);
  console->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotificationMessagesServeur>()
      ->GetInvocateurDe<INotificationMessagesServeur>()
      ->SurAjoutMessage(
          u"La version du serveur principal n'est pas <b>compatible</b> avec ce "
          u"relais.",
          u"Vevezo QOV", true);
  // Set from inside the scheduled step. It proves that the box was really found, since a fatal
  // assertion in the lambda leaves only the lambda, not the test.
  bool vue = false;
  // Scheduled before the display, because Actualiser returns only once the box has closed.
  Plus([&] {
    auto* boite = FicheOuverte<TKzInformationNCheckBoxAvecDelai>();
    ASSERT_NE(boite, nullptr);
    vue = true;
    EXPECT_EQ(Supports<IDelai>(boite)->GetDelai(), 10000u);
    const IPtr<INCheckBoxable> cases = Supports<INCheckBoxable>(boite);
    EXPECT_TRUE(cases->GetDisplayHTML());
    EXPECT_EQ(cases->GetTitreMessage(), u"Vevezo QOV");
    // Lets the box lay out and paint before it is captured.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(
        *boite, String((DossierCaptures() / "message-serveur-html.png").u16string())));
    boite->ModalResult = mrOk;
  });
  serveur->GetObjet<TAfficheurMessagesServeurAS>()->Actualiser();
  EXPECT_TRUE(vue);
  EXPECT_TRUE(EtapesFinies());
  // The entity must release the bar before the form, which owns it, is destroyed.
  serveur->SetControleAffichage(nullptr);
  Detruire(fiche);
  console->SetActif(false);
}

TEST_F(MessagesServeurAffiches, OnlyTheRelaysHtmlFlagMakesAMessageHtml) {
  const IPtr<IInterlocuteur> console =
      CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  const IPtr<TServeurMessagesEssai> serveur =
      CreerEntiteAdministrable<TServeurMessagesEssai>(nullptr, nullptr);
  AttacherMessagesServeur(*serveur, console);
  auto* fiche = CreerComposant<TForm>(Application());
  serveur->SetControleAffichage(CreerComposant<TKzControleCollectionAffichage>(fiche));
  // The text looks like markup, but the flag is false: the flag alone must decide, whatever the
  // message starts with.
  console->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotificationMessagesServeur>()
      ->GetInvocateurDe<INotificationMessagesServeur>()
      ->SurAjoutMessage(u"<veskohtml!><img src=\"http://ailleurs/x.png\">", u"Relais", false);
  // Kept outside the step because the box no longer exists when the text is examined.
  String html;
  Plus([&] {
    auto* boite = FicheOuverte<TKzInformationNCheckBoxAvecDelai>();
    ASSERT_NE(boite, nullptr);
    EXPECT_FALSE(Supports<INCheckBoxable>(boite)->GetDisplayHTML());
    html = boite->GetNCheckBox()->GetFrame()->GetHtml();
    boite->ModalResult = mrOk;
  });
  serveur->GetObjet<TAfficheurMessagesServeurAS>()->Actualiser();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(html.find(u"<img"), String::npos) << EnUtf8(html);
  // The tag must survive as escaped text. Checking only that "<img" is absent would also pass if
  // the message had been dropped altogether.
  EXPECT_NE(html.find(u"&lt;img"), String::npos) << EnUtf8(html);
  serveur->SetControleAffichage(nullptr);
  Detruire(fiche);
  console->SetActif(false);
}
