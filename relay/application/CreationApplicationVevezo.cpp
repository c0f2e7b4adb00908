/*
 * Turns the launch mode into one application object that the caller owns. CreerApplicationVevezo
 * makes the application information and passes it to CreerApplicationMode, which asks
 * ChoisirModeVevezo for the choice and either builds the object in its switch or calls the creator
 * of that mode. The creators that install a service get their parameters from
 * ParametresServicesSansCompte. A failure along this path travels as an exception to the one catch
 * at the end, which turns it into an application that carries the message.
 */
#include "relay/application/CreationApplicationVevezo.h"

#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"
#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "relay/application/ApplicationClientPourMaJ.h"
#include "relay/application/ApplicationInstallationHebergee.h"
#include "relay/application/ApplicationInstallationServiceServeur.h"
#include "relay/application/ApplicationMinAffichageMessage.h"
#include "relay/application/ApplicationSignalementAppAdmin.h"
#include "relay/application/ApplicationVevezo.h"

KZ_CHAINE_RESSOURCE(CreationApplicationVevezo, ModeIndisponible,
                    u"Ce mode de lancement n'est pas disponible.");

namespace {

// The service parameters without account: the unit runs as the service user.
IPtr<IParametresServicesNT> ParametresServicesSansCompte(IInformationApplication& AInformation,
                                                         StringView ANomContexte) {
  // The path is that of the running executable, so the service parameters point at this very
  // program.
  return ParametresServiceVevezo(AInformation.GetVersionApplication(), {}, ANomContexte,
                                 CheminExecutable(), {}, {});
}

// The order's password is wiped at once: units take none.
std::unique_ptr<TApplicationVesk> CreerInstallationHebergee(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo& AChoix) {
  TypeParamInstallationHebergee param = LireParamInstallationHebergee(AChoix.ParametreInstallation);
  // Wiped before TexteParamInstallationHebergee turns the structure back into text; in the other
  // order the password would go into the text handed to the application.
  EffacerSecret(param.ConfigInstallationServiceNT.MotDePasse);
  // The context is made from the GUID in the order, and its GetNom() then names the service, so it
  // has to exist before the service parameters.
  const IPtr<IContexteExecution> contexte = InstancierContexteExecution(
      u"Serveur", 0, param.ConfigInstallationServiceNT.GUID, true, false);
  const String texte = TexteParamInstallationHebergee(param);
  // texte is a local passed by address: the pointer is good only until this function returns.
  return std::make_unique<TApplicationInstallationHebergee>(
      &texte, AInformation, ParametresServicesSansCompte(*AInformation, contexte->GetNom()),
      contexte, CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
}

// The relay's update compares it with the data servers of its own product only.
std::unique_ptr<TApplicationVesk> CreerClientMiseAJour(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo&) {
  // The choice is left unnamed because nothing in it is used: the context name is empty here,
  // whereas the relay mode passes NomContexte.
  return std::make_unique<TApplicationClientPourMaJ>(
      AInformation, InstancierContexteExecution(u"Serveur", 0, u"", true, false),
      TypeProduitsMorvane{TypeProduitMorvane::PKW_QOV},
      TypeGenresApplicationVesk{TypeGenreApplicationVesk::GAI_ServeurDonnees});
}

std::unique_ptr<TApplicationVesk> CreerInstallationService(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo& AChoix) {
  // The context name comes straight from the choice; no execution context is created, unlike in
  // the hosted installation.
  return std::make_unique<TApplicationInstallationServiceServeur>(
      AInformation, ParametresServicesSansCompte(*AInformation, AChoix.NomContexte), true,
      CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
}

std::unique_ptr<TApplicationVesk> CreerSignalementAppAdmin(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo&) {
  return std::make_unique<TApplicationSignalementAppAdmin>(
      AInformation, CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo));
}

std::unique_ptr<TApplicationVesk> CreerApplicationMode(
    const IPtr<IInformationApplication>& AInformation) {
  // The choice is made once; the same structure then gives the creators the context name or the
  // installation parameter.
  const TypeChoixModeVevezo choix = ChoisirModeVevezo();
  switch (choix.Mode) {
    case TypeModeVevezo::FermetureApplicationsSoeurs:
      return std::make_unique<TApplicationFermetureApplicationSoeurs>();
    case TypeModeVevezo::Relais: {
      // Checked before the context and the relay object are created, so a refusal that raises
      // leaves nothing half built.
      VerifierLancementEnService(ConditionsLancementVevezo());
      auto relais = std::make_unique<TApplicationVevezoQov>(
          AInformation, InstancierContexteExecution(u"Serveur", 0, choix.NomContexte, true, false));
      // relais keeps its concrete type so that the journal factory can be set before the object is
      // returned as a TApplicationVesk.
      relais->DefinirFabriqueAdminJournalEvenement(FabriqueAdminServeurJournalEvenement());
      return relais;
    }
    case TypeModeVevezo::InstallationHebergee:
      return CreerInstallationHebergee(AInformation, choix);
    case TypeModeVevezo::ClientMiseAJour:
      return CreerClientMiseAJour(AInformation, choix);
    case TypeModeVevezo::InstallationService:
      return CreerInstallationService(AInformation, choix);
    case TypeModeVevezo::SignalementAppAdmin:
      return CreerSignalementAppAdmin(AInformation, choix);
    // A mode without a case ends here; its text reaches the user through the catch of
    // CreerApplicationVevezo.
    default:
      throw Exception(ChargerChaine(CreationApplicationVevezo_RS_ModeIndisponible));
  }
}

}  // namespace

std::unique_ptr<TApplicationVesk> CreerApplicationVevezo() {
  // The application information is created inside the try as well, so its failure is reported like
  // that of a mode.
  try {
    return CreerApplicationMode(
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
            TypePaysDistribution::FRANCE, kSourceEnvironnementVariable));
  } catch (const std::exception& e) {
    // Needs only the text of the exception, since the application information may be the very
    // thing that failed.
    return std::make_unique<TApplicationMinAffichageMessage>(MessageException(e));
  }
}
