/*
 * Creates the QOV relay entities and describes the Windows service each of them runs as. The
 * factory joins its shared dependencies to the connectors and context name received for one relay;
 * the entity later derives its service's parameters from its own context, application information
 * and executable path.
 */
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"

#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

TypeParamGestionServiceWindows TGestionServeurAdministreVevezoQov::GetParametresServiceWindows() {
  const IPtr<IContexteExecution>& contexte = GetContexteExecution();
  // The execution context's own name when the entity has one, otherwise the context name the
  // entity keeps.
  const String instance = contexte ? contexte->GetNom() : GetNomContexte();
  // The service manager's default account: no login, no password.
  const IPtr<IParametresServicesNT> service =
      ParametresServiceVevezo(GetInformationApplication()->GetVersionApplication(), nullptr,
                              instance, GetCheminExe(), {}, {});
  TypeParamGestionServiceWindows parametres;
  parametres.NomApplication = GetInformationApplication()->GetNomApplication();
  parametres.Identifiant = service->GetIdentifiant();
  parametres.Titre = service->GetTitre();
  parametres.Description = service->GetDescription();
  parametres.Executable = service->GetExecutable();
  parametres.LigneDeCommande = service->GetParametresLigneDeCommande();
  parametres.Dependances = service->GetDependances();
  return parametres;
}

IPtr<TGestionServeurAdministreSignale> TInstanciateurGestionServeurAdministreVevezoQov::Instancier(
    IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, const String& AGUID) {
  // Looked up at each creation and not kept, so a lock registered after the factory was built is
  // still found.
  const auto verrouillage =
      TSingletonDictionnaireExtensions::Get<IVerrouillageAdministrationAuthentification>(false);
  // Only the connectors are moved: the members are passed as they are, so that the factory can
  // serve further calls.
  return CreerEntiteAdministrable<TGestionServeurAdministreVevezoQov>(
      std::move(AFabrique), AGUID, verrouillage, FTraitementDiffere, FInformation,
      IPtr<IClientSvcMaj>(FClientSvcMaj), FSessions, FAttente, FInfoProtection);
}
