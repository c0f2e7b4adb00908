// The security control panel on a real relay: a machine suspended by the relay's blacklist shows
// with "S", and releasing the suspended addresses frees it on the relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "console/pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "console/pages/GestionASCacheParametresSecurite.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/pages/ModulesAppelsEssai.h"
#include "tests/relay/application/ConnexionsSourceEssai.h"
#include "tests/relay/authentification/LoginConsoleEssai.h"
#include "tests/relay/authentification/SessionConsoleEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace {

// Compared for equality with the roles of the relay's image in Connecter, but used as a bit in
// GetInterlocuteur, where a wider mask that contains it is accepted too.
constexpr int32_t kRolesRelaisAdministre = 256;
// Bounds each wait separately, not the whole test.
constexpr int kDelaiRelaisMs = 60000;

// The console's side of the relay's administration socket, logged in as its administrator; the
// relay's image is the interlocutor the security cache reaches the relay through.
class TConsoleRelaisEssai final : public TImplemente<TObjetInterfacable, IEntiteAvecInterlocuteur> {
 public:
  KZ_CLASSE(TConsoleRelaisEssai, TObjetInterfacable)
  explicit TConsoleRelaisEssai(const std::string& ASocket) : TImplemente(true) {
    FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
        Attente, DepuisUtf8(ASocket),
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, Attente, nullptr),
        17, 0xC0000000, 0);
    const auto info = CreerReference<IInformationApplication, TInformationApplication>(
        u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
        kSourceEnvironnementAucune);
    FClient = CreerReference<TInterlocuteurServiceCommunication>(
        0x400, FConnecteur, TUtilitaireInfoProtection::ConstruireInfoStd(*info), false, nullptr,
        nullptr);
  }
  // Undoes Connecter in reverse: the session ends while the link is still up, the proxies are
  // unloaded with the same parent that loaded them, and only then are the client closed and the
  // connector detached.
  ~TConsoleRelaisEssai() override {
    FSession.reset();
    if (FImage) FImage->DechargerProxies(&FParent);
    FImage = nullptr;
    FClient->Fermer();
    FConnecteur->Detacher();
  }

  // Connected, logged in and the security service's proxy loaded; the error otherwise.
  std::string Connecter() {
    // An empty text means success. Each failing step returns its own text, which the test's
    // ASSERT_EQ then prints, so the place where the connection stopped is known.
    FClient->ActiverConnecteur(true);
    // The image is not there at once after activation, so the accessible interlocutors are looked
    // through again until one is an image with exactly the relay's role.
    if (!AttendreQueEssai([this] {
          for (const IPtr<IInterlocuteur>& interlocuteur : FClient->GetInterlocuteursAccessibles())
            if (interlocuteur->EstImage() && interlocuteur->GetRoles() == kRolesRelaisAdministre)
              FImage = interlocuteur;
          return FImage != nullptr;
        }))
      return "aucune image du relais";
    // The proxies have to be loaded before a service can be looked up in the image's list.
    FImage->ChargerProxies(&FParent);
    const IPtr<IServiceASAuthentification> authentification =
        FImage->GetListeProxies().TryGetService<IServiceASAuthentification>();
    if (!authentification) return "pas de service d'authentification";
    const TypeResultatLoginConsole login =
        LoguerConsole(*authentification, FImage, TRelaisAdministreEssai::kLoginAdministrateur,
                      TRelaisAdministreEssai::kMotDePasseAdministrateur);
    if (!login.Ok) return "login refusé: " + EnUtf8(login.Message);
    FSession.emplace(login.Jeton);
    // The security service is waited for after the login instead of being expected at once like
    // the authentication one.
    if (!AttendreQueEssai([this] {
          return FImage->GetListeProxies().TryGetService<IServiceSecuriteServeurTCP>() != nullptr;
        }))
      return "pas de service de sécurité";
    return {};
  }

  // Before Connecter has found the image, or with a mask that lacks the relay's bit, the output is
  // null and the answer is false.
  bool GetInterlocuteur(int32_t AMasqueRoles, IPtr<IInterlocuteur>& AInterlocuteur) override {
    AInterlocuteur = (AMasqueRoles & kRolesRelaisAdministre) ? FImage : nullptr;
    return AInterlocuteur != nullptr;
  }

  // Whether ACondition comes to hold within the delay, the calls' events handled meanwhile.
  template <class TCondition>
  bool AttendreQueEssai(TCondition ACondition) {
    const int64_t limite = Horloge().Tick() + kDelaiRelaisMs;
    bool atteinte = false;
    // The wait ends on either the condition or the time limit, so atteinte is what tells them
    // apart. The condition is tried before the clock is read, so one that comes true on the last
    // pass still counts. It is evaluated many times and has to bear that.
    AttendreQue(
        Attente, [&] { return (atteinte = ACondition()) || Horloge().Tick() > limite; }, 100);
    return atteinte;
  }

  const IPtr<IAttente> Attente = CreerReference<IAttente, TAttenteApplicationConsole>();

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TInterlocuteurServiceCommunication> FClient;
  TGestionnaireInvocateursMultiplesCS FParent;
  IPtr<IInterlocuteur> FImage;
  std::optional<TSessionConsole> FSession;
};

// The owning page's two handlers: the release through the cache, the refresh from it.
struct TPageSecuriteEssai {
  TFrameCP_PanneauControleSecuriteClientServeur* Panneau = nullptr;
  TGestionCacheParametresSecurite* Cache = nullptr;

  // Changes the relay and the cache only; the panel's rows follow when Rafraichir fills them.
  void Vider(TObject*) { Cache->EffacerListeNoire(); }
  // The cache is read again first, since the panel is filled from the cache and not from the
  // relay.
  void Rafraichir(TObject*) {
    Cache->Actualiser();
    Panneau->RemplirDepuisCache(*Cache);
  }
};

bool Suspendue(const TArrayIPsPosteConnecte& APostes, const TBytes& AIp) {
  // Both the address and the flag have to match: a workstation that is listed but not suspended
  // does not count.
  for (const TypeIPPosteConnecte& poste : APostes)
    if (poste.IP == AIp && poste.EnBlackListe) return true;
  return false;
}

// The panel's rows as the address and state columns show them.
std::vector<std::string> Lignes(const TFrameCP_PanneauControleSecuriteClientServeur& APanneau) {
  std::vector<std::string> lignes;
  TypeIPPosteConnecte poste;
  for (int32_t rang = 1; APanneau.LirePoste(rang, poste); ++rang) {
    bool gras = false;
    bool italique = false;
    lignes.push_back(EnUtf8(APanneau.TexteCellule(1, poste, gras, italique)) + "|" +
                     EnUtf8(APanneau.TexteCellule(2, poste, gras, italique)));
  }
  return lignes;
}

class PanneauControleSecuriteRelais : public TFichesConsoleEssai {
 protected:
  // The login's exceptions, annex data and services, once for the process.
  static void SetUpTestSuite() {
    InitialiserModulesAppelsEssai();
    // The local static runs the registrations at its first initialisation only, however often the
    // suite is set up.
    static const bool enregistres = [] {
      EnregistrerExceptionsAuthentification();
      DeclarerClassesSerialisablesBase();
      TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
      TRegistreServicesInvocables::Enregistrer<IServiceSecuriteServeurTCP>();
      return true;
    }();
    (void)enregistres;
  }

  void Capturer(TForm& AFiche, const std::string& ANom) {
    // Several passes, because handling one message can post others that also have to be done
    // before the capture.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(AFiche, String((DossierCaptures() / ANom).u16string())));
  }
};

TEST_F(PanneauControleSecuriteRelais, ASuspendedAddressShowsWithSAndTheReleaseFreesItOnTheRelay) {
  TRelaisAdministreEssai relais("panneau-securite");
  ASSERT_EQ(relais.Erreur(), "");
  const IPtr<TConsoleRelaisEssai> console =
      CreerReference<TConsoleRelaisEssai>(relais.SocketAdministration());
  ASSERT_EQ(console->Connecter(), "");
  const auto cache =
      CreerReference<TGestionASCacheParametresSecurite>(*console, kRolesRelaisAdministre);
  // A direct way to the relay beside the panel: it sets the level here and later tells whether the
  // address was really freed.
  IPtr<IServiceSecuriteServeurTCP> service;
  ASSERT_TRUE(cache->GetServiceSecurite(service));
  // Level 4 without machine entries: 5 points a connection, suspended at 300.
  service->SetNiveauSecurite(4);
  service->SetModeBlackListageMachine(false);

  const TBytes suspendue{127, 0, 0, 9};
  const uint16_t port = relais.Processus().PortRelais;
  // 60 connections at 5 points make 300, exactly the threshold. Each is closed at once and sends
  // nothing, since connecting alone is what counts.
  for (int i = 0; i < 60; ++i) {
    const int s = Connecter("127.0.0.9", port);
    ASSERT_GE(s, 0);
    close(s);
  }
  // The cache changes only when refreshed, so the condition refreshes it at each pass before
  // looking for the address.
  ASSERT_TRUE(console->AttendreQueEssai([&] {
    cache->Actualiser();
    return Suspendue(cache->GetPostesConnectes(), suspendue);
  })) << "the relay never suspended 127.0.0.9";

  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 100, 808, 416);
  auto* panneau = CreerComposant<TFrameCP_PanneauControleSecuriteClientServeur>(fiche);
  panneau->SetParent(fiche);
  panneau->SetAlign(alClient);
  fiche->Show();
  // The handlers are bound to this local object before the button's handler is called; the first
  // filling is made directly from the cache.
  TPageSecuriteEssai page{panneau, cache.get()};
  panneau->SurViderListeIPSuspendues = TNotifyEvent(&page, &TPageSecuriteEssai::Vider);
  panneau->SurRafraichir = TNotifyEvent(&page, &TPageSecuriteEssai::Rafraichir);
  panneau->RemplirDepuisCache(*cache);
  EXPECT_EQ(EnUtf8(panneau->LabelDerniereConnexion->GetCaption()),
            "Dernières connexions TCP (10 dernières minutes)");
  const std::vector<std::string> avant = Lignes(*panneau);
  // The first part comes from the address column and the second from the state column. The other
  // rows are printed on failure.
  EXPECT_NE(std::find(avant.begin(), avant.end(), "127.0.0.9|S"), avant.end())
      << ::testing::PrintToString(avant);
  Capturer(*fiche, "panneau-securite-relais-suspendue.png");

  panneau->KzbsSkinButtonViderListeIPSuspendues1Click(
      panneau->KzbsSkinButtonViderListeIPSuspendues1);
  // Asks the relay itself rather than the cache, so a panel that only emptied its own rows would
  // fail here.
  EXPECT_FALSE(Suspendue(service->GetListePostesConnectes(), suspendue)) << "freed on the relay";
  // A row that ends with the bar has an empty state column. The bar is part of every row text, so
  // back() has a character to read.
  for (const std::string& ligne : Lignes(*panneau)) EXPECT_EQ(ligne.back(), '|') << ligne;
  // The journal belongs to the relay, and its entry may come later than the answer to the call, so
  // it is polled.
  EXPECT_TRUE(TTroisProcessusEssai::Attendre([&] {
    return relais.Processus().JournalOperations().find("Déblocage des IP suspendues") !=
           std::string::npos;
  })) << relais.Processus().JournalOperations();
  Capturer(*fiche, "panneau-securite-relais-debloquee.png");

  // Connecting is not proof enough, since the relay can accept a connection and then close it; the
  // connection also has to stay open for the delay given.
  const int admise = Connecter("127.0.0.9", port);
  ASSERT_GE(admise, 0);
  EXPECT_FALSE(FermeeParLePair(admise, 300)) << "served again";
  close(admise);
}

}  // namespace
