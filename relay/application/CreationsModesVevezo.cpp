/*
 * Holds the creators of four launch modes and registers each under its TypeModeVevezo value. The
 * creators share one signature, application information and mode choice, so that
 * DefinirCreationModeVevezo can take them alike; two of them leave the choice unnamed because they
 * don't use it. Registration builds no application object: it only hands over the functions. The
 * two installation creators get their service parameters from ParametresServicesSansCompte.
 */
#include "relay/application/CreationsModesVevezo.h"

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "relay/application/ApplicationClientPourMaJ.h"
#include "relay/application/ApplicationInstallationHebergee.h"
#include "relay/application/ApplicationInstallationServiceServeur.h"
#include "relay/application/ApplicationSignalementAppAdmin.h"
#include "relay/application/CreationApplicationVevezo.h"

namespace {

// The service parameters without account: the unit runs as the service user.
IPtr<IParametresServicesNT> ParametresServicesSansCompte(IInformationApplication& AInformation,
                                                         StringView ANomContexte) {
  return ParametresServiceVevezo(AInformation.GetVersionApplication(), {}, ANomContexte,
                                 CheminExecutable(), {}, {});
}

// The order's password is wiped at once: units take none.
std::unique_ptr<TApplicationVesk> CreerInstallationHebergee(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo& AChoix) {
  TypeParamInstallationHebergee param = LireParamInstallationHebergee(AChoix.ParametreInstallation);
  // Has to come before the structure is turned back into text, or the password would be part of
  // that text.
  EffacerSecret(param.ConfigInstallationServiceNT.MotDePasse);
  // The GUID of the order identifies the context, whose GetNom() then gives the service parameters
  // their context name.
  const IPtr<IContexteExecution> contexte = InstancierContexteExecution(
      u"Serveur", 0, param.ConfigInstallationServiceNT.GUID, true, false);
  const String texte = TexteParamInstallationHebergee(param);
  // The text is passed by address and dies with this function, so the pointer must not be used
  // after the return.
  return std::make_unique<TApplicationInstallationHebergee>(
      &texte, AInformation, ParametresServicesSansCompte(*AInformation, contexte->GetNom()),
      contexte, CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
}

// The relay's update compares it with the data servers of its own product only.
std::unique_ptr<TApplicationVesk> CreerClientMiseAJour(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo&) {
  // An empty context name is passed, as this mode takes none from the command line's choice.
  return std::make_unique<TApplicationClientPourMaJ>(
      AInformation, InstancierContexteExecution(u"Serveur", 0, u"", true, false),
      TypeProduitsMorvane{TypeProduitMorvane::PKW_QOV},
      TypeGenresApplicationVesk{TypeGenreApplicationVesk::GAI_ServeurDonnees});
}

std::unique_ptr<TApplicationVesk> CreerInstallationService(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo& AChoix) {
  // Here the context name is taken directly from the choice, without creating a context.
  return std::make_unique<TApplicationInstallationServiceServeur>(
      AInformation, ParametresServicesSansCompte(*AInformation, AChoix.NomContexte), true,
      CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
}

std::unique_ptr<TApplicationVesk> CreerSignalementAppAdmin(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo&) {
  return std::make_unique<TApplicationSignalementAppAdmin>(
      AInformation, CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
}

}  // namespace

void EnregistrerCreationsModesVevezo() {
  // A mode value and its creator must stay paired: a wrong pair still compiles, because the
  // signatures are identical.
  DefinirCreationModeVevezo(TypeModeVevezo::InstallationHebergee, CreerInstallationHebergee);
  DefinirCreationModeVevezo(TypeModeVevezo::ClientMiseAJour, CreerClientMiseAJour);
  DefinirCreationModeVevezo(TypeModeVevezo::InstallationService, CreerInstallationService);
  DefinirCreationModeVevezo(TypeModeVevezo::SignalementAppAdmin, CreerSignalementAppAdmin);
}
