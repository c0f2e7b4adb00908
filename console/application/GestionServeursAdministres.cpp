/*
 * Keeps the registry of administered servers, entities held under unique keys, in one of three
 * modes fixed at construction: a single remote server, a list of remote servers, or the relays of
 * this machine. Initialiser fills the registry. After that the remote list's notices come in
 * through TAbonneListe, and ChargerServeursLocaux merges the persisted local infos into what is
 * already there. A new entity is in FServeurs with its labels set before subscribers hear of it,
 * and a removed one leaves only after they heard. Vider ends the registry's life: the FVide flag
 * it sets stops later reloads and deferred additions.
 */
#include "console/application/GestionServeursAdministres.h"

#include <algorithm>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Execution/ConditionAttenteDelai.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "console/application/GestionSignalementServeursAdministrables.h"
#include "console/coquille/ConfigAdminWindows.h"

KZ_CHAINE_RESSOURCE(GestionServeursAdministres, ConfirmationSuppressionADistance,
                    u"Confirmez-vous la suppression de l'administration à distance de ce "
                    u"serveur ?");
KZ_CHAINE_RESSOURCE(GestionServeursAdministres, AucunExecutableCompatible,
                    u"Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller "
                    u"l'applicatif");
KZ_CHAINE_RESSOURCE(GestionServeursAdministres, DemarrageApplication,
                    u"Veuillez patienter pendant le démarrage de l'application");

namespace {

constexpr int32_t kTypeSocketFlux = 1;  // SOCK_STREAM
constexpr int32_t kProtocoleTcp = 6;

// The folder of a path, up to and including its last "/".
String Dossier(StringView AChemin) {
  // A bare file name has no folder: "C:/Apps/r.exe" gives "C:/Apps/", "r.exe" gives an empty
  // string.
  const size_t separateur = AChemin.rfind(u'/');
  return String(separateur == StringView::npos ? StringView() : AChemin.substr(0, separateur + 1));
}

// DossierCommun cuts at the last "/" both paths share, so the final separator is what makes the
// last folder count: "C:/Apps" against "C:/Apps/Relais/" would share only "C:/", whereas
// "C:/Apps/" shares "C:/Apps/". An empty path becomes "/".
String AvecSeparateurFinal(StringView AChemin) {
  String chemin(AChemin);
  if (chemin.empty() || chemin.back() != u'/') chemin += u'/';
  return chemin;
}

// The leading folders both paths share, case ignored, ending with "/"; empty when none.
String DossierCommun(StringView A, StringView B) {
  const String a = MinusculesInvariantes(A);
  const String b = MinusculesInvariantes(B);
  size_t longueur = 0;
  while (longueur < a.size() && longueur < b.size() && a[longueur] == b[longueur]) ++longueur;
  // The shared characters may stop in the middle of a folder name, so the result goes back to the
  // last "/". "C:/Apps/Relais/" and "c:/apps/Rel2/" agree on 11 characters, up to "rel", and give
  // "C:/Apps/", in the letter case of the first path.
  const size_t separateur = StringView(A).substr(0, longueur).rfind(u'/');
  return separateur == StringView::npos ? String() : String(A.substr(0, separateur + 1));
}

}  // namespace

// Passes the remote list's notices on to the registry. It holds the registry by plain reference: a
// counted pointer would form a cycle with FAbonneListe, and the destructor that calls Vider would
// then not be reached by releasing the registry.
class TGestionServeursAdministres::TAbonneListe final
    : public TImplemente<TObjetInterfacable, IAbonneListeServeursAdministresADistance> {
 public:
  KZ_CLASSE(TAbonneListe, TObjetInterfacable)
  // AGestion outlives the subscription: it leaves the list's subscribers in Vider.
  explicit TAbonneListe(TGestionServeursAdministres& AGestion)
      : TImplemente(true), FGestion(AGestion) {}

  void SurAjoutServeurAdministreADistance(const String& AIdentifiant) override {
    FGestion.SurAjoutServeurADistance(AIdentifiant);
  }
  void SurModificationServeurAdministreADistance(const String& AIdentifiant) override {
    FGestion.SurModificationServeurADistance(AIdentifiant);
  }
  void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) override {
    FGestion.SurSuppressionServeurADistance(AIdentifiant);
  }

 private:
  TGestionServeursAdministres& FGestion;
};

namespace {

// The list's new entry, added from the main loop rather than inside the list's notice.
class TTraitementDiffereAjoutServeurADistance final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereAjoutServeurADistance, TTraitementDiffere)
  TTraitementDiffereAjoutServeurADistance(IPtr<TGestionServeursAdministres> AGestion,
                                          StringView AIdentifiant)
      : FGestion(std::move(AGestion)), FIdentifiant(AIdentifiant) {
    FNom = u"TTraitementDiffereAjoutServeurADistance";
  }

  void Executer() override { FGestion->AjouterServeurDeLaListe(FIdentifiant); }

 private:
  // Counted, so the registry still exists when the treatment's turn comes, even if it was released
  // elsewhere meanwhile.
  IPtr<TGestionServeursAdministres> FGestion;
  // A copy, because the view received in the list's notice need not outlive that notice.
  String FIdentifiant;
};

// The single server wins over the list, and an active list wins over the local mode. A list that
// is present but inactive therefore gives Local.
TypeModeGestionServeurs ModeGestion(const TypeCreationGestionServeursAdministres& ACreation) {
  if (ACreation.InfosADistance.Active_MonoServeur) return TypeModeGestionServeurs::MonoServeur;
  if (ACreation.ListeServeursADistance && ACreation.ListeServeursADistance->GetActive())
    return TypeModeGestionServeurs::ListeADistance;
  return TypeModeGestionServeurs::Local;
}

}  // namespace

// ACreation has been moved from once FCreation is built, so the mode and everything below read
// FCreation. The mode is computed only here; a list that becomes active later does not change it.
TGestionServeursAdministres::TGestionServeursAdministres(
    TypeCreationGestionServeursAdministres ACreation)
    : TImplemente(true),
      FCreation(std::move(ACreation)),
      FMode(ModeGestion(FCreation)),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)) {
  // FPersistanceInfos stays null in the two remote modes, which is why ChargerServeursLocaux and
  // ExecutableCompatible test it. SupprimerServeur uses it without a test because only the local
  // mode gets that far.
  if (FMode == TypeModeGestionServeurs::Local)
    FPersistanceInfos = std::make_unique<TPersistanceInfosServeursAdministres>(
        FCreation.Information, *FCreation.DossierSpecial,
        CodeGenreApplication(FCreation.Information->GetGenreApplication()));
  // Local mode: the relays of this machine signal their start on the console's sockets.
  if (FMode == TypeModeGestionServeurs::Local)
    AjouterGestionSignalement(
        IPtr<IInterface>(CreerReference<TGestionSignalementServeursAdministrables>(
                             this, FCreation.TraitementDiffere, FCreation.NomTube,
                             FCreation.Attente, FCreation.InfoProtection)
                             ->CommeInterface()));
  // This depends on the list being present, not on the mode, so an inactive list is subscribed to
  // as well. The reference kept in FAbonneListe is what lets Vider withdraw the same subscriber.
  if (FCreation.ListeServeursADistance) {
    FAbonneListe = CreerReference<IAbonneListeServeursAdministresADistance, TAbonneListe>(*this);
    FCreation.ListeServeursADistance->GetAbonnes()->Ajouter(FAbonneListe);
  }
}

// Vider may already have been called by then; a second pass finds the members empty and does
// nothing more.
TGestionServeursAdministres::~TGestionServeursAdministres() { Vider(); }

std::vector<IPtr<IInterface>> TGestionServeursAdministres::GetServeurs() {
  std::vector<IPtr<IInterface>> serveurs;
  for (const TEntree& entree : FServeurs) serveurs.emplace_back(entree.second->CommeInterface());
  return serveurs;
}

IPtr<IInterface> TGestionServeursAdministres::GetServeurADistanceLigneDeCommande() {
  if (FMode != TypeModeGestionServeurs::MonoServeur) return nullptr;
  // Null before Initialiser, after Vider, or when the address given on the command line could not
  // be resolved.
  const IPtr<TGestionServeurAdministreSignale> serveur = TrouverServeur(kCleServeurLigneDeCommande);
  return serveur ? IPtr<IInterface>(serveur->CommeInterface()) : nullptr;
}

// A copy of counted pointers: the caller can loop over it, and its entities stay alive, while
// calls made in the loop add to or remove from FServeurs.
std::vector<IPtr<TGestionServeurAdministreSignale>> TGestionServeursAdministres::Serveurs() const {
  std::vector<IPtr<TGestionServeurAdministreSignale>> serveurs;
  for (const TEntree& entree : FServeurs) serveurs.push_back(entree.second);
  return serveurs;
}

bool TGestionServeursAdministres::ServeurExiste(StringView AIdentifiant) const {
  return TrouverServeur(AIdentifiant) != nullptr;
}

IPtr<TGestionServeurAdministreSignale> TGestionServeursAdministres::TrouverServeur(
    StringView AIdentifiant) const {
  for (const TEntree& entree : FServeurs)
    if (entree.first == AIdentifiant) return entree.second;
  return nullptr;
}

// Keys are unique and the order of addition is kept. A key already present throws EListError and
// leaves the registry unchanged.
void TGestionServeursAdministres::Ajouter(StringView ACle,
                                          IPtr<TGestionServeurAdministreSignale> AGestion) {
  if (ServeurExiste(ACle)) throw EListError(u"Doublons non autorisés");
  FServeurs.emplace_back(String(ACle), std::move(AGestion));
}

// An unknown key is ignored, so a removal notice for a server that was never added does no harm.
void TGestionServeursAdministres::Retirer(StringView ACle, bool ANotifier) {
  const auto it = std::find_if(FServeurs.begin(), FServeurs.end(),
                               [&](const TEntree& AEntree) { return AEntree.first == ACle; });
  if (it == FServeurs.end()) return;
  // Held until the subscribers heard of it and it left the list.
  const IPtr<TGestionServeurAdministreSignale> gestion = it->second;
  if (ANotifier) Notifier(false, *gestion);
  // Searched a second time, by entity, since a subscriber that adds or removes a server during the
  // notice would have invalidated the first iterator.
  FServeurs.erase(std::find_if(FServeurs.begin(), FServeurs.end(),
                               [&](const TEntree& AEntree) { return AEntree.second == gestion; }));
}

void TGestionServeursAdministres::Notifier(bool AAjout,
                                           TGestionServeurAdministreSignale& AGestion) {
  IAbonneGestionServeursAdministres& abonnes =
      *FAbonnes->GetInvocateurDe<IAbonneGestionServeursAdministres>();
  const IPtr<IInterface> entite(AGestion.CommeInterface());
  if (AAjout)
    abonnes.SurAjoutServeur(entite);
  else
    abonnes.SurSuppressionServeur(entite);
}

bool TGestionServeursAdministres::MemeVersionQueConsole(const TypeVersion& AVersion) const {
  return AVersion == FCreation.Information->GetVersionApplication();
}

void TGestionServeursAdministres::Initialiser(
    const IPtr<IInterface>& AEntiteInstanciateurServeurs) {
  // Held until Vider releases it.
  FEntiteInstanciateurServeurs = AEntiteInstanciateurServeurs;
  switch (FMode) {
    case TypeModeGestionServeurs::MonoServeur: {
      const TypeInfosAdministrationADistance& infos = FCreation.InfosADistance;
      // False comes back only when the name cannot be resolved, after the error was shown. The
      // console then has no server to administer, so the application ends.
      if (!AjouterServeurADistance(infos.AdresseServeur, infos.PortServeur,
                                   kCleServeurLigneDeCommande, u"", u"", true))
        if (TApplication* application = Application()) application->Terminate();
      break;
    }
    case TypeModeGestionServeurs::ListeADistance:
      // Errors are not shown here: a server whose name does not resolve is still added, with its
      // error text, and the loop goes on to the next one.
      for (const TypeServeurAdministreADistance& serveur :
           FCreation.ListeServeursADistance->GetServeurs())
        AjouterServeurADistance(serveur.AdresseServeur, serveur.PortServeur, serveur.Identifiant,
                                serveur.Nom, serveur.Description, false);
      break;
    case TypeModeGestionServeurs::Local:
      // The first local load is silent, unlike the remote modes, where AjouterServeurADistance
      // notifies for the entity it makes.
      ChargerServeursLocaux(false);
      break;
  }
}

// Adds a remote server under ACle. AAvecErreur decides what a failed name resolution does: when
// true, the error is shown and nothing is added; when false, the entity is made with an empty
// address and keeps the error text.
bool TGestionServeursAdministres::AjouterServeurADistance(StringView AAdresse, uint16_t APort,
                                                          StringView ACle, StringView ANom,
                                                          StringView ADescription,
                                                          bool AAvecErreur) {
  TAdresseSocket adresse;
  String erreur;
  try {
    adresse = PremiereAdresseIPv4(ResoudreNom(AAdresse, DepuisUtf8(std::to_string(APort)), 0, 0,
                                              kTypeSocketFlux, kProtocoleTcp));
  } catch (const std::exception& e) {
    erreur = MessageException(e);
    adresse = {};
  }
  if (AAvecErreur && !erreur.empty()) {
    InformationSimple(erreur, u"");
    return false;
  }
  // A console without a product's factory makes no entity.
  if (!FCreation.Instanciateur) return true;
  const IPtr<TGestionServeurAdministreSignale> gestion = FCreation.Instanciateur->Instancier(
      CreerReference<IFabriqueConnecteursServicesCommunication, TFabriqueConnecteursClientsSockets>(
          adresse),
      u"");
  // A duplicate key throws here, before the subscribers are told. The notice comes last so that
  // they find the entity registered, with its address, identifier and labels set.
  Ajouter(ACle, gestion);
  gestion->SetAdresseServeur(AAdresse);
  gestion->SetIdentifiant(ACle);
  // An unresolved name keeps its text where the entity keeps its connection's errors.
  if (!erreur.empty()) gestion->SetDerniereErreur(erreur);
  gestion->AffecterLibelles(ANom, ADescription);
  Notifier(true, *gestion);
  return true;
}

// Merges the persisted infos into the registry, keyed by Windows service identifier. With a
// console at 5.2, a known server at 5.2 is refreshed, a known one now at 5.1 is removed, and an
// unknown one at 5.1 is skipped. A server that is registered but absent from the infos is left
// alone. Nothing happens in the remote modes, without an entity factory, or after Vider.
void TGestionServeursAdministres::ChargerServeursLocaux(bool AAvecNotification) {
  if (!FPersistanceInfos || !FCreation.Instanciateur || FVide) return;
  // A local copy, so the loop and the references it takes, such as cle, stay valid whatever the
  // notices and removals below lead to.
  const TypeInfosServeurs infos = FPersistanceInfos->GetInfosServeursAdministres();
  for (const TypeInfosServeurAdministre& info : infos.InfosServeursSignales) {
    const String& cle = info.IdentifiantServiceWindows;
    const bool memeVersion = MemeVersionQueConsole(info.Version);
    if (const IPtr<TGestionServeurAdministreSignale> gestion = TrouverServeur(cle)) {
      if (!memeVersion) {
        Retirer(cle, AAvecNotification);
        continue;
      }
      gestion->DefinirLibelles(info.Nom, info.Descriptif);
      gestion->SetCheminExe(info.CheminCompletExe);
      gestion->AffecterVersion(info.Version, info.Plateforme, info.PaysDistribution);
      if (AAvecNotification)
        gestion->GetInvocateurAbonnes()
            ->GetInvocateurDe<IAbonneGestionServeurAdministre>()
            ->SurSignalement(IPtr<IInterface>(gestion->CommeInterface()));
      // The relay that has just signalled is reached now rather than at the next 4 s turn.
      if (const IPtr<IConnecteurServiceCommunication>& connecteur = gestion->GetConnecteur())
        connecteur->Demarrer();
      continue;
    }
    if (!memeVersion) continue;
    // The context name is the info's GUID while the registry key is the service identifier.
    // AjouterServeur relies on this: it recognises the relay it started by its context name, not
    // by its key.
    const IPtr<TGestionServeurAdministreSignale> gestion = FCreation.Instanciateur->Instancier(
        CreerReference<IFabriqueConnecteursServicesCommunication,
                       TFabriqueConnecteursClientsTubesNommes>(info.NomTubeNomme),
        info.GUID);
    gestion->SetIdentifiant(cle);
    gestion->SetIdentifiantServiceWindows(cle);
    gestion->DefinirLibelles(info.Nom, info.Descriptif);
    gestion->SetCheminExe(info.CheminCompletExe);
    gestion->AffecterVersion(info.Version, info.Plateforme, info.PaysDistribution);
    Ajouter(cle, gestion);
    if (AAvecNotification) Notifier(true, *gestion);
  }
}

// The entry is read again when the treatment runs, so only its identifier travels with it.
void TGestionServeursAdministres::SurAjoutServeurADistance(StringView AIdentifiant) {
  FCreation.TraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereAjoutServeurADistance>(
          IPtr<TGestionServeursAdministres>(this), AIdentifiant),
      true);
}

void TGestionServeursAdministres::AjouterServeurDeLaListe(StringView AIdentifiant) {
  // The treatment may still be queued when Vider empties the registry; adding a server then would
  // fill it again.
  if (FVide) return;
  TypeServeurAdministreADistance serveur;
  try {
    serveur = FCreation.ListeServeursADistance->GetServeur(String(AIdentifiant));
  } catch (const Exception&) {
    // Removed again before its turn came.
    return;
  }
  AjouterServeurADistance(serveur.AdresseServeur, serveur.PortServeur, serveur.Identifiant,
                          serveur.Nom, serveur.Description, false);
}

void TGestionServeursAdministres::SurModificationServeurADistance(StringView AIdentifiant) {
  const IPtr<TGestionServeurAdministreSignale> gestion = TrouverServeur(AIdentifiant);
  // A server whose deferred addition has not run yet is not found here. Nothing is lost: the
  // addition reads the list's entry at its own turn, with the new labels.
  if (!gestion) return;
  const TypeServeurAdministreADistance serveur =
      FCreation.ListeServeursADistance->GetServeur(String(AIdentifiant));
  gestion->AffecterLibelles(serveur.Nom, serveur.Description);
}

void TGestionServeursAdministres::SurSuppressionServeurADistance(StringView AIdentifiant) {
  Retirer(AIdentifiant, true);
}

// Removes a server in the way its mode requires, after a question if AConfirmer is true. Any
// answer other than yes leaves everything as it was.
void TGestionServeursAdministres::SupprimerServeur(TGestionServeurAdministreSignale& AGestion,
                                                   bool AConfirmer) {
  switch (FMode) {
    case TypeModeGestionServeurs::ListeADistance:
      if (AConfirmer &&
          ConfirmationSimple(
              ChargerChaine(GestionServeursAdministres_RS_ConfirmationSuppressionADistance), u"") !=
              mrYes)
        return;
      // FServeurs is not touched here: in this mode the entity leaves through the list's own
      // removal notice, handled by SurSuppressionServeurADistance.
      FCreation.ListeServeursADistance->SupprimerServeur(AGestion.GetIdentifiant());
      return;
    case TypeModeGestionServeurs::MonoServeur:
      // The command line's one server stays while the console runs.
      return;
    case TypeModeGestionServeurs::Local:
      break;
  }
  // Held while the question runs the loop: a signal may reload the list meanwhile.
  const IPtr<TGestionServeurAdministreSignale> gestion(&AGestion);
  const String service = gestion->GetIdentifiantServiceWindows();
  // The empty name is tested first, so the service manager is not asked about a server that has no
  // service.
  const bool installe = !service.empty() && TServiceControlManager::ServiceNTEstInstalle(service);
  if (AConfirmer &&
      ConfirmationSimple(installe ? FCreation.MessageConfirmationSuppressionServeurAvecSWin
                                  : FCreation.MessageConfirmationSuppressionServeurSansSWin,
                         u"") != mrYes)
    return;
  // The order matters. If removing the service throws, the persisted record and the entity both
  // remain and the removal can be tried again. The record goes before the entity so that a reload
  // during the subscribers' notice cannot create the server again from it.
  if (installe) SupprimerServiceWindows(service, true, true);
  FPersistanceInfos->SupprimerServeur(service);
  Retirer(gestion->GetIdentifiant(), true);
}

// Local mode only, and a maximum of 0 allows none. With a maximum of 3, a third server can be
// added while two are registered, but not a fourth.
bool TGestionServeursAdministres::PeutAjouterServeur() const {
  return FMode == TypeModeGestionServeurs::Local && FCreation.NombreMaximumServeurs != 0 &&
         static_cast<int64_t>(FServeurs.size()) < FCreation.NombreMaximumServeurs;
}

// Returns the path of an existing executable with the console's version and platform, or an empty
// string. Among several candidates it takes the one whose folder shares the longest leading path
// with the console's.
String TGestionServeursAdministres::ExecutableCompatible() {
  IInformationApplication& information = *FCreation.Information;
  const TypeVersion version = information.GetVersionApplication();
  const TypePlateforme plateforme = information.GetPlateforme();
  std::vector<String> candidats;
  const auto retenir = [&](const String& AChemin, const TypeVersion& AVersion,
                           TypePlateforme APlateforme) {
    if (AVersion == version && APlateforme == plateforme && FichierExiste(AChemin))
      candidats.push_back(AChemin);
  };
  // Registered servers come before the persisted executables, which matters because the first
  // candidate wins a tie.
  for (const TEntree& entree : FServeurs) {
    IInformationApplication& serveur = *entree.second->GetInformationApplication();
    retenir(entree.second->GetCheminExe(), serveur.GetVersionApplication(),
            serveur.GetPlateforme());
  }
  if (FPersistanceInfos && FichierExiste(FPersistanceInfos->GetNomFichier()))
    for (const TypeInfosExecutable& executable :
         FPersistanceInfos->GetInfosServeursAdministres().InfosExecutables)
      retenir(executable.CheminCompletExe, executable.Version, executable.Plateforme);

  const String console = AvecSeparateurFinal(CheminExecutable());
  String resultat;
  size_t meilleur = 0;
  for (const String& candidat : candidats) {
    const size_t longueur = DossierCommun(AvecSeparateurFinal(Dossier(candidat)), console).size();
    // The first candidate is taken even with nothing in common, so any compatible executable is
    // better than none. For a console in "C:/Apps/Console/", "D:/Old/r.exe" scores 0 and is taken
    // first, then "C:/Apps/Relais/r.exe" scores 8 for "C:/Apps/" and replaces it. An equal score
    // replaces nothing.
    if (resultat.empty() || longueur > meilleur) {
      resultat = candidat;
      meilleur = longueur;
    }
  }
  return resultat;
}

// Starts a new local relay and waits for it to appear. The method does not register anything
// itself: it runs the service action of a temporary entity, then looks through the registry for a
// connected server with the same context name, whose own entity is made by ChargerServeursLocaux.
void TGestionServeursAdministres::AjouterServeur(StringView AIdentifiant) {
  if (!FCreation.MessageConfirmationAjoutServeur.empty() &&
      ConfirmationSimple(FCreation.MessageConfirmationAjoutServeur, u"") != mrYes)
    return;
  const String executable = ExecutableCompatible();
  if (executable.empty()) {
    ErreurSimple(ChargerChaine(GestionServeursAdministres_RS_AucunExecutableCompatible));
    return;
  }
  IPtr<IProgression> patience = CreerProgressionPatience(
      {}, ChargerChaine(GestionServeursAdministres_RS_DemarrageApplication));
  patience->Afficher();
  // The identifier ties the two entities together: it is given to the temporary one here and
  // compared with GetNomContexte in the wait below. A given identifier is reused; otherwise a new
  // one is drawn.
  const String guid = AIdentifiant.empty() ? NouveauGuid().Texte() : String(AIdentifiant);
  {
    // This entity never enters FServeurs, so the search cannot mistake it for the real one. The
    // block releases it before the wait starts.
    const IPtr<TGestionServeurAdministreSignale> temporaire = FCreation.Instanciateur->Instancier(
        CreerReference<IFabriqueConnecteursServicesCommunication,
                       TFabriqueConnecteursClientsTubesNommes>(u""),
        guid);
    temporaire->SetCheminExe(executable);
    // As its service action installs a relay whose service is not installed yet.
    temporaire->GetActionService()->Execute();
  }
  // The deadline is tested at the end of each turn, so at least one wait and one search take
  // place.
  const int64_t echeance = TickDans(kDelaiDemarrageServeurMs);
  do {
    AttendreDelai(FCreation.Attente, kPeriodeRechercheServeurMs, kPeriodeRechercheServeurMs);
    IPtr<TGestionServeurAdministreSignale> trouve;
    // Serveurs() is called afresh each turn, so a relay registered during the wait is seen. It
    // must also be connected: a registered relay that is not reached yet is tried again next turn.
    for (const IPtr<TGestionServeurAdministreSignale>& gestion : Serveurs())
      if (gestion->GetNomContexte() == guid && gestion->GetEtat().Connecte) {
        trouve = gestion;
        break;
      }
    if (trouve) {
      patience->Masquer();
      // Hidden before the labels are asked for. The null pointer tells the last line that nothing
      // is left to hide.
      patience = nullptr;
      trouve->SaisirLibelles();
      break;
    }
  } while (MaintenantTick() <= echeance);
  // Reached with the pointer still set when the deadline passed without a match. The method then
  // ends without a message and without asking for labels.
  if (patience) patience->Masquer();
}

TypeEtatServeurAdministre TGestionServeursAdministres::EtatServeur(StringView AIdentifiant) const {
  const IPtr<TGestionServeurAdministreSignale> gestion = TrouverServeur(AIdentifiant);
  // An unknown identifier gives a default state rather than an error.
  return gestion ? gestion->GetEtat() : TypeEtatServeurAdministre{};
}

void TGestionServeursAdministres::Vider() {
  // Set before anything is released, so that a reload or a deferred addition triggered by an
  // entity's end does nothing.
  FVide = true;
  FEntiteInstanciateurServeurs = nullptr;
  // Released outside the list: an entity's end may look at the registry.
  std::vector<TEntree> serveurs = std::move(FServeurs);
  FServeurs.clear();
  // The entities end here, before the list subscription and the signalling objects are dropped.
  // Subscribers get no removal notice for them.
  serveurs.clear();
  if (FAbonneListe) {
    FCreation.ListeServeursADistance->GetAbonnes()->Retirer(FAbonneListe);
    FAbonneListe = nullptr;
  }
  // These objects were given the registry when they were made. Moving them to a local empties the
  // member first; they are released when the method returns.
  std::vector<IPtr<IInterface>> gestionsSignalement = std::move(FGestionsSignalement);
  FGestionsSignalement.clear();
}

TTraitementDiffereSupprimerServeur::TTraitementDiffereSupprimerServeur(
    IPtr<TGestionServeursAdministres> AGestionServeurs, TGestionServeurAdministreSignale* AGestion,
    bool AConfirmer)
    : TTraitementDiffereAbonneEntiteAdministrable(AGestion),
      FGestionServeurs(std::move(AGestionServeurs)),
      FGestion(AGestion),
      FConfirmer(AConfirmer) {
  FNom = u"TTraitementDiffereSupprimerServeur";
}

void TTraitementDiffereSupprimerServeur::Executer() {
  // FGestion is a plain pointer that does not keep the entity alive, so it is dereferenced only
  // while GetEntite still returns something. Otherwise the request is dropped.
  if (GetEntite()) FGestionServeurs->SupprimerServeur(*FGestion, FConfirmer);
}
