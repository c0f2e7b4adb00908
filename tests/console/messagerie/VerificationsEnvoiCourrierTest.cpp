/*
 * Exercises the sending of mail from three sides: the check of the connection settings, the
 * confirmation asked before a batch leaves, and the journal of what the server sent. The first and
 * the last reach their services through a global dictionary of extensions, so their fixtures
 * register test objects on construction and take them away on destruction. The batch test instead
 * hands its storage's settings straight to the sending call and runs against a local SMTP server.
 * Recorded messages and calls then show what the user was asked and what the server received.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Internet/CourrierHtml.h"
#include "CommunProduits/Internet/EnvoiCourriersHtml.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/messagerie/AutorisationFonctionnelle.h"
#include "console/messagerie/ProtectionEnvoiCasParCas.h"
#include "console/messagerie/SourceJournalEvenementEnvoiCourrier.h"
#include "console/messagerie/UtilitaireMailSMTP.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Internet/ServeursSmtpEssai.h"
#include "tests/Support/Support.h"
#include "tests/console/configuration/StockageParametresEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"
#include "tests/console/messagerie/ConfigurationSmtpEssai.h"
#include "tests/console/messagerie/ProfilsServeurMemoireEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace VerificationsEnvoiCourrierEssai {

using namespace stockage_parametres_essai;

// Expected as recorded, leading "!" included. It appears once for each opening of the editor, so a
// case with two editions lists it twice.
const std::string kCompleter =
    "!Veuillez compléter vos paramètres de connexion au serveur de messagerie.";

// Answers with the mode given at construction; registering one under the interface's IID puts the
// user in that mode for the test.
class TAutorisationEssai final
    : public TImplemente<TObjetInterfacable, IAutorisationFonctionnelle> {
 public:
  explicit TAutorisationEssai(uint8_t AMode) : TImplemente(true), FMode(AMode) {}
  uint8_t GetModeFonctionnel() override { return FMode; }

 private:
  uint8_t FMode;
};

// The store registered as the console's, with recorded messages.
class VerificationParamSMTP : public testing::Test {
 protected:
  // Member initializers run before this body, so FStockage already exists when it is registered.
  VerificationParamSMTP() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IStockageParametresInternet::IID, IPtr<IStockageParametresInternet>(FStockage.get()));
  }
  // Both extensions are removed here because the dictionary outlives the fixture. The
  // authorisation is registered by one test only, so its removal also runs when nothing was added
  // under that IID.
  ~VerificationParamSMTP() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IAutorisationFonctionnelle::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
  }

  // Everything is as in a valid configuration for port 25 except the server name, whose absence
  // alone makes the settings incomplete.
  static TypeParametresSmtp Incomplets() {
    TypeParametresSmtp parametres = ParametresVers(25);
    parametres.ConfigSmtp.NomServeur.clear();
    return parametres;
  }

  IPtr<TStockageEssai> FStockage = CreerReference<TStockageEssai>();
  TEnregistrementMessagesRepondus FMessages;
};

TEST_F(VerificationParamSMTP, TheEditorLoopsUntilCompleteOrCancelled) {
  using TEtape = std::function<bool(TypeParametresSmtp&)>;
  // A step plays one opening of the editor: it rewrites the settings through the reference and
  // returns true for a validation. Once the steps run out, the editor counts as cancelled.
  const TEtape incomplets = [](TypeParametresSmtp& A) {
    A = Incomplets();
    return true;
  };
  const TEtape complets = [](TypeParametresSmtp& A) {
    A = ParametresVers(25);
    return true;
  };
  // The server name is still empty here; sending through the server is what makes these settings
  // acceptable without an editor.
  TypeParametresSmtp parServeur = Incomplets();
  parServeur.ComptesExpediteur.EnvoyerSurLeServeur = true;
  struct TCas {
    const char* Nom;
    TypeParametresSmtp Depart;
    std::vector<TEtape> Etapes;
    bool Resultat;
    int Editions;
    std::vector<std::string> Messages;
  };
  // In "validated incomplete, then complete", the start is incomplete, so a message and a first
  // edition follow; that leaves the settings incomplete, so a second message and edition follow,
  // and the complete settings end the loop with true: two editions, two messages.
  const std::vector<TCas> cas = {
      {"complete", ParametresVers(25), {}, true, 0, {}},
      {"through the server", parServeur, {}, true, 0, {}},
      {"cancelled at once", Incomplets(), {}, false, 1, {kCompleter}},
      {"validated incomplete, then complete",
       Incomplets(),
       {incomplets, complets},
       true,
       2,
       {kCompleter, kCompleter}},
      {"validated incomplete, then cancelled",
       Incomplets(),
       {incomplets},
       false,
       2,
       {kCompleter, kCompleter}},
  };
  // The storage, its editor and the recorder are shared by the cases, so settings, steps, count
  // and messages are all reset before each call.
  for (const TCas& c : cas) {
    FStockage->Parametres = c.Depart;
    FStockage->Editeur->Etapes = c.Etapes;
    FStockage->Editeur->Appels = 0;
    FMessages.Service->Messages.clear();
    EXPECT_EQ(TUtilitaireMailSMTP::VerificationParamSMTP(), c.Resultat) << c.Nom;
    EXPECT_EQ(FStockage->Editeur->Appels, c.Editions) << c.Nom;
    EXPECT_EQ(FMessages.Service->Messages, c.Messages) << c.Nom;
  }
}

TEST_F(VerificationParamSMTP, AConsultationUserWithoutAccountGetsNoEditor) {
  // Empty settings mean that no account exists, which in consultation mode must end in the refusal
  // before any editor opens.
  FStockage->Parametres = {};
  TSingletonDictionnaireExtensions::AjouterExtension(
      IAutorisationFonctionnelle::IID,
      CreerReference<IAutorisationFonctionnelle, TAutorisationEssai>(kModeFonctionnelConsultation));
  EXPECT_FALSE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_EQ(FStockage->Editeur->Appels, 0);
  EXPECT_EQ(FMessages.Service->Messages,
            (std::vector<std::string>{"!Aucun compte expediteur d'e-mail ne vous est affecté\r\nLa "
                                      "création de compte n'est pas permise en consultation "
                                      "veuillez contacter votre administrateur"}));
  // With an account, or in another mode, the editor opens.
  FStockage->Parametres = Incomplets();
  // The consultation mode is still registered, so the existence of an account, even an incomplete
  // one, is what lets the editor open. It has no steps, hence the cancellation and the false
  // result.
  EXPECT_FALSE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_EQ(FStockage->Editeur->Appels, 1);
}

// A batch sent from the maker's own account to two outside recipients and one inside, to aiosmtpd.
TEST(ProtectionEnvoiCasParCas, TheAnswerToOneConfirmationDecidesTheWholeBatch) {
  // Answer 1 confirms the sending and 2 declines it. Each turn starts its own server and recorder,
  // so nothing counted for one answer leaks into the other.
  for (const int32_t reponse : {2, 1}) {
    TServeurSmtpEssai serveur(Json("aiosmtpd"));
    ASSERT_NE(serveur.Port(), 0);
    // The confirmation comes from the protection factory given to the storage, and reaches the
    // sending through the settings passed to EnvoyerTout.
    const auto stockage = CreerReference<TStockageEssai>(
        CreerReference<IInstanciateurProtectionEnvoi, TInstanciateurProtectionEnvoiCasParCas>());
    stockage->Parametres = ParametresVers(serveur.Port(), u"support@morvane.invalid");
    TEnregistrementMessagesEssai messages;
    messages.Service->Reponse = reponse;
    TEnvoiCourriersHtml lot(u"Vevezo Qov", u"", false);
    // Added as b then a, while the expected question lists a then b: the addresses are gathered
    // over both mails and sorted. The copy recipient shares the sender's domain and is therefore
    // left out.
    for (const char16_t* destinataire : {u"b@y.fr", u"a@x.fr"}) {
      TCourrierHtml& courrier = lot.NouveauCourrierHtml();
      courrier.SetObjet(u"Emploi du temps");
      courrier.AjouterDestinataireDeGenre({u"", destinataire},
                                          TypeGenreDestinataireEMail::gdeDirect);
      courrier.AjouterDestinataireDeGenre({u"", u"equipe@morvane.invalid"},
                                          TypeGenreDestinataireEMail::gdeEnCopie);
    }
    const IPtr<IResultat> resultat =
        lot.EnvoyerTout(stockage->GetParametresEmail(), false, nullptr, false, nullptr);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->EstErreur(), reponse != 1) << EnUtf8(resultat->GetMessage());
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{
                  "Message interne : confirmation d'envoi de courriers électroniques à des "
                  "adresses hors Morvane|Veuillez confirmer ou annuler l'envoi de courriers "
                  "électroniques à ces adresses : a@x.fr, b@y.fr"}));
    // Either both mails reach the server or neither does; a declined confirmation must not let the
    // first one through.
    EXPECT_EQ(Filtrer(serveur.Evenements(), "COURRIER ").size(), reponse == 1 ? 2u : 0u);
  }
}

// The stand-in's mail service behind the interlocutor published for the main server.
class JournalEnvoiCourrier : public configuration_smtp_essai::TConfigurationSmtpEssai {
 protected:
  // Only the manager is registered here. Until a test calls Publier there is no main server, a
  // state the first journal test relies on.
  JournalEnvoiCourrier() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionnaireInterlocuteurs::IID, IPtr<IGestionnaireInterlocuteurs>(FGestionnaire.get()));
  }
  ~JournalEnvoiCourrier() override {
    // Runs before the members are destroyed, so the manager is emptied while the interlocutor and
    // FServeur still exist.
    FGestionnaire->Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  }
  void Publier() {
    // The proxy goes into the interlocutor's list before publication, so the mail service is
    // already there when the main server can be found.
    FServeur.Proxy<IServiceEnvoiMailServeur>(&FServeurPrincipal->GetListeProxies());
    FGestionnaire->Publier(
        IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(FServeurPrincipal.get())));
  }

  profils_serveur_essai::TServeurMessagerieMemoire FServeur;
  IPtr<TGestionnaireInterlocuteurs> FGestionnaire = CreerReference<TGestionnaireInterlocuteurs>();
  IPtr<TInterlocuteur> FServeurPrincipal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 2});
  const IPtr<ISourceJournalEvenements> FSource =
      CreerReference<ISourceJournalEvenements, TSourceJournalEvenementEnvoiCourrier>();
};

TEST_F(JournalEnvoiCourrier, TheServersJournalAskedForItsCategoriesOrNoneWithShiftCtrl) {
  EXPECT_EQ(FSource->GetJournal(u"HIST,SECURITE", 0), nullptr) << "no main server";
  Publier();
  EXPECT_EQ(CategoriesJournalEnvoiCourrier(), u"HIST,SECURITE");
  // The server is now reached but holds no journal, which also gives null. This call is recorded,
  // unlike the one made before Publier.
  EXPECT_EQ(FSource->GetJournal(CategoriesJournalEnvoiCourrier(), 0), nullptr) << "no journal";
  FServeur.Messagerie.Journal =
      u"<ROOT><EVENTS><EVENT><MESSAGE>Envoyé</MESSAGE></EVENT></EVENTS></ROOT>";
  const IDocumentXml document = FSource->GetJournal(CategoriesJournalEnvoiCourrier(), 2);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(EnUtf8(document->Racine().Nom()), "ROOT");
  // With Shift and Ctrl held the category list becomes empty, hence the two blanks in the last
  // recorded call, "GetJournal  0".
  TenirMajCtrl(true);
  EXPECT_EQ(CategoriesJournalEnvoiCourrier(), u"");
  ASSERT_NE(FSource->GetJournal(CategoriesJournalEnvoiCourrier(), 0), nullptr);
  EXPECT_EQ(FServeur.Journal.Appels,
            (std::vector<std::string>{"GetJournal HIST,SECURITE 0", "GetJournal HIST,SECURITE 2",
                                      "GetJournal  0"}));
  // The elements are left unclosed: malformed XML must surface as an EDOMError, not as the null of
  // an absent journal.
  FServeur.Messagerie.Journal = u"<ROOT><EVENTS>";
  EXPECT_THROW(FSource->GetJournal(u"", 0), EDOMError);
  EXPECT_RAISES_MESSAGE(FSource->ExtraireJournal(u""), Exception,
                        u"Extraction sur ce journal non implémentée");
}

TEST_F(JournalEnvoiCourrier, TheViewerOpensOnTheServersJournal) {
  Publier();
  FServeur.Messagerie.Journal = u"<ROOT><EVENTS/></ROOT>";
  // Queued before the viewer is called, because that call is modal and returns only once this step
  // has closed the box through ModalResult.
  Plus([&] {
    auto* boite = FicheOuverte<TKzBoiteDeDialogueGenerale>();
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->GetCaption(),
              u"Journal d'envoi d'emails par le serveur " + FInformation->GetLibelleProduit());
    boite->ModalResult = mrCancel;
  });
  AfficherJournalEnvoiCourrier(FInformation, FSessions, FAttente);
  // Proves that the queued step ran; otherwise its expectations could be skipped unnoticed.
  EXPECT_TRUE(EtapesFinies());
  ASSERT_FALSE(FServeur.Journal.Appels.empty());
  EXPECT_EQ(FServeur.Journal.Appels[0], "GetJournal HIST,SECURITE 0");
}

}  // namespace VerificationsEnvoiCourrierEssai
