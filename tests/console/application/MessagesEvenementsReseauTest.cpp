/*
 * Checks how network events are queued by kind and then shown one at a time. An event enters
 * through SignalerEvenementReseau and leaves through AfficherMessageSuivant, which reaches either
 * a recording message service or, when a diagnostic can be offered, a real dialog. The fixture
 * installs the recording service in the singleton dictionary of extensions before each test and
 * removes it afterwards. The message and diagnostic recorders write to one journal, so a test
 * compares a single ordered list of lines.
 */
#include "console/application/MessagesEvenementsReseau.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

using TJournalReseau = std::vector<std::string>;

// Numero carries the kind as a number, and it is what the queueing goes by: the first test
// overwrites it to make an event of no known kind. Address, port and title are constant, so
// expected lines differ only by text and options.
TypeInfosMessageReseau EvenementReseau(TypeGenreMessageReseau AGenre, const char16_t* AMessage,
                                       TypeOptionsMessageReseau AOptions = {}) {
  TypeInfosMessageReseau infos;
  infos.Numero = static_cast<int32_t>(AGenre);
  infos.AdresseIpServeur = u"10.0.0.7";
  infos.PortTCPServeur = 49500;
  infos.StrMessage = AMessage;
  infos.StrTitre = u"Réseau";
  infos.Options = AOptions;
  return infos;
}

// Records what is shown: "simple", or "notification" with its delay, then the text and the HTML
// option; APendant runs while a message is on screen.
class TMessagesReseauEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TMessagesReseauEssai(TJournalReseau& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  // The title is journalled here but not for a notification, hence "simple deux|Réseau|1" against
  // "notification 10000 n|0". Returning mrOk at once stands for a user who closes the message.
  int32_t AfficherMessage(bool, StringView AMessage, StringView ATitre, uint8_t, uint16_t, void*,
                          bool, bool, uint8_t, uint8_t AOptions) override {
    Noter("simple " + EnUtf8(AMessage) + "|" + EnUtf8(ATitre) + "|" + std::to_string(AOptions));
    return mrOk;
  }
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView, int32_t ADelai, uint8_t,
                                   uint16_t, uint8_t, uint8_t, uint8_t AOption3) override {
    Noter("notification " + std::to_string(ADelai) + " " + EnUtf8(AMessage) + "|" +
          std::to_string(AOption3));
    return mrOk;
  }
  bool GetOption() override { return false; }

  // Runs once, during the next message recorded, then is empty again.
  std::function<void()> Pendant;

 private:
  // The line is written before Pendant runs, so whatever Pendant causes to be shown comes after it
  // in the journal.
  void Noter(std::string ALigne) {
    FJournal.push_back(std::move(ALigne));
    // Emptied before the call: a message shown from inside Pendant would come back here and must
    // not run it again.
    if (Pendant) std::exchange(Pendant, nullptr)();
  }

  TJournalReseau& FJournal;
};

class TDiagnosticEssai final : public TImplemente<TObjetInterfacable, IServiceDiagnosticReseau> {
 public:
  explicit TDiagnosticEssai(TJournalReseau& AJournal) : TImplemente(true), FJournal(AJournal) {}
  void LancerDiagnostic(int32_t AMode) override {
    FJournal.push_back("diagnostic " + std::to_string(AMode));
  }

 private:
  TJournalReseau& FJournal;
};

class MessagesEvenementsReseau : public TFichesConsoleEssai {
 protected:
  // The members are already built when this body runs, so FMessages can be handed to the stack of
  // message services.
  MessagesEvenementsReseau() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(FMessages)));
  }
  // The dictionary outlives the fixture: without this removal, a later test could reach a service
  // whose journal is destroyed.
  ~MessagesEvenementsReseau() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Ends only if each call takes a message off the queue, so it must not be called while a message
  // is on screen, when a nested request shows nothing.
  void ToutAfficher(TAfficheurMessagesEvenementsReseau& AAfficheur, TypeGenreMessageReseau AGenre) {
    while (!AAfficheur.GetMessages(AGenre).empty()) AAfficheur.AfficherMessageSuivant(AGenre, false);
  }

  // Declared before FMessages, which keeps a reference to it: built first, destroyed last.
  TJournalReseau FJournal;
  IPtr<TMessagesReseauEssai> FMessages = CreerReference<TMessagesReseauEssai>(FJournal);
};

}  // namespace

TEST_F(MessagesEvenementsReseau, LostConnectionsKeepOneLogoutsShowOldestFirst) {
  const auto afficheur = CreerReference<TAfficheurMessagesEvenementsReseau>();
  // For this kind the first event wins: "perdue 1" stays queued, and the next two are dropped
  // rather than replacing it.
  for (const char16_t* texte : {u"perdue 1", u"perdue 2", u"perdue 3"})
    afficheur->SignalerEvenementReseau(
        EvenementReseau(TypeGenreMessageReseau::GM_Deconnexion, texte));
  for (const char16_t* texte : {u"délogué 1", u"délogué 2", u"délogué 3"})
    afficheur->SignalerEvenementReseau(EvenementReseau(TypeGenreMessageReseau::GM_Delogin, texte));
  TypeInfosMessageReseau inconnu = EvenementReseau(TypeGenreMessageReseau::GM_Delogin, u"?");
  // Set after construction, since no kind used here has this number; the counts below stay at 1
  // and 3.
  inconnu.Numero = 7;
  afficheur->SignalerEvenementReseau(inconnu);
  EXPECT_EQ(afficheur->GetMessages(TypeGenreMessageReseau::GM_Deconnexion).size(), 1u);
  EXPECT_EQ(afficheur->GetMessages(TypeGenreMessageReseau::GM_Delogin).size(), 3u);
  // False although four messages are queued, so it cannot serve as a test for non-empty queues.
  EXPECT_FALSE(afficheur->MessageEnAttente());
  ToutAfficher(*afficheur, TypeGenreMessageReseau::GM_Deconnexion);
  ToutAfficher(*afficheur, TypeGenreMessageReseau::GM_Delogin);
  EXPECT_EQ(FJournal, (TJournalReseau{"simple perdue 1|Réseau|0", "simple délogué 1|Réseau|0",
                                      "simple délogué 2|Réseau|0", "simple délogué 3|Réseau|0"}));
  EXPECT_EQ(afficheur->GetAdresseDernierServeur(), u"10.0.0.7");
  EXPECT_EQ(afficheur->GetPortDernierServeur(), 49500);
}

TEST_F(MessagesEvenementsReseau, ShownAsNotificationWhenForcedOrAskedAndNeverNested) {
  const auto afficheur = CreerReference<TAfficheurMessagesEvenementsReseau>();
  const TypeOptionsMessageReseau html{TypeOptionMessageReseau::omrFormatHTML};
  for (const char16_t* texte : {u"<b>un</b>", u"deux", u"trois"})
    afficheur->SignalerEvenementReseau(
        EvenementReseau(TypeGenreMessageReseau::GM_ReussiteTestConnexion, texte, html));
  // A box's loop asking for the next one while the first shows gets nothing.
  FMessages->Pendant = [&] {
    afficheur->AfficherMessageSuivant(TypeGenreMessageReseau::GM_ReussiteTestConnexion, false);
  };
  afficheur->AfficherMessageSuivant(TypeGenreMessageReseau::GM_ReussiteTestConnexion, true);
  afficheur->AfficherMessageSuivant(TypeGenreMessageReseau::GM_ReussiteTestConnexion, false);
  // Had the nested request shown "deux", the last call would have added a third line for "trois".
  EXPECT_EQ(FJournal,
            (TJournalReseau{"notification 10000 <b>un</b>|1", "simple deux|Réseau|1"}));
  TypeOptionsAfficheurMessagesReseau options;
  options.ModeNotification = true;
  const auto notifiant = CreerReference<TAfficheurMessagesEvenementsReseau>(options);
  notifiant->SignalerEvenementReseau(EvenementReseau(TypeGenreMessageReseau::GM_Delogin, u"n"));
  // The argument asks for a plain message, yet the option set at construction is enough to get a
  // notification.
  notifiant->AfficherMessageSuivant(TypeGenreMessageReseau::GM_Delogin, false);
  EXPECT_EQ(FJournal.back(), "notification 10000 n|0");
}

TEST_F(MessagesEvenementsReseau, AnEventHeldDuringAReestablishmentIsQueuedOnlyWhenItFailed) {
  const IPtr<IInvocateurMultipleInterface> gestionnaire = InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionRetablissementConnexion_>(), geiAbandonner);
  const auto notifier = gestionnaire->GetInvocateurDe<IAbonneGestionRetablissementConnexion_>();
  TypeOptionsAfficheurMessagesReseau options;
  options.GestionnaireRetablissement = gestionnaire;
  auto afficheur = CreerReference<TAfficheurMessagesEvenementsReseau>(options);
  EXPECT_EQ(gestionnaire->Nombre(), 1);
  using enum TypeRaisonSortieModeRetablissementConnexion;
  // Each pair gives the reason for leaving the mode and the queue size expected afterwards.
  for (const auto& [raison, attendus] : {std::pair{RSMRC_Connecte, 0u},
                                         std::pair{RSMRC_ReconnexionImpossible, 1u},
                                         std::pair{RSMRC_AbandonUtilisateur, 0u}}) {
    notifier->SurEntreeModeRetablissementConnexion(nullptr, 30);
    afficheur->SignalerEvenementReseau(
        EvenementReseau(TypeGenreMessageReseau::GM_Delogin, u"retenu"));
    // One event at most is held: this second one is lost, even when the reconnection fails.
    afficheur->SignalerEvenementReseau(
        EvenementReseau(TypeGenreMessageReseau::GM_Delogin, u"abandonné"));
    EXPECT_TRUE(afficheur->GetMessages(TypeGenreMessageReseau::GM_Delogin).empty());
    notifier->SurSortieModeRetablissementConnexion(raison, nullptr);
    const auto& file = afficheur->GetMessages(TypeGenreMessageReseau::GM_Delogin);
    ASSERT_EQ(file.size(), attendus) << static_cast<int>(raison);
    if (attendus) EXPECT_EQ(file[0].StrMessage, u"retenu");
    // Each round must start from an empty queue, or the message released by the failed
    // reconnection would still be counted in the round after it.
    ToutAfficher(*afficheur, TypeGenreMessageReseau::GM_Delogin);
  }
  // Drops the last reference. The count falling to 0 also shows that the subscription does not
  // keep the object alive.
  afficheur = nullptr;
  EXPECT_EQ(gestionnaire->Nombre(), 0) << "unsubscribed at its end";
}

TEST_F(MessagesEvenementsReseau, TheDiagnosticButtonShowsOnlyWithADiagnosticService) {
  const TypeOptionsMessageReseau diag{TypeOptionMessageReseau::omrAvecBoutonDiagReseau,
                                      TypeOptionMessageReseau::omrFormatHTML};
  // Without a service the button option is ignored, and the message takes the ordinary path with
  // its HTML option kept.
  const auto sans = CreerReference<TAfficheurMessagesEvenementsReseau>();
  sans->SignalerEvenementReseau(
      EvenementReseau(TypeGenreMessageReseau::GM_Deconnexion, u"sans service", diag));
  sans->AfficherMessageSuivant(TypeGenreMessageReseau::GM_Deconnexion, false);
  EXPECT_EQ(FJournal, TJournalReseau{"simple sans service|Réseau|1"});

  TypeOptionsAfficheurMessagesReseau options;
  options.ServiceDiagnostic = CreerReference<IServiceDiagnosticReseau, TDiagnosticEssai>(FJournal);
  const auto avec = CreerReference<TAfficheurMessagesEvenementsReseau>(options);
  for (const bool diagnostiquer : {false, true}) {
    avec->SignalerEvenementReseau(EvenementReseau(
        TypeGenreMessageReseau::GM_Deconnexion,
        u"La connexion au serveur <b>10.0.0.7:49500</b> a été perdue.", diag));
    // Posted before the message is shown, because AfficherMessageSuivant returns only once the
    // dialog closes; the step runs from the dialog's own loop.
    Plus([&] {
      auto* boite = FicheOuverte<TKzInformationNCheckBox>();
      ASSERT_NE(boite, nullptr);
      TFrameNCheckBox* cadre = boite->GetNCheckBox()->GetFrame();
      auto* bouton = dynamic_cast<TButtonChoix*>(cadre->TrouverControle(u"BtnLancerDiagReseau"));
      ASSERT_NE(bouton, nullptr);
      EXPECT_EQ(bouton->GetCaption(), u"Diagnostiquer ...");
      EXPECT_EQ(boite->GetNCheckBox()->GetTitreMessage(), u"Réseau");
      if (diagnostiquer) {
        // Lets pending messages be handled before the picture is taken.
        for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
        EXPECT_TRUE(EnregistrerCapturePng(
            *boite, String((DossierCaptures() / "message-reseau-diagnostic.png").u16string())));
        Cliquer(*bouton);
      } else {
        // Closes the dialog without the button, so this round must leave no line in the journal.
        boite->ModalResult = mrOk;
      }
    });
    avec->AfficherMessageSuivant(TypeGenreMessageReseau::GM_Deconnexion, false);
    // Proves the step ran; otherwise its checks would have been skipped unnoticed.
    EXPECT_TRUE(EtapesFinies());
  }
  // Two dialogs, one click: a single diagnostic line, and nothing from the message service for
  // either dialog.
  EXPECT_EQ(FJournal, (TJournalReseau{"simple sans service|Réseau|1", "diagnostic 0"}));
}
