/*
 * Looks interlocutors up by role with FRoleRepli as the relay's role; when nothing fits,
 * GetInterlocuteur raises while TrouverInterlocuteur returns null.
 */
#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"

IPtr<IInterlocuteur> TFournisseurInterlocuteurPublic::GetInterlocuteur(int32_t ARole) {
  return GetInterlocuteurParRoleOuErreur(ARole, FRoleRepli);
}

IPtr<IInterlocuteur> TFournisseurInterlocuteurPublic::TrouverInterlocuteur(int32_t ARole) {
  return GetInterlocuteurParRole(ARole, FRoleRepli);
}
