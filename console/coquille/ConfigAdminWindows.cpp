/*
 * Turns requests on Windows services into one record and hands it to whichever entry function is
 * installed. The by-name functions build a parameter object from the name alone,
 * ExecuterActionServiceWindows copies the object's fields into the record, and
 * OuvrirConfigAdminWindows chooses the entry. The two entries are state shared by the whole
 * program, and one must be set before a call for anything to happen.
 */
#include "console/coquille/ConfigAdminWindows.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"

KZ_CHAINE_RESSOURCE(ConfigAdminWindows, TitreServices, u"Gestion des services Windows");
KZ_CHAINE_RESSOURCE(ConfigAdminWindows, ExecutableAbsent,
                    u"Chemin de l'exécutable du service Windows non renseigné");

namespace {

// The static is built on first use, so an entry can be installed even while other static objects
// are being initialised. It starts empty, which tests as false.
TEntreeConfigAdminWindows& EntreeConfigAdminWindows() {
  static TEntreeConfigAdminWindows entree;
  return entree;
}

// Kept apart from the entry above, so emptying that one brings this one back without installing it
// again.
TEntreeConfigAdminWindows& EntreeOutilConfigAdminWindows() {
  static TEntreeConfigAdminWindows entree;
  return entree;
}

void ActionSurServiceNomme(TypeGenreActionServiceWindows AAction, StringView ANomService,
                           bool AModeSilencieux, bool ASansMessageReussite) {
  TypeDonneesServiceNT donnees;
  // The name is copied into the record before the record is moved; ANomService is only a view, so
  // it can still be passed beside it.
  donnees.Identifiant = String(ANomService);
  const IPtr<IParametresServicesNT> service =
      CreerReference<IParametresServicesNT, TParametresServiceNTStd>(std::move(donnees),
                                                                     ANomService);
  ExecuterActionServiceWindows(AAction, *service, {}, AModeSilencieux, ASansMessageReussite);
}

}  // namespace

void OuvrirConfigAdminWindows(TControl* AProprietaire,
                              const TypeParamConfigAdminWindows& AParametres,
                              const IPtr<IConfigClientsHttp>& AConfiguration) {
  // The first entry that is not empty takes the call alone; with both empty the function returns
  // without an error.
  if (const TEntreeConfigAdminWindows& entree = EntreeConfigAdminWindows())
    entree(AProprietaire, AParametres, AConfiguration);
  else if (const TEntreeConfigAdminWindows& outil = EntreeOutilConfigAdminWindows())
    outil(AProprietaire, AParametres, AConfiguration);
}

void DefinirEntreeConfigAdminWindows(TEntreeConfigAdminWindows AEntree) {
  EntreeConfigAdminWindows() = std::move(AEntree);
}

void DefinirEntreeOutilConfigAdminWindows(TEntreeConfigAdminWindows AEntree) {
  EntreeOutilConfigAdminWindows() = std::move(AEntree);
}

void ExecuterActionServiceWindows(TypeGenreActionServiceWindows AAction,
                                  IParametresServicesNT& AService, StringView ANomApplication,
                                  bool AModeSilencieux, bool ASansMessageReussite) {
  TypeParamConfigAdminWindows parametres;
  parametres.ModeSilencieux = AModeSilencieux;
  parametres.SansMessageReussite = ASansMessageReussite;
  parametres.Titre = ChargerChaine(ConfigAdminWindows_RS_TitreServices);
  TypeParamGestionServiceWindows& action = parametres.ServiceWindows;
  action.Action = AAction;
  action.NomApplication = String(ANomApplication);
  action.Identifiant = AService.GetIdentifiant();
  action.Titre = AService.GetTitre();
  action.Description = AService.GetDescription();
  action.Executable = AService.GetExecutable();
  action.LigneDeCommande = AService.GetParametresLigneDeCommande();
  action.Dependances = AService.GetDependances();
  // Only the two creation actions need a path; the start, stop and removal functions supply none.
  // The check comes before the entry is called, so a creation without a path never reaches it.
  if (action.Executable.empty() && (AAction == GASW_Creation || AAction == GASW_CreationDemarrage))
    throw Exception(ChargerChaine(ConfigAdminWindows_RS_ExecutableAbsent));
  OuvrirConfigAdminWindows(Application()->GetMainForm(), parametres, nullptr);
}

void DemarrerServiceWindows(StringView ANomService, bool AModeSilencieux,
                            bool ASansMessageReussite) {
  ActionSurServiceNomme(GASW_Demarrage, ANomService, AModeSilencieux, ASansMessageReussite);
}

void ArreterServiceWindows(StringView ANomService, bool AModeSilencieux,
                           bool ASansMessageReussite) {
  ActionSurServiceNomme(GASW_Arret, ANomService, AModeSilencieux, ASansMessageReussite);
}

void SupprimerServiceWindows(StringView ANomService, bool AModeSilencieux,
                             bool ASansMessageReussite) {
  ActionSurServiceNomme(GASW_Suppression, ANomService, AModeSilencieux, ASansMessageReussite);
}
