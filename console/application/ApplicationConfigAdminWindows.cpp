/*
 * Runs a single configuration window as a complete application. Initialiser turns the serialised
 * parameters, or defaults, into settings and registers the window services; Demarrer creates the
 * window and shows it. Closing the window, or failing to initialise it, ends the main loop.
 * Arreter then destroys the window before Finaliser unregisters the services it relied on. An
 * update client is added only when the parameters ask for it, and FClientSvcMaj being set tells
 * the later steps whether it exists.
 */
#include "console/application/ApplicationConfigAdminWindows.h"

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "console/configuration/FicheConfigAdminWindows.h"
#include "console/configuration/SessionsClientsHttpAppGraphique.h"
#include "console/coquille/ClientBasNiveauSvcMajGraphique.h"
#include "console/coquille/ClientSvcMajGraphique.h"
#include "console/coquille/GestionMessageSimpleSkin.h"
#include "console/coquille/GestionSkin.h"

// The parameters are only stored here; they are parsed in Initialiser.
TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(
    const IPtr<IInformationApplication>& AInformation, StringView AParametresSerialises)
    : TApplicationVeskVcl(AInformation, {}, false), FParametresSerialises(AParametresSerialises) {}

TApplicationConfigAdminWindows::~TApplicationConfigAdminWindows() = default;

void TApplicationConfigAdminWindows::Initialiser() {
  TApplicationVeskVcl::Initialiser();
  // Read first: a malformed record ends the start before any window service exists.
  if (!FParametresSerialises.empty()) {
    FParametres = TexteEnParamConfigAdminWindows(FParametresSerialises);
  } else {
    // Affichages is a bit set indexed by the display constants. Without parameters, the HTTP
    // server and services displays are selected.
    FParametres.Affichages = (1 << cawServeurHttp) | (1 << cawServices);
    const String executable = CheminExecutable();
    // Keeps what follows the last slash: "/opt/outils/config" gives "config". Without a slash,
    // find_last_of returns npos, and npos + 1 wraps to 0, so the whole text is kept.
    FParametres.Titre = executable.substr(executable.find_last_of(u'/') + 1);
  }
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
  AjouterExtension(
      IGestionSkin::IID,
      IPtr<IGestionSkin>(CreerReference<TGestionSkin>(GetGestionGlobaleEvenements(false))));
  AjouterExtension(
      IPileGestionMessageSimple::IID,
      CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
          IPtr<IGestionMessageSimple>(CreerReference<TGestionMessageSimpleSkin>(true))));
  AjouterExtension(IGestionCacheImages::IID,
                   CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  // Kept in a local as well, because the update client below must use the same sessions as the
  // window.
  const auto sessions = CreerReference<ISessionsClientsHttp, TSessionsClientsHttpAppGraphique>(
      *information, *dossierSpecial);
  AjouterExtension(ISessionsClientsHttp::IID, sessions);
  if (FParametres.SignalementSvcMiseAJour) {
    IPtr<IAttente> attente;
    TSingletonDictionnaireExtensions::TryGet(attente);
    TypeCreationClientSvcMaj creation;
    creation.InformationApplication = information;
    creation.Attente = attente;
    creation.Persistance = TPersistanceParametresApplicatif::Create(
        *information, *dossierSpecial, TypeNiveauDossierSpecial::NDS_AppliVersionnee, u"", nullptr);
    creation.ConfigClientsHttp = sessions;
    // The update client can end the loop through this callback, which captures this object and so
    // must not be called after it is destroyed.
    creation.TerminerApplication = [this] { Terminer(); };
    FClientSvcMaj = CreerReference<IClientSvcMaj, TClientSvcMajGraphique>(
        CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajGraphique>(
            std::move(creation)));
    AjouterExtension(IClientSvcMaj::IID, FClientSvcMaj);
  }
}

void TApplicationConfigAdminWindows::Demarrer() {
  if (FClientSvcMaj) FClientSvcMaj->Demarrer();
  IPtr<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGet(attente);
  IPtr<ISessionsClientsHttp> sessions;
  TSingletonDictionnaireExtensions::TryGet(sessions);
  // Created without an owner, so this class must destroy the window itself, which Arreter does.
  FFiche = CreerComposant<TFicheConfigAdminWindows>(nullptr);
  FFiche->OnClose = TCloseEvent(this, &TApplicationConfigAdminWindows::FicheClose);
  // On failure, pending messages are processed before the loop is told to end. The window is not
  // shown, but it still exists until Arreter destroys it.
  if (!FFiche->Initialiser(FParametres, sessions, attente)) {
    Application()->ProcessMessages();
    Terminer();
    return;
  }
  FFiche->Show();
}

// The update client stops first, then the window is destroyed while the sessions it received are
// still registered. Both may be absent, for instance when Initialiser failed early.
void TApplicationConfigAdminWindows::Arreter() {
  if (FClientSvcMaj) FClientSvcMaj->Arreter();
  if (FFiche) Detruire(FFiche);
  FFiche = nullptr;
  TApplicationVeskVcl::Arreter();
}

// Services are removed in the reverse order of their registration. The member's own reference to
// the update client is dropped too, since unregistering alone would leave it held.
void TApplicationConfigAdminWindows::Finaliser() {
  if (FClientSvcMaj) SupprimerExtension(IClientSvcMaj::IID);
  FClientSvcMaj.Vider();
  SupprimerExtension(ISessionsClientsHttp::IID);
  SupprimerExtension(IGestionCacheImages::IID);
  SupprimerExtension(IPileGestionMessageSimple::IID);
  SupprimerExtension(IGestionSkin::IID);
  TApplicationVeskVcl::Finaliser();
}

// Closing only asks the loop to end. The window is not destroyed here, inside its own event, but
// later in Arreter.
void TApplicationConfigAdminWindows::FicheClose(TObject*, TCloseAction&) { Terminer(); }

void TApplicationConfigAdminWindows::Terminer() {
  if (IBouclePrincipale* boucle = GetBouclePrincipale()) boucle->Terminer();
}
