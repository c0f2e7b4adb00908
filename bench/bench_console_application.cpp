// The console's entities against the plain way to the same result, timed in the same run; counter
// x_objectif: the entity's time over the plain one's, over the aim. Pages read their per-server
// managers with GetObjet at every refresh and paint: an entity holding 12 attached classes, each
// asked in turn, against as many lookups in a std::unordered_map of 12 entries (aim: at most 2).
// A server's message queue purged of 1,000 messages aged past the limit, against the same walk and
// removal over a std::vector of as many records (aim: at most 2). The login to a live relay over
// its local socket (its four calls and two ciphers, without the dialog) against a call without
// argument on the same channel (aim: at most 10 calls). A structure menu of 1,000 actions in ten
// sectors brought up to date again, every item already shown, against one of 100 (aim: at most
// 15 times, so items are found in place rather than searched for). The server bar laid out with
// 500 server buttons against 50 (aim: at most 12 times: one sort, one pass). The main window
// switching its active server between two relays (banner, seven tabs, the current page built)
// against building the same banner and page frames directly (aim: at most 2); the main window
// painted at 1920 x 1080 against a bare form with the same controls (ratio recorded).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "bench/BancAffichage.h"
#include "console/application/ApplicationAdminServeur.h"
#include "console/application/BarreServeursAdministrables.h"
#include "console/application/EntiteAdministrable.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "console/application/FrameBandeauVevezo.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/GestionServeurAdministreSignale.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MessagesServeur.h"
#include "console/application/MoteurPagesAS.h"
#include "console/coquille/StructureMenu.h"
#include "tests/console/application/ServeurAdministreMuetEssai.h"
#include "tests/relay/application/TroisProcessusEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace {

// One reading of the clock covers 1,000 rounds of 12 lookups, so the cost of reading it is spread
// over 12,000 of them.
constexpr int32_t kToursBanc = 1000;
constexpr size_t kClassesBanc = 12;

// Each value of N is a class of its own with its own Classe(), which is what gives the entity and
// the map twelve distinct keys.
template <size_t N>
class TObjetAttacheBanc final : public TObject {
 public:
  KZ_CLASSE(TObjetAttacheBanc, TObject)
};

// The smallest concrete entity: built over null collaborators, it answers its virtual methods with
// constants, so that what the benchmarks time is the work of the base class.
class TEntiteBanc final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteBanc, TEntiteAdministrable)
  TEntiteBanc() : TEntiteAdministrable(nullptr, nullptr, u"", u"") {}

  uint8_t GetGenre() override { return 2; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  bool Authentifier() override { return true; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
};

// The fold expressions below write out the twelve typed calls one after the other. GetObjet takes
// its class as a template argument, so a run-time loop over the classes could not make these
// calls.
template <size_t... N>
void BancGetObjet(benchmark::State& AEtat, std::index_sequence<N...>) {
  const IPtr<TEntiteBanc> entite = CreerEntiteAdministrable<TEntiteBanc>();
  // Keyed by the address of the class descriptor and filled with the pointers that the entity
  // itself returns, so both ways end on the same objects. The map holds plain pointers and owns
  // nothing.
  std::unordered_map<const TClasse*, TObject*> table;
  (entite->EnregistrerObjet(new TObjetAttacheBanc<N>(), false, false, true), ...);
  (table.emplace(&TObjetAttacheBanc<N>::Classe(), entite->GetObjet<TObjetAttacheBanc<N>>()), ...);
  double objets = 0, tables = 0;
  for (auto _ : AEtat) {
    objets += Chronometrer([&] {
      for (int32_t i = 0; i < kToursBanc; ++i)
        (benchmark::DoNotOptimize(entite->GetObjet<TObjetAttacheBanc<N>>()), ...);
    });
    // The result of find is dereferenced without a test: every key asked here was inserted before
    // the loop, and the map does not change afterwards.
    tables += Chronometrer([&] {
      for (int32_t i = 0; i < kToursBanc; ++i)
        (benchmark::DoNotOptimize(table.find(&TObjetAttacheBanc<N>::Classe())->second), ...);
    });
  }
  AEtat.counters["x_objectif"] = objets / tables;
}

void BM_GetObjetEntite(benchmark::State& AEtat) {
  BancGetObjet(AEtat, std::make_index_sequence<kClassesBanc>());
}
BENCHMARK(BM_GetObjetEntite);

constexpr size_t kMessagesBanc = 1000;

void BM_PurgeMessagesServeur(benchmark::State& AEtat) {
  // A clock moved by hand ages the messages without waiting. It is declared before its
  // substitution, so it is still there when the substitution ends.
  THorlogeManuelle horloge{1000000, 0};
  const TSubstitutionHorloge substitution{horloge};
  const IPtr<TEntiteBanc> entite = CreerEntiteAdministrable<TEntiteBanc>();
  const IPtr<IInterlocuteur> console =
      CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  auto* serveur = Creer<TGestionASMessagesServeur>(*entite, console);
  // Registered under the class TGestionASMessages rather than under the concrete class of the
  // object, so it is found by whoever asks for the base class.
  entite->EnregistrerObjet(TGestionASMessages::Classe(), serveur, false, false, true);
  TGestionASMessages& messages = *serveur;
  // In milliseconds, the unit of the clock's ticks; the purge test below divides by 1,000 to come
  // back to seconds.
  const int64_t ageLimite = TGestionASMessages::kAgeMaximalSecondes * 1000;
  double purges = 0, vecteurs = 0;
  for (auto _ : AEtat) {
    // The same records either way, all past the limit when purged.
    for (size_t i = 0; i < kMessagesBanc; ++i)
      messages.SurAjoutMessage(u"Le serveur principal redémarre.", u"Vevezo QOV", false);
    // The copy is taken before the clock moves and outside the timing, so both ways start from
    // identical records with identical dates.
    std::vector<TypeMessagesServeur> vecteur = messages.GetMessages();
    // Advancing by exactly the limit is enough, because the test is strict. With a limit of 60 s,
    // for instance, the age would be 60,000 ms, 60,000 / 1,000 = 60 is not below 60, and the
    // message is out of date.
    horloge.Avancer(ageLimite);
    TypeMessagesServeur extrait;
    // The purge is timed through ExtraireMessage, the call that meets the aged messages. It has to
    // leave the queue empty, or the next iteration would time more than 1,000 messages against a
    // vector of another size.
    purges += Chronometrer([&] { benchmark::DoNotOptimize(messages.ExtraireMessage(extrait)); });
    vecteurs += Chronometrer([&] {
      const int64_t maintenant = horloge.Tick();
      // The records stand in order of arrival, so everything before the first recent one is out of
      // date. When none is recent, find_if returns end() and the erase below empties the vector.
      const auto recent =
          std::find_if(vecteur.begin(), vecteur.end(), [&](const TypeMessagesServeur& AMessage) {
            return (maintenant - AMessage.Date) / 1000 < TGestionASMessages::kAgeMaximalSecondes;
          });
      vecteur.erase(vecteur.begin(), recent);
      benchmark::DoNotOptimize(vecteur.empty());
    });
  }
  // Divided by the aim, so 1 is the limit: a purge of 3 ms against 2 ms for the vector gives 1.5 /
  // 2 = 0.75.
  AEtat.counters["x_objectif"] = purges / vecteurs / 2;
  console->SetActif(false);
}
BENCHMARK(BM_PurgeMessagesServeur);

// A structure of AActions actions over ten sectors, every position used, shown once.
class TStructureMenuBanc {
 public:
  // The whole menu is built and brought up to date once here, so a later MettreAJour measures only
  // a repeated update and no creation of items.
  explicit TStructureMenuBanc(int32_t AActions) {
    std::vector<String> secteurs;
    // The digit is made by adding i to the character '0', which holds for ten sectors at most,
    // from "Secteur 0" to "Secteur 9".
    for (int32_t i = 0; i < 10; ++i) secteurs.push_back(u"Secteur " + String(1, u'0' + i));
    FStructure.AjouterSecteurs(u"Menu", secteurs);
    for (int32_t i = 0; i < AActions; ++i) {
      // Owned by FProprietaire, as the menu is, so the destructor frees all the actions by
      // destroying that one component.
      auto* action = CreerComposant<TAction>(FProprietaire);
      action->SetCaption(u"Action");
      // Action 37 goes to "Secteur 7" at position 37 % 3 = 1. As 10 and 3 share no divisor, the
      // actions of one sector go through all three positions in turn.
      FStructure.AjouterActionMenu(secteurs[i % 10], action,
                                   static_cast<TypePositionDansSecteur>(i % 3));
    }
    MettreAJour();
  }
  ~TStructureMenuBanc() { Detruire(FProprietaire); }

  void MettreAJour() { FStructure.MettreAJourMenu(FMenu->GetItems(), u""); }

 private:
  // Must stay declared before FMenu: members are initialised in the order of their declaration,
  // and the menu takes this component as its owner.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TPopupMenu* FMenu = CreerComposant<TPopupMenu>(FProprietaire);
  TStructureMenu FStructure;
};

// Both structures live side by side and are timed in turn in each iteration, so a slow moment of
// the machine weighs on both sums.
void BM_MettreAJourMenuStructure(benchmark::State& AEtat) {
  TStructureMenuBanc grande(1000);
  TStructureMenuBanc petite(100);
  double grandes = 0, petites = 0;
  for (auto _ : AEtat) {
    grandes += Chronometrer([&] { grande.MettreAJour(); });
    petites += Chronometrer([&] { petite.MettreAJour(); });
  }
  // Ten times the actions at a constant cost each gives 10 / 15 = 0.67. A search through all the
  // items for each action would tend to 100 / 15 = 6.7 and show at once.
  AEtat.counters["x_objectif"] = grandes / petites / 15;
}
BENCHMARK(BM_MettreAJourMenuStructure);

// The machine and user folders of the relay and of the console under a root of the run's own.
const std::filesystem::path& RacineBanc() {
  // A static inside the function is built at its first use, so the initialiser of
  // kRacineBancDefinie below can already call it. The process number keeps two runs at the same
  // time in separate folders.
  static const std::filesystem::path racine = "/tmp/kz-banc-" + std::to_string(getpid());
  return racine;
}
// The variable is set by the initialiser of a global, before main begins, so code that reads it
// from main on already finds the folder of this run. The constant itself only gives the call a
// place to run.
const bool kRacineBancDefinie = setenv("VEVEZOQOV_RACINE", RacineBanc().c_str(), 1) == 0;

// The relay entity's own operations, answered minimally.
class TServeurAdministreBanc final
    : public TServeurAdministreMuetEssai<TGestionServeurAdministreSignale> {
 public:
  // The class system is given TGestionServeurAdministreSignale as the parent, although the C++
  // base is the test template wrapped around it. The constructor varies only the socket and the
  // wait; the first application description is that of the relay, the last one that of the
  // console.
  KZ_CLASSE(TServeurAdministreBanc, TGestionServeurAdministreSignale)
  TServeurAdministreBanc(const std::string& ASocket, IPtr<IAttente> AAttente)
      : TServeurAdministreMuetEssai(
            CreerReference<IFabriqueConnecteursServicesCommunication,
                           TFabriqueConnecteursClientsTubesNommes>(DepuisUtf8(ASocket)),
            u"Serveur", u"", nullptr, nullptr,
            CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
                TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
                TypePaysDistribution::FRANCE, kSourceEnvironnementVariable),
            nullptr, false, u"Relais", u"RelaisGrand", TypeGenreApplicationVesk::GAI_Vevezo,
            std::move(AAttente),
            TUtilitaireInfoProtection::ConstruireInfoStd(
                *CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
                    TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, true,
                    TypePaysDistribution::FRANCE, kSourceEnvironnementVariable))) {}

  String GetLibelleActionService(uint8_t) override { return {}; }
  TypeParamGestionServiceWindows GetParametresServiceWindows() override { return {}; }
};

// The registry's face that the server bar reads: its entities and its subscribers.
class TRegistreBanc final : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  TRegistreBanc() : TImplemente(true) {}
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  // The list is returned by value, so a caller may walk its copy while the fixture changes
  // Serveurs.
  std::vector<IPtr<IInterface>> GetServeurs() override { return Serveurs; }
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override { return nullptr; }

  // Filled and cleared directly by the fixtures. A change made this way tells no subscriber, so
  // the list must be complete before the bar or the window is initialised.
  std::vector<IPtr<IInterface>> Serveurs;

 private:
  // Made once with the registry, so that subscribers who register through separate calls of
  // GetInvocateurAbonnes all reach the same invoker.
  const IPtr<IInvocateurMultipleInterface> FAbonnes{InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)};
};

// A bar of AServeurs server buttons, 700 pixels high (so that it scrolls), their entities named
// in reverse order so that the sort has work to do.
class TBarreBanc {
 public:
  TBarreBanc(int32_t AServeurs, const IPtr<IAttente>& AAttente) {
    for (int32_t i = 0; i < AServeurs; ++i) {
      // Each entity has a socket path of its own, and nothing is started here to listen on it: the
      // bar needs the entities, not a relay behind them.
      auto serveur = CreerEntiteAdministrable<TServeurAdministreBanc>(
          "/tmp/kz-banc-barre-" + std::to_string(i), AAttente);
      // From the second entity on, the numbers all have five digits, 99999, 99998 and so on down
      // to 99501 for 500 servers, so among them the order as text and the order as numbers agree.
      const String nom = DepuisUtf8("Relais " + std::to_string(100000 - i));
      serveur->DefinirLibelles(nom, u"");
      serveur->SetIdentifiant(nom);
      FRegistre->Serveurs.push_back(IPtr<IInterface>(serveur->CommeInterface()));
      // The move comes last because it leaves serveur empty; the interface given to the registry
      // has to be taken from it before.
      FServeurs.push_back(std::move(serveur));
    }
    FFiche->SetBounds(0, 0, 150, 700);
    FBarre->SetParent(FFiche);
    FBarre->SetAlign(alClient);
    // The bar is initialised after the registry is filled and after it has its parent and its
    // size, so it meets its final list and its final height.
    FBarre->Initialiser(TJeuxCouleurs{0xF4E1CF, 0xC08A4F, 0x6B3F1E, 0x3A220F, u"banc"}, 0xF4E1CF,
                        FRegistre, nullptr, false, 0);
  }
  ~TBarreBanc() {
    // The form goes first and takes the bar it owns with it, while the registry and the entities
    // that the bar shows still exist. The registry then gives up its references, and FServeurs the
    // last ones held here.
    Detruire(FFiche);
    FRegistre->Serveurs.clear();
  }

  void Organiser() { FBarre->OrganiserControles(); }

 private:
  std::vector<IPtr<TServeurAdministreBanc>> FServeurs;
  const IPtr<TRegistreBanc> FRegistre = CreerReference<TRegistreBanc>();
  TForm* FFiche = CreerComposant<TForm>(Application(), CreateNew);
  TBarreServeursAdministrables* FBarre = CreerComposant<TBarreServeursAdministrables>(FFiche);
};

// The idle services at each idle turn of the loop: the channel's events reach the main thread.
class TInactiviteBanc final : public TObject {
 public:
  void SurInactivite(TObject*, bool& ADone) {
    // Invoquer stands on the left of the && so that the services run even when another handler has
    // already set ADone to false. The result can lower ADone but cannot raise it.
    ADone = TServicesApplication::Invoquer(dsiIdle) && ADone;
  }
};

void BM_OrganiserControlesBarre(benchmark::State& AEtat) {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  // Declared before the wait, which is built on a reference to this loop, so that it is destroyed
  // after it.
  const std::unique_ptr<TBouclePrincipaleQt> boucle =
      Application()->CreerBouclePrincipale(std::move(sources));
  // The entities' channels stop at their end through the idle services: without them that end
  // waits on the loop for ever.
  TInactiviteBanc inactivite;
  auto* evenements = CreerComposant<TApplicationEvents>(Application());
  // The handler keeps the address of inactivite, a local declared before; evenements is destroyed
  // explicitly below, while that object is still alive.
  evenements->OnIdle = TIdleEvent(&inactivite, &TInactiviteBanc::SurInactivite);
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationVcl>(*boucle);
  {
    // The two bars live in an inner block so that their entities end there, with the idle handler
    // still installed and the loop still present.
    TBarreBanc grande(500, attente);
    TBarreBanc petite(50, attente);
    double grandes = 0, petites = 0;
    for (auto _ : AEtat) {
      grandes += Chronometrer([&] { grande.Organiser(); });
      petites += Chronometrer([&] { petite.Organiser(); });
    }
    AEtat.counters["ratio"] = grandes / petites;
    // Ten times the buttons at a constant cost each gives 10 / 12 = 0.83; work that grew with the
    // square of their number would give 100 / 12 = 8.3.
    AEtat.counters["x_objectif"] = grandes / petites / 12;
  }
  // The handler can go only now that the bars have ended. The pending messages are then handled
  // while the loop still exists.
  Detruire(evenements);
  Application()->ProcessMessages();
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_OrganiserControlesBarre);

void BM_LoginRelaisSocketLocale(benchmark::State& AEtat) {
  // Static, so the modules are started at the first call only and stay up until the program ends,
  // whatever the number of times the function is entered.
  static const TModulesProgramme modules{ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
                                         ModuleOptions, ModuleSecurite,   ModuleCommunication};
  EnregistrerExceptionsAuthentification();
  EnregistrerErreursServeur();
  DeclarerClassesRecuesConsole();
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  const std::filesystem::path dossier = RacineBanc() / "login";
  // The administrator account given to the processes is the one that the timed login uses below;
  // changing one without the other makes the login fail.
  TTroisProcessusEssai processus({KZ_SERVEUR_PRINCIPAL, KZ_VEVEZOQOV, KZ_CLIENT_APPELS}, dossier,
                                 "banc-login", "", {"--administrateur", "admin:Secret1"});
  std::string socket;
  // When the processes did not start, the wait is skipped and socket stays empty. A wait that ends
  // without a socket leads to the same test below, so both cases are reported there.
  if (processus.Erreur().empty())
    TTroisProcessusEssai::Attendre([&] {
      socket = SocketAdministrationRelais(RacineBanc(), KZ_VEVEZOQOV);
      return !socket.empty();
    });
  if (socket.empty()) {
    // This early return comes before the loop and the idle handler are created, so there is
    // nothing of theirs to undo.
    AEtat.SkipWithError(("relais : " + processus.Erreur()).c_str());
    return;
  }
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  const std::unique_ptr<TBouclePrincipaleQt> boucle =
      Application()->CreerBouclePrincipale(std::move(sources));
  TInactiviteBanc inactivite;
  auto* evenements = CreerComposant<TApplicationEvents>(Application());
  evenements->OnIdle = TIdleEvent(&inactivite, &TInactiviteBanc::SurInactivite);
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationVcl>(*boucle);
  IPtr<TServeurAdministreBanc> serveur =
      CreerEntiteAdministrable<TServeurAdministreBanc>(socket, attente);
  // The deadline is part of the awaited condition: the wait also ends after one minute when the
  // relay does not answer, instead of blocking the run.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  AttendreQue(
      attente,
      [&] {
        return serveur->GetInterlocuteurServeur() != nullptr ||
               std::chrono::steady_clock::now() > limite;
      },
      100);
  IPtr<IServiceASAuthentification> service;
  // This decides whether the relay was reached, since the wait above may have ended on its
  // deadline. No login is timed against an entity without its service.
  if (!serveur->TryGetService(service)) {
    AEtat.SkipWithError("relais non joint");
  } else {
    double logins = 0, appels = 0;
    // The token and the identifier are outputs of the login, declared outside the loop so that
    // their construction is not timed.
    TypeJetonLogin jeton;
    uint32_t ident = 0;
    for (auto _ : AEtat) {
      logins +=
          Chronometrer([&] { serveur->SeLoguerSurServeur(u"admin", u"Secret1", jeton, ident); });
      // A call without argument on the same channel gives the price of one round trip, the unit in
      // which the login is counted.
      appels += Chronometrer([&] { benchmark::DoNotOptimize(service->BaseUtilisateursPrete()); });
    }
    AEtat.counters["ratio_appels"] = logins / appels;
    // A login of 3 ms against calls of 0.5 ms is worth 6 calls and gives 0.6.
    AEtat.counters["x_objectif"] = logins / appels / 10;
  }
  // The order matters: the service is released before its entity, and the entity before the idle
  // handler, because the channel needs the idle services to come to its end.
  service = nullptr;
  serveur = nullptr;
  Detruire(evenements);
  Application()->ProcessMessages();
  TServicesApplication::Reinitialiser();
}
// With a fixed count the library does not call the function again and again to find a number of
// iterations, which would start the three processes each time.
BENCHMARK(BM_LoginRelaisSocketLocale)->Iterations(100);

// The product's relay, connected to the console, its link service a stand-in that says it is
// connected to its main server; unlocked by its login.
class TLienBanc final : public TImplemente<TObjetInterfacable, IServiceASConnexionServeurSecondaire,
                                           IServiceASConnexionServeurSecondaireAsync> {
 public:
  TLienBanc() : TImplemente(true) {}
  TypeParametresConnexion GetParametresConnexion() override { return {u"serveur", 49300}; }
  // An active and connected link with an open base is reported at every call, so the pages have a
  // stable state to show; the methods that would change the link do nothing.
  TypeInfosEtatConnexionServeur GetInfosEtatConnexionServeur() override {
    TypeInfosEtatConnexionServeur etat;
    etat.Actif = true;
    etat.Connecte = true;
    etat.NomBaseOuverte = u"Base";
    return etat;
  }
  void InitialiserParametres() override {}
  void SetAdresseIpServeur(const String&) override {}
  void SetPortTcpServeur(uint16_t) override {}
  void SeConnecterAuServeur(const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {}
  void SeDeconnecterDuServeur() override {}
};

class TRelaisBanc final : public TGestionServeurAdministreVevezoQov {
 public:
  KZ_CLASSE(TRelaisBanc, TGestionServeurAdministreVevezoQov)
  TRelaisBanc(StringView ANom, IPtr<IAttente> AAttente, IPtr<IGestionTraitementDiffere> AGestion)
      : TGestionServeurAdministreVevezoQov(
            nullptr, u"", nullptr, std::move(AGestion),
            CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
                TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
                TypePaysDistribution::FRANCE, kSourceEnvironnementVariable),
            nullptr, nullptr, std::move(AAttente), nullptr) {
    // The name also serves as the identifier, so relays must be given different names to be told
    // apart.
    FEstLocal = true;
    FNom = String(ANom);
    FIdentifiant = String(ANom);
  }
  bool EstConnecte() override { return true; }
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    // Cleared first, so a request for another service leaves null in AService and the method
    // returns false.
    AService = nullptr;
    if (AGuid == IServiceASConnexionServeurSecondaire::IID ||
        AGuid == IServiceASConnexionServeurSecondaireAsync::IID)
      AService = IPtr<IInterface>(static_cast<IServiceASConnexionServeurSecondaire*>(FLien.get()));
    return AService != nullptr;
  }
  // Unlocks the relay directly, without a dialog or an exchange with a server.
  bool Authentifier() override {
    FVerrouille = false;
    return true;
  }

 private:
  IPtr<TLienBanc> FLien = CreerReference<TLienBanc>();
};

// The main window over two relays, 1920 x 1080, its page area built at once (no queue).
class TFenetreBanc {
 public:
  explicit TFenetreBanc(const IPtr<IAttente>& AAttente) {
    // The image cache is registered for the whole process before the window is created; the
    // destructor withdraws it, so the next fixture can register its own.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
    for (const char16_t* nom : {u"Alpha", u"Beta"}) {
      auto relais = CreerEntiteAdministrable<TRelaisBanc>(nom, AAttente, FGestion);
      relais->Authentifier();
      // The relay's manager reads the state of the link here, before the window is built, rather
      // than during the timed switches.
      relais->GetObjet<TGestionASConnexionServeurSecondaire>()->Actualiser();
      FRegistre->Serveurs.push_back(IPtr<IInterface>(relais->CommeInterface()));
      FRelais.push_back(std::move(relais));
    }
    Forme = CreerComposant<TFormePrincipaleAdminServeur>(Application());
    TypeServicesFormePrincipaleAdminServeur services;
    services.Attente = AAttente;
    services.GestionServeursAdministres = FRegistre;
    Forme->Initialiser(services);
    TypePersonnalisationAffichage affichage;
    affichage.Init();
    Forme->Personnaliser(false, affichage, Instanciateur, nullptr);
    Forme->SetBounds(0, 0, 1920, 1080);
    Forme->Show();
    // The messages caused by the first display are handled here, so they do not fall into the
    // first measurement.
    Application()->ProcessMessages();
  }
  ~TFenetreBanc() {
    // The window goes first because it uses the registry and the relays. Both lists then drop
    // their references to the relays, and the deferred processing they were given is stopped after
    // that.
    Detruire(Forme);
    FRegistre->Serveurs.clear();
    FRelais.clear();
    FGestion->Arreter();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }

  // The index is not checked: 0 is Alpha and 1 is Beta, in the order of their creation.
  TRelaisBanc& Relais(size_t AIndice) { return *FRelais[AIndice]; }

  // Public because the direct way must build its banner with the same factory as the window;
  // otherwise the two times would not compare the same frames.
  const IPtr<IInstanciateurFrameAdminServeur> Instanciateur =
      CreerReference<IInstanciateurFrameAdminServeur, TInstanciateurFrameBandeauVevezo>(uint8_t{2},
                                                                                        uint8_t{0});
  TFormePrincipaleAdminServeur* Forme = nullptr;

 private:
  const IPtr<TRegistreBanc> FRegistre = CreerReference<TRegistreBanc>();
  // The relays' forced refreshes wait there; the window builds its pages at once without one.
  const IPtr<IGestionTraitementDiffere> FGestion =
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>([] { return false; });
  std::vector<IPtr<TRelaisBanc>> FRelais;
};

void BM_ChangementServeurActifFenetre(benchmark::State& AEtat) {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  const std::unique_ptr<TBouclePrincipaleQt> boucle =
      Application()->CreerBouclePrincipale(std::move(sources));
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationVcl>(*boucle);
  {
    TFenetreBanc fenetre(attente);
    TFormePrincipaleAdminServeur& forme = *fenetre.Forme;
    TForm* fiche = CreerComposant<TForm>(Application(), CreateNew);
    fiche->SetBounds(0, 0, 1920, 1080);
    // The same two frames built and placed directly, for each relay.
    const auto directement = [&](TRelaisBanc& ARelais) {
      // The menus and the action provider are outputs of CreerFrameBandeau that the direct way has
      // no use for.
      std::vector<TypeInfosMenus> menus;
      IPtr<IFournisseurActionsAssistance> fournisseur;
      TControl* bandeau = fenetre.Instanciateur->CreerFrameBandeau(
          fiche, nullptr, ARelais, nullptr, clWhite, u"", nullptr, menus, fournisseur);
      bandeau->SetParent(fiche);
      bandeau->SetAlign(alTop);
      TCollectionAffichage* collection = ARelais.GetCollectionAffichage();
      // The page is that of the tab current in the relay's own collection, so the direct way
      // follows the window if the current tab changes. The cast gives null for an object that is
      // not a tab.
      auto* onglet = dynamic_cast<TOngletAS*>(collection->ObjetAffichageCourant());
      if (!onglet || !onglet->GetInstanciateur()) return;
      TControl* page = onglet->GetInstanciateur()->CreerFrame(fiche);
      page->SetParent(fiche);
      page->SetAlign(alClient);
      // The destruction is part of the timed work, so that each pass starts again from an empty
      // form.
      Detruire(page);
      Detruire(bandeau);
    };
    double fenetres = 0, directs = 0;
    for (auto _ : AEtat) {
      fenetres += Chronometrer([&] {
        // The switch goes to Beta, then back to Alpha. As an iteration ends on Alpha, the next one
        // starts with a real change. GetEntiteActive is asked again before each call, to pass the
        // entity that is being left.
        forme.SurChangementServeurActif(forme.GetEntiteActive(), &fenetre.Relais(1), false);
        forme.SurChangementServeurActif(forme.GetEntiteActive(), &fenetre.Relais(0), false);
      });
      directs += Chronometrer([&] {
        directement(fenetre.Relais(1));
        directement(fenetre.Relais(0));
      });
    }
    AEtat.counters["ratio"] = fenetres / directs;
    AEtat.counters["x_objectif"] = fenetres / directs / 2;
    // Destroyed inside the block, before fenetre, whose relays its frames were built on.
    Detruire(fiche);
  }
  Application()->ProcessMessages();
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_ChangementServeurActifFenetre)->Iterations(50);

// Every control of AForme copied, at its place, as a plain panel of the same class's size.
void CopierControles(TWinControl& ASource, TWinControl& ACible, TComponent* AProprietaire) {
  for (int32_t i = 0; i < ASource.GetControlCount(); ++i) {
    TControl* controle = ASource.GetControls(i);
    // A hidden control is left out with everything it contains, since it does not take part in the
    // painting.
    if (!controle->GetVisible()) continue;
    auto* panneau = CreerComposant<TPanel>(AProprietaire);
    panneau->SetParent(&ACible);
    panneau->SetBoundsRect(controle->GetBoundsRect());
    panneau->SetCaption(controle->GetName());
    // Only a windowed control can have children. Its panel becomes their parent, so their bounds
    // are copied unchanged: a child at (10, 5) in its container is at (10, 5) in the panel.
    if (auto* fenetre = dynamic_cast<TWinControl*>(controle))
      CopierControles(*fenetre, *panneau, AProprietaire);
  }
}

void BM_PeintureFenetrePrincipale(benchmark::State& AEtat) {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  const std::unique_ptr<TBouclePrincipaleQt> boucle =
      Application()->CreerBouclePrincipale(std::move(sources));
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationVcl>(*boucle);
  {
    TFenetreBanc fenetre(attente);
    TFormePrincipaleAdminServeur& forme = *fenetre.Forme;
    // A relay is made active before the copy, so that its banner and its page are among the
    // controls copied.
    forme.SurChangementServeurActif(nullptr, &fenetre.Relais(0), false);
    TForm* nue = CreerComposant<TForm>(Application(), CreateNew);
    nue->SetBounds(0, 0, 1920, 1080);
    // The panels are all owned by the bare form, whatever their depth, so destroying that form
    // frees them.
    CopierControles(forme, *nue, nue);
    nue->Show();
    // Both windows are shown and their pending messages handled before the loop, so the times hold
    // repaints and not the first display.
    Application()->ProcessMessages();
    double fenetres = 0, nues = 0;
    for (auto _ : AEtat) {
      fenetres += Chronometrer([&] { forme.Repaint(); });
      nues += Chronometrer([&] { nue->Repaint(); });
    }
    AEtat.counters["ratio"] = fenetres / nues;
    Detruire(nue);
  }
  Application()->ProcessMessages();
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_PeintureFenetrePrincipale)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  const int resultat = ExecuterBancsAffichage(argc, argv);
  // With an error code remove_all does not throw, so a folder that cannot be removed leaves the
  // exit code of the benchmarks as it is.
  std::error_code erreur;
  std::filesystem::remove_all(RacineBanc(), erreur);
  return resultat;
}
