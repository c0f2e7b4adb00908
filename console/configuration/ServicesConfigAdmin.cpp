/*
 * Holds the list of services and the selected rows, and derives from them the captions,
 * confirmations, actions and details a screen shows. Actualiser loads the list, Selectionner
 * stores row indexes into it, and the other methods read both. An action concerns only the
 * selected rows whose state suits it, which LignesComptees picks out for the button state and the
 * execution alike.
 */
#include "console/configuration/ServicesConfigAdmin.h"

#include <algorithm>
#include <set>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, LancerUn, u"Lancer le service");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, LancerPlusieurs, u"Lancer les services");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ArreterUn, u"Arrêter le service");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ArreterPlusieurs, u"Arrêter les services");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, SupprimerUn, u"Supprimer le service");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, SupprimerPlusieurs, u"Supprimer les services");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ConfirmerLancerUn,
                    u"Voulez-vous vraiment démarrer le service %s ?");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ConfirmerLancerPlusieurs,
                    u"Voulez-vous vraiment démarrer les services ?");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ConfirmerArreterUn,
                    u"Voulez-vous vraiment arrêter le service %s ?");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ConfirmerArreterPlusieurs,
                    u"Voulez-vous vraiment arrêter les services ?");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ConfirmerSupprimerUn,
                    u"Voulez-vous vraiment supprimer le service %s ?");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ConfirmerSupprimerPlusieurs,
                    u"Voulez-vous vraiment supprimer les services ?");
KZ_CHAINE_RESSOURCE(ServicesConfigAdmin, ServicesSelectionnes, u"%d services sélectionnés");

namespace {

// Holds references to the resources, so the text is loaded when it is needed, not when the table
// is built.
struct TypeDefinitionAction {
  const TChaineRessource& CaptionUn;
  const TChaineRessource& CaptionPlusieurs;
  const TChaineRessource& ConfirmationUn;
  const TChaineRessource& ConfirmationPlusieurs;
  uint32_t EtatDemande;
};

// The action value is used directly as the index, so the rows must follow the order of the enum.
// Deletion has no target state of its own and carries Inconnu.
const TypeDefinitionAction& DefinitionAction(TypeActionListeServices AAction) {
  static const TypeDefinitionAction kDefinitions[] = {
      {ServicesConfigAdmin_RS_LancerUn, ServicesConfigAdmin_RS_LancerPlusieurs,
       ServicesConfigAdmin_RS_ConfirmerLancerUn, ServicesConfigAdmin_RS_ConfirmerLancerPlusieurs,
       EtatsServiceNT::Demarre},
      {ServicesConfigAdmin_RS_ArreterUn, ServicesConfigAdmin_RS_ArreterPlusieurs,
       ServicesConfigAdmin_RS_ConfirmerArreterUn, ServicesConfigAdmin_RS_ConfirmerArreterPlusieurs,
       EtatsServiceNT::Arrete},
      {ServicesConfigAdmin_RS_SupprimerUn, ServicesConfigAdmin_RS_SupprimerPlusieurs,
       ServicesConfigAdmin_RS_ConfirmerSupprimerUn,
       ServicesConfigAdmin_RS_ConfirmerSupprimerPlusieurs, EtatsServiceNT::Inconnu},
  };
  return kDefinitions[AAction];
}

// Stopped (1) or paused (7) rows start and delete; running (4) rows stop.
bool EstCompte(TypeActionListeServices AAction, uint32_t AEtat) {
  // Other states, such as 2 or 3, count for no action, so a service in one of them is skipped even
  // when selected.
  return AAction == alsArreter ? AEtat == EtatsServiceNT::Demarre : AEtat == 1 || AEtat == 7;
}

}  // namespace

TServicesConfigAdmin::TServicesConfigAdmin(TypeChangementEtat AChanger, bool AAdministrateur)
    : FChanger(std::move(AChanger)), FAdministrateur(AAdministrateur) {}

// Row numbers lose their meaning on a reload, so the selection is carried over by Ident. If row 2
// was selected and its service comes back in row 0, the selection becomes row 0; a service that
// has gone leaves the selection.
void TServicesConfigAdmin::Actualiser() {
  std::set<String> selectionnes;
  for (const size_t ligne : FSelection) selectionnes.insert(FServices[ligne].Ident);
  FServices = TServiceControlManager::ListerServicesVesk(u"", u"", true);
  FSelection.clear();
  for (size_t ligne = 0; ligne < FServices.size(); ++ligne)
    if (selectionnes.contains(FServices[ligne].Ident)) FSelection.push_back(ligne);
}

void TServicesConfigAdmin::Selectionner(std::vector<size_t> ALignes) {
  // Dropping rows beyond the list lets the other methods index FServices without checking.
  // Repeated rows are kept and would be counted twice, so each should be passed once.
  std::erase_if(ALignes, [this](size_t ALigne) { return ALigne >= FServices.size(); });
  FSelection = std::move(ALignes);
}

// The pointers lead into FServices and are valid only until the next Actualiser replaces it.
std::vector<const TypeInfosServiceNT*> TServicesConfigAdmin::LignesComptees(
    TypeActionListeServices AAction) const {
  std::vector<const TypeInfosServiceNT*> lignes;
  for (const size_t ligne : FSelection)
    if (EstCompte(AAction, FServices[ligne].Etat)) lignes.push_back(&FServices[ligne]);
  return lignes;
}

// With selected states 4, 1 and 7, starting counts two rows and reads "Lancer les services", while
// stopping counts one and reads "Arrêter le service". With no suitable row the caption is singular
// and the action disabled.
TypeEtatActionListeServices TServicesConfigAdmin::EtatAction(
    TypeActionListeServices AAction) const {
  const TypeDefinitionAction& definition = DefinitionAction(AAction);
  const size_t nombre = LignesComptees(AAction).size();
  return {FAdministrateur && nombre > 0,
          ChargerChaine(nombre > 1 ? definition.CaptionPlusieurs : definition.CaptionUn)};
}

// Returns false without rights, without a suitable row, on a declined question or on a failed
// change; true means that each change succeeded.
bool TServicesConfigAdmin::ExecuterAction(
    TypeActionListeServices AAction, const std::function<bool(StringView AQuestion)>& AConfirmer) {
  if (!FAdministrateur) return false;
  const TypeDefinitionAction& definition = DefinitionAction(AAction);
  // Copies: each change reloads the list.
  std::vector<TypeInfosServiceNT> services;
  for (const TypeInfosServiceNT* service : LignesComptees(AAction)) services.push_back(*service);
  if (services.empty()) return false;
  // The service is named only when there is exactly one; the plural question takes no argument.
  const String question = services.size() == 1 ? Format(ChargerChaine(definition.ConfirmationUn),
                                                        {services.front().Titre})
                                               : ChargerChaine(definition.ConfirmationPlusieurs);
  if (!AConfirmer(question)) return false;
  // Stops at the first failure. With three services and a failure on the second, the first stays
  // changed and the third is not attempted.
  for (const TypeInfosServiceNT& service : services)
    if (!FChanger(service, definition.EtatDemande)) return false;
  return true;
}

// One selected row gives its full details, several give only their number, and none leaves the
// record at its defaults. The number covers the whole selection, whatever the states.
TypeDetailServiceSelectionne TServicesConfigAdmin::Detail() const {
  TypeDetailServiceSelectionne detail;
  if (FSelection.size() == 1) {
    const TypeInfosServiceNT& service = FServices[FSelection.front()];
    detail.Executable = service.Executable;
    detail.ExecutableEnabled = FAdministrateur;
    detail.Description = service.Description;
  } else if (FSelection.size() > 1) {
    detail.Executable = Format(ChargerChaine(ServicesConfigAdmin_RS_ServicesSelectionnes),
                               {static_cast<int32_t>(FSelection.size())});
  }
  return detail;
}

// Groups the states for display: 1 and 7 give 1, 2 and 4 give 2, 3, 5 and 6 give 3. An unknown
// state such as 0 falls back to 0.
uint8_t TServicesConfigAdmin::CouleurEtat(uint32_t AEtat) {
  switch (AEtat) {
    case 1:
    case 7:
      return 1;
    case 2:
    case 4:
      return 2;
    case 3:
    case 5:
    case 6:
      return 3;
    default:
      return 0;
  }
}
