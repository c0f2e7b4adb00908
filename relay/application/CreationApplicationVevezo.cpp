#include "relay/application/CreationApplicationVevezo.h"

#include <map>

#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "relay/application/ApplicationMinAffichageMessage.h"
#include "relay/application/ApplicationVevezo.h"

KZ_CHAINE_RESSOURCE(CreationApplicationVevezo, ModeIndisponible,
                    u"Ce mode de lancement n'est pas disponible.");

namespace {

std::map<TypeModeVevezo, TypeCreationModeVevezo>& Creations() {
  static std::map<TypeModeVevezo, TypeCreationModeVevezo> creations;
  return creations;
}

std::unique_ptr<TApplicationVesk> CreerApplicationMode(
    const IPtr<IInformationApplication>& AInformation) {
  const TypeChoixModeVevezo choix = ChoisirModeVevezo();
  switch (choix.Mode) {
    case TypeModeVevezo::FermetureApplicationsSoeurs:
      return std::make_unique<TApplicationFermetureApplicationSoeurs>();
    case TypeModeVevezo::Relais: {
      VerifierLancementEnService(ConditionsLancementVevezo());
      auto relais = std::make_unique<TApplicationVevezoQov>(
          AInformation, InstancierContexteExecution(u"Serveur", 0, choix.NomContexte, true, false));
      relais->DefinirFabriqueAdminJournalEvenement(FabriqueAdminServeurJournalEvenement());
      return relais;
    }
    default:
      break;
  }
  const auto creation = Creations().find(choix.Mode);
  if (creation == Creations().end())
    throw Exception(ChargerChaine(CreationApplicationVevezo_RS_ModeIndisponible));
  return creation->second(AInformation, choix);
}

}  // namespace

void DefinirCreationModeVevezo(TypeModeVevezo AMode, TypeCreationModeVevezo ACreation) {
  if (ACreation)
    Creations()[AMode] = std::move(ACreation);
  else
    Creations().erase(AMode);
}

std::unique_ptr<TApplicationVesk> CreerApplicationVevezo() {
  try {
    return CreerApplicationMode(
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
            TypePaysDistribution::FRANCE, kSourceEnvironnementVariable));
  } catch (const std::exception& e) {
    return std::make_unique<TApplicationMinAffichageMessage>(MessageException(e));
  }
}
