/*
 * Keeps the interlocutors published by role and answers lookups against them. A lookup by role
 * goes to the registered manager first, then to the interlocutors reachable through the one
 * published for the relay's role. Roles are bit masks, and one common bit is enough for a match.
 * Emptying the manager also closes what it held, and its destruction does the same.
 */
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"

#include <exception>

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

TGestionnaireInterlocuteurs::~TGestionnaireInterlocuteurs() {
  // A destructor cannot pass a failure on: every interlocutor is closed all the same.
  try {
    Vider();
  } catch (...) {
  }
}

void TGestionnaireInterlocuteurs::Publier(const IPtr<IInterlocuteur>& AInterlocuteur) {
  // With roles 3 published, a newcomer with roles 6 is refused because both hold bit 2, while one
  // with roles 4 is accepted. Nothing is added on a refusal.
  const int32_t roles = AInterlocuteur->GetRoles();
  for (const IPtr<IInterlocuteur>& publie : FPublies)
    if ((publie->GetRoles() & roles) != 0)
      throw Exception(
          u"Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés "
          u"simultanément.");
  FPublies.push_back(AInterlocuteur);
}

IPtr<IInterlocuteur> TGestionnaireInterlocuteurs::GetInterlocuteur(int32_t ARoles) {
  for (const IPtr<IInterlocuteur>& publie : FPublies)
    if ((publie->GetRoles() & ARoles) != 0) return publie;
  return nullptr;
}

void TGestionnaireInterlocuteurs::Vider() {
  // Emptied first: a Fermer that looks the manager up finds nothing left to close.
  const std::vector<IPtr<IInterlocuteur>> publies = std::move(FPublies);
  FPublies.clear();
  // One failing Fermer must not leave the later ones open: their cycles would never break.
  std::exception_ptr premiere;
  for (const IPtr<IInterlocuteur>& publie : publies) {
    try {
      publie->Fermer();
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

IPtr<IInterlocuteur> GetInterlocuteurPublie(int32_t ARoles) {
  IPtr<IGestionnaireInterlocuteurs> gestionnaire;
  // Without a manager the answer is null, the same as for a role nobody published.
  if (!TSingletonDictionnaireExtensions::TryGet<IGestionnaireInterlocuteurs>(gestionnaire))
    return nullptr;
  return gestionnaire->GetInterlocuteur(ARoles);
}

IPtr<IInterlocuteur> GetInterlocuteurParRole(int32_t ARoles, int32_t ARolesVevezo) {
  // A directly published interlocutor wins, even when the relay also reaches one with that role.
  if (IPtr<IInterlocuteur> publie = GetInterlocuteurPublie(ARoles)) return publie;
  // The relay's lookup may give null, which the search accepts and answers with null.
  return ChercherInterlocuteurParRole(GetInterlocuteurPublie(ARolesVevezo), ARoles);
}

IPtr<IInterlocuteur> GetInterlocuteurParRoleOuErreur(int32_t ARoles, int32_t ARolesVevezo) {
  IPtr<IInterlocuteur> interlocuteur = GetInterlocuteurParRole(ARoles, ARolesVevezo);
  if (!interlocuteur) throw CreerExceptionInterlocuteurNonTrouve();
  return interlocuteur;
}

IPtr<IInterlocuteur> ChercherInterlocuteurParRole(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                  int32_t ARoles) {
  if (!AInterlocuteur) return nullptr;
  for (const IPtr<IInterlocuteur>& accessible : AInterlocuteur->GetInterlocuteursAccessibles())
    if ((accessible->GetRoles() & ARoles) != 0) return accessible;
  return nullptr;
}

Exception CreerExceptionInterlocuteurNonTrouve() { return Exception(u"Interlocuteur non trouvé."); }
