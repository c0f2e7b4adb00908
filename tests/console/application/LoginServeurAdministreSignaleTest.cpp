// The console's login to a relay, as a timeline of what the user sees: dialogs answered from a
// script, the messages shown, the login's events and the lock. Against the real relay over its
// local socket and over TCP; a forged relay served in this process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "console/application/GestionCreationSessionUtilisateur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"
#include "tests/relay/authentification/LoginConsoleEssai.h"

namespace {

struct TReponseLogin {
  const char* Login;
  const char* MotDePasse;
  bool Valider;
};
const TReponseLogin kAdmin{"admin", "Secret1", true};
const TReponseLogin kMauvais{"admin", "Faux1", true};
const TReponseLogin kAnnuler{"", "", false};

// A relay context of its own at each run of a test: a relay keeps its blacklist in its folder.
std::string ContexteRelais(const std::string& ANom) {
  static int numero = 0;
  return ANom + "-" + std::to_string(++numero);
}

const std::string kMessageIncorrect = "message Identifiant ou mot de passe incorrect";
const std::string kMessageBloque =
    "message Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer "
    "plus tard.";
const std::string kMessageFaussaire =
    "message Ce serveur n'est pas authentique, veuillez contacter votre administrateur.";

// The relay's login service as a forger serves it: every step answered, the challenge's answer
// ciphered under the caller's key but four bytes long.
class TServiceAuthentificationFaussaire final
    : public TImplemente<TServiceInvocable, IServiceASAuthentification> {
 public:
  KZ_CLASSE(TServiceAuthentificationFaussaire, TServiceInvocable)
  using TImplemente::TImplemente;

  TBytes AuthentificationNecessaire(bool, TBytes& ADonneesOpaques) override {
    ADonneesOpaques.clear();
    return {};
  }
  TBytes InitialiserLogin() override { return {1, 2, 3}; }
  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(TBytes&, const TBytes&) override {
    FIdentification.ModeComparaisonLogin = {coIgnoreCase};
    FIdentification.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(u"sel");
    return FIdentification;
  }
  TBytes AuthentifierUtilisateur(TBytes&, const TBytes&) override {
    return ChiffreurDefiAuthentification(TypeLoginOffusque::Create(u"admin"),
                                         TypeMotDePasseOffusque::Create(u"Secret1"),
                                         FIdentification)
        ->Chiffrer(TBytes{42, 0, 0, 0});
  }
  bool SeLoguer(const TBytes&, TypeJetonLogin& AJeton, String&) override {
    ++SeLoguerAppele;
    AJeton = NouveauGuid();
    return true;
  }
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override {
    return MDSH_Aucun;
  }
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override { return EBUP_Prete; }

  int SeLoguerAppele = 0;

 protected:
  // As the relay describes it: every step without session, SeLoguer on the keyed channel.
  void DeclarerProxy() override {
    const IPtr<IInfoServiceInvocable> info =
        CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
            KzDeclarationDe<IServiceASAuthentification>::Declaration(), 0x2080);
    for (const StringView methode :
         {u"AuthentificationNecessaire", u"InitialiserLogin", u"IdentifierUtilisateur",
          u"AuthentifierUtilisateur", u"GetModeDeverrouillageSpecialHebergement",
          u"BaseUtilisateursPrete"})
      info->ChercherMethode(methode)->SetAutorisationsSpeciales(0x100);
    info->ChercherMethode(u"SeLoguer")->SetAutorisationsSpeciales(0x800000);
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAuthentification>(
        info, kTypeClientTous, false));
  }

 private:
  TypeReponseIdentificationASUtilisateur FIdentification;
};

class LoginServeurAdministreSignale : public ServeurAdministreSignaleEssai {
 protected:
  LoginServeurAdministreSignale() {
    // The relays of earlier tests stay declared: this test's relay is to be the only one.
    std::error_code erreur;
    if (std::filesystem::exists(RacineTests(), erreur))
      for (const auto& entree : std::filesystem::recursive_directory_iterator(RacineTests()))
        if (entree.path().filename() == "ListeServeursAdministrables.xml")
          std::filesystem::remove(entree.path(), erreur);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FJournal, 0))));
  }
  ~LoginServeurAdministreSignale() override {
    Liberer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // The entity on AFabrique, connected, its sessions opened at each login as the relay entity's.
  void Connecter(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique) {
    Creer(std::move(AFabrique));
    FCreationSession = Creer<TGestionCreationSessionUtilisateur>(*FServeur);
    ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));
  }

  // The entity let go, before its relay.
  void Liberer() {
    if (FCreationSession) {
      // Counted by the invoker it subscribed to, which must let it go first.
      FServeur->GetInvocateurEvenementsLogin()->Retirer(
          IPtr<IInterface>(FCreationSession->CommeInterface()));
      Detruire(std::exchange(FCreationSession, nullptr));
    }
    if (!FServeur) return;
    FServeur->GetInvocateurAbonnes()->Retirer(FAbonne);
    FServeur->GetInvocateurEvenementsLogin()->Retirer(FAbonne);
    FServeur = nullptr;
  }
  // Authentifier, each login dialog answered by the next of AReponses ("dialogue") at the turn
  // after it becomes active; a dialog beyond them is cancelled ("dialogue en trop").
  // FTemoin: the journal's lines from then on.
  bool Authentifier(std::vector<TReponseLogin> AReponses) {
    FReponses = std::move(AReponses);
    FTemoin = FJournal.size();
    Screen()->OnActiveFormChange =
        TNotifyEvent(this, &LoginServeurAdministreSignale::SurChangementFicheActive);
    const bool resultat = FServeur->Authentifier();
    Screen()->OnActiveFormChange = {};
    // A step still posted runs now, while the fixture is whole.
    for (int tour = 0; tour < 10 && !EtapesFinies(); ++tour) Application()->ProcessMessages();
    EXPECT_TRUE(FReponses.empty()) << FReponses.size() << " dialogs not shown";
    return resultat;
  }
  // The journal's lines since FTemoin that tell the login: dialogs, messages, login events, lock.
  std::vector<std::string> Chronologie() const {
    std::vector<std::string> lignes;
    for (size_t i = FTemoin; i < FJournal.size(); ++i) {
      const std::string& ligne = FJournal[i];
      if (ligne.starts_with("dialogue") || ligne.starts_with("message ") || ligne == "login" ||
          ligne == "délogin" || ligne.starts_with("verrou "))
        lignes.push_back(ligne);
    }
    return lignes;
  }
  // A call of the relay's that needs a session: empty when it passes, else its error.
  std::string AppelSousSession() {
    try {
      FServeur->GetService<IServiceAdministrationApplicatifServeur>()->GetConfigRapportErreur();
      return {};
    } catch (const std::exception& e) {
      return EnUtf8(MessageException(e));
    }
  }
  // A call of the relay's that needs no session: empty when it passes.
  std::string AppelSansSession() {
    try {
      FServeur->GetService<IServiceASAuthentification>()->BaseUtilisateursPrete();
      return {};
    } catch (const std::exception& e) {
      return EnUtf8(MessageException(e));
    }
  }

  TGestionCreationSessionUtilisateur* FCreationSession = nullptr;
  size_t FTemoin = 0;

 private:
  void SurChangementFicheActive(TObject*) {
    if (FReponseEnAttente || !BoiteSaisieLoginOuverte()) return;
    FReponseEnAttente = true;
    Plus([this] {
      FReponseEnAttente = false;
      if (!BoiteSaisieLoginOuverte()) return;
      if (FReponses.empty()) {
        FJournal.push_back("dialogue en trop");
        RepondreSaisieLogin({}, {}, false);
        return;
      }
      const TReponseLogin reponse = FReponses.front();
      FReponses.erase(FReponses.begin());
      FJournal.push_back("dialogue");
      RepondreSaisieLogin(QString::fromUtf8(reponse.Login), QString::fromUtf8(reponse.MotDePasse),
                          reponse.Valider);
    });
  }

  std::vector<TReponseLogin> FReponses;
  bool FReponseEnAttente = false;
};

}  // namespace

// One relay per transport: its blacklist counts this machine's failures.
TEST_F(LoginServeurAdministreSignale, LoginTimelineAgainstTheRelayOverTheLocalSocketAndOverTcp) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "local socket");
    TRelaisAdministreEssai relais(ContexteRelais(tcp ? "login-tcp" : "login-local"),
                                  {.AdministrationTcp = tcp});
    ASSERT_EQ(relais.Erreur(), "");
    Connecter(tcp ? FabriqueTcp(relais.AdresseAdministration())
                  : FabriqueLocale(relais.SocketAdministration()));
    EXPECT_NE(AppelSousSession(), "") << "no session before the login";

    {
      SCOPED_TRACE("cancelled at once");
      EXPECT_FALSE(Authentifier({kAnnuler}));
      EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue"}));
      EXPECT_TRUE(FServeur->EstVerrouille());
    }
    {
      SCOPED_TRACE("the administrator's password");
      EXPECT_TRUE(Authentifier({kAdmin}));
      EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue", "login", "verrou 0"}));
      EXPECT_FALSE(FServeur->EstVerrouille());
      EXPECT_EQ(AppelSousSession(), "") << "the session's call on the keyed channel";
      EXPECT_EQ(FServeur->GetLoginMemorise().GetLoginEnClair(), u"admin");
      EXPECT_TRUE(Authentifier({})) << "unlocked: nothing asked";
    }
    {
      SCOPED_TRACE("locked while connected");
      FTemoin = FJournal.size();
      FVerrouillage->VerrouillerServeur(IPtr<IInterface>(FServeur->CommeInterface()), true);
      EXPECT_EQ(Chronologie(), (std::vector<std::string>{"délogin", "verrou 1"}));
      // Both ends of the channel without the secret: a call without session still passes.
      EXPECT_EQ(AppelSansSession(), "");
      EXPECT_NE(AppelSousSession(), "");
      EXPECT_NE(FServeur->GetInterlocuteurServeur(), nullptr) << "the link stays";
    }
    {
      SCOPED_TRACE("three wrong passwords");
      EXPECT_FALSE(Authentifier({kMauvais, kMauvais, kMauvais}));
      EXPECT_EQ(Chronologie(),
                (std::vector<std::string>{"dialogue", kMessageIncorrect, "dialogue",
                                          kMessageIncorrect, "dialogue", kMessageIncorrect}));
      EXPECT_TRUE(FServeur->EstVerrouille());
    }
    {
      SCOPED_TRACE("blacklisted by three failures: the refusals use no attempt");
      EXPECT_FALSE(Authentifier({kAdmin, kAdmin, kAdmin, kAnnuler}));
      EXPECT_EQ(Chronologie(),
                (std::vector<std::string>{"dialogue", kMessageBloque, "dialogue", kMessageBloque,
                                          "dialogue", kMessageBloque, "dialogue"}));
      EXPECT_TRUE(FServeur->EstVerrouille());
    }
    Liberer();
  }
}

TEST_F(LoginServeurAdministreSignale, AnEmptyUserBaseUnlocksWithoutADialogOnTheLocalSocketOnly) {
  TRelaisAdministreEssai relais(ContexteRelais("login-base-vide"),
                                {.AdministrationTcp = true, .BaseVide = true});
  ASSERT_EQ(relais.Erreur(), "");
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "local socket");
    Connecter(tcp ? FabriqueTcp(relais.AdresseAdministration())
                  : FabriqueLocale(relais.SocketAdministration()));
    if (tcp) {
      EXPECT_FALSE(Authentifier({kAnnuler}));
      EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue"}));
    } else {
      EXPECT_TRUE(Authentifier({}));
      EXPECT_EQ(Chronologie(), (std::vector<std::string>{"login", "verrou 0"}));
      EXPECT_EQ(AppelSousSession(), "");
    }
    Liberer();
  }
}

TEST_F(LoginServeurAdministreSignale, AForgedAnswerIsNotTrustedAndUsesNoAttempt) {
  const String nom =
      u"\\\\.\\pipe\\Morvane\\Essais\\faussaire-" + DepuisUtf8(std::to_string(getpid()));
  const auto relais = CreerReference<TInterlocuteurServiceCommunication>(
      kRoleAdministrationRelais,
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
          FAttente, nom, nullptr, kOptionsConnecteurClient, 0x40080003, 0),
      nullptr, false, nullptr, nullptr);
  const IPtr<TServiceAuthentificationFaussaire> faussaire =
      CreerServiceInvocable<TServiceAuthentificationFaussaire>(relais->GetListeProxies());
  relais->ActiverConnecteur(true);
  Connecter(FabriqueLocale(EnUtf8(nom)));

  EXPECT_FALSE(Authentifier({kAdmin, kAdmin, kAdmin, kAnnuler}));
  EXPECT_EQ(Chronologie(),
            (std::vector<std::string>{"dialogue", kMessageFaussaire, "dialogue", kMessageFaussaire,
                                      "dialogue", kMessageFaussaire, "dialogue"}));
  EXPECT_EQ(faussaire->SeLoguerAppele, 0);
  EXPECT_TRUE(FServeur->EstVerrouille());

  Liberer();
  relais->GetListeProxies().Vider();
  relais->Fermer();
}

namespace {

std::string HexaSecret(std::span<const uint8_t> AOctets, bool AMajuscules) {
  static constexpr char kMajuscules[] = "0123456789ABCDEF";
  static constexpr char kMinuscules[] = "0123456789abcdef";
  const char* chiffres = AMajuscules ? kMajuscules : kMinuscules;
  std::string hexa;
  for (const uint8_t octet : AOctets) {
    hexa += chiffres[octet >> 4];
    hexa += chiffres[octet & 15];
  }
  return hexa;
}

// The forms a secret may take in a file: its bytes, its UTF-16 text when it is text, and its
// hexadecimal digits in either case.
std::vector<std::string> FormesSecret(const std::string& ANom, std::span<const uint8_t> AOctets,
                                      bool ATexte) {
  std::vector<std::string> formes{std::string(AOctets.begin(), AOctets.end()),
                                  HexaSecret(AOctets, true), HexaSecret(AOctets, false)};
  if (ATexte) {
    const std::u16string texte = DepuisUtf8(std::string(AOctets.begin(), AOctets.end()));
    formes.emplace_back(reinterpret_cast<const char*>(texte.data()), 2 * texte.size());
  }
  for (std::string& forme : formes) forme.insert(0, ANom + "\n");
  return formes;
}

}  // namespace

// A login with a wrong password then the right one, a lock, then a login of the test's own on
// the entity's channel, whose secret it knows: nothing the two processes trace or write holds a
// password, a password's digest or the channel's secret.
TEST_F(LoginServeurAdministreSignale,
       NoTraceJournalOrFileHoldsThePasswordsTheirDigestsOrTheSecret) {
  std::vector<std::string> secrets;
  const auto ajouter = [&](const std::string& ANom, std::span<const uint8_t> AOctets, bool ATexte) {
    for (std::string& forme : FormesSecret(ANom, AOctets, ATexte)) secrets.push_back(forme);
  };
  const auto traces = CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
  testing::internal::CaptureStderr();
  {
    TRelaisAdministreEssai relais(ContexteRelais("login-secrets"));
    ASSERT_EQ(relais.Erreur(), "");
    Connecter(FabriqueLocale(relais.SocketAdministration()));
    FServeur->GetInterlocuteurConsole()->GetAbonnes()->Ajouter(
        IPtr<IInterface>(traces->CommeInterface()));

    EXPECT_TRUE(Authentifier({kMauvais, kAdmin}));
    EXPECT_EQ(AppelSousSession(), "");
    FVerrouillage->VerrouillerServeur(IPtr<IInterface>(FServeur->CommeInterface()), true);

    const IPtr<IServiceASAuthentification> service =
        FServeur->GetService<IServiceASAuthentification>();
    TBytes donnees = service->InitialiserLogin();
    const TypeReponseIdentificationASUtilisateur identification = service->IdentifierUtilisateur(
        donnees, HacherLoginOffusque(TypeLoginOffusque::Create(u"admin")));
    for (const char16_t* motDePasse : {u"Secret1", u"Faux1"}) {
      const std::string clair = EnUtf8(motDePasse);
      ajouter(clair, std::span(reinterpret_cast<const uint8_t*>(clair.data()), clair.size()), true);
      const std::string empreinte =
          EnUtf8(HacherMotDePasse(TypeMotDePasseOffusque::Create(motDePasse),
                                  identification.AleaPourEmpreinteMotDePasse,
                                  !identification.ModeComparaisonMotDePasse.EstVide())
                     .GetMotDePasseEnClair());
      ajouter("empreinte de " + clair,
              std::span(reinterpret_cast<const uint8_t*>(empreinte.data()), empreinte.size()),
              true);
    }
    const TypeResultatLoginConsole login =
        LoguerConsole(*service, FServeur->GetInterlocuteurServeur(), u"admin", u"Secret1");
    ASSERT_TRUE(login.Ok) << EnUtf8(login.Message);
    ASSERT_FALSE(login.SecretChiffrement.empty());
    ajouter("secret du canal", login.SecretChiffrement, false);
    EXPECT_EQ(AppelSansSession(), "") << "the channel keyed at both ends";

    FServeur->GetInterlocuteurConsole()->GetAbonnes()->Retirer(
        IPtr<IInterface>(traces->CommeInterface()));
    Liberer();
  }
  // The relay ended: its journals are whole.
  std::vector<std::pair<std::string, std::string>> textes{
      {"erreur standard de la console", testing::internal::GetCapturedStderr()}};
  for (const std::string& trace : traces->Evenements)
    textes.emplace_back("trace de la console", trace);
  for (const auto& entree : std::filesystem::recursive_directory_iterator(RacineTests()))
    if (entree.is_regular_file()) {
      std::ifstream fichier(entree.path(), std::ios::binary);
      textes.emplace_back(entree.path().string(),
                          std::string{std::istreambuf_iterator<char>(fichier), {}});
    }
  EXPECT_GT(textes.size(), 3u);
  for (const std::string& secret : secrets) {
    const size_t separation = secret.find('\n');
    const std::string forme = secret.substr(separation + 1);
    for (const auto& [nom, texte] : textes)
      EXPECT_EQ(texte.find(forme), std::string::npos)
          << secret.substr(0, separation) << " dans " << nom;
  }
}
