/*
 * Spreads the connections and disconnections of one watched interlocutor to subscribers grouped by
 * role. The constructor places a delegate among the interlocutor's subscribers; its two routines
 * end in Transmettre, which picks the matching roles. Detacher withdraws that delegate and ends
 * the watch with a null interlocutor, which TAbonneNotifCS, on the receiving side, replaces by the
 * one it remembered. Both passes over the subscribers walk a local list, so a subscriber may
 * change FAbonnesParRole while it is being told.
 */
#include "relay/connexions/AbonneurInterlocuteur.h"

#include <algorithm>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

TAbonneurInterlocuteur::TAbonneurInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur)
    : TImplemente(true),
      FInterlocuteur(AInterlocuteur),
      FAbonne(CreerReference<TAbonne>(
          *this,
          TAbonne::TypeRoutines{
              .Connexion =
                  [](TAbonneurInterlocuteur& AProprietaire, const IPtr<IInterlocuteur>& AConnecte) {
                    AProprietaire.Transmettre(true, AConnecte);
                  },
              .Deconnexion =
                  [](TAbonneurInterlocuteur& AProprietaire, const IPtr<IInterlocuteur>& AParti) {
                    AProprietaire.Transmettre(false, AParti);
                  }})) {
  // Done in the body, once every member is initialised: from here on an event can reach
  // Transmettre.
  FInterlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonne->CommeInterface()));
}

TAbonneurInterlocuteur::~TAbonneurInterlocuteur() {
  // The delegate holds a plain pointer to this object, so it must leave the interlocutor's list
  // before the object goes.
  if (FInterlocuteur) Detacher();
}

void TAbonneurInterlocuteur::Abonner(int32_t ARole, int32_t ARoleRepli,
                                     const IPtr<IAbonneNotifCS>& AAbonne) {
  auto entree = std::find_if(FAbonnesParRole.begin(), FAbonnesParRole.end(),
                             [&](const TypeAbonnesParRole& e) { return e.RoleServeur == ARole; });
  if (entree != FAbonnesParRole.end())
    entree->Abonnes.push_back(AAbonne);
  else
    FAbonnesParRole.push_back({ARole, {AAbonne}});
  // The role is recorded first, so a subscriber that unsubscribes from within this call is found.
  // ARoleRepli serves here only: later events are matched on ARole alone.
  if (const IPtr<IInterlocuteur> joignable = GetInterlocuteurParRole(ARole, ARoleRepli))
    AAbonne->SurChangementConnexion(true, joignable);
}

void TAbonneurInterlocuteur::Desabonner(int32_t ARole, const IPtr<IAbonneNotifCS>& AAbonne) {
  auto entree = std::find_if(FAbonnesParRole.begin(), FAbonnesParRole.end(),
                             [&](const TypeAbonnesParRole& e) { return e.RoleServeur == ARole; });
  if (entree == FAbonnesParRole.end()) return;
  auto abonne = std::find(entree->Abonnes.begin(), entree->Abonnes.end(), AAbonne);
  if (abonne != entree->Abonnes.end()) entree->Abonnes.erase(abonne);
}

void TAbonneurInterlocuteur::Detacher() {
  if (FInterlocuteur) {
    FInterlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonne->CommeInterface()));
    FInterlocuteur = nullptr;
  }
  // A subscriber that unsubscribes meanwhile changes a copy only.
  const std::vector<TypeAbonnesParRole> abonnesParRole = std::move(FAbonnesParRole);
  // Subscriptions made during the calls below go into this emptied list and are not told of this
  // disconnection.
  FAbonnesParRole.clear();
  for (const TypeAbonnesParRole& entree : abonnesParRole)
    for (const IPtr<IAbonneNotifCS>& abonne : entree.Abonnes)
      abonne->SurChangementConnexion(false, nullptr);
}

void TAbonneurInterlocuteur::Transmettre(bool AConnecte,
                                         const IPtr<IInterlocuteur>& AInterlocuteur) {
  const int32_t roles = AInterlocuteur->GetRoles();
  // The copy also holds a reference to each subscriber; one removed during the pass still receives
  // this event.
  const std::vector<TypeAbonnesParRole> abonnesParRole = FAbonnesParRole;
  for (const TypeAbonnesParRole& entree : abonnesParRole) {
    // All the bits of the entry are required: roles 6 match entries 2, 4 and 6, but not 3, since 6
    // & 3 gives 2.
    if ((roles & entree.RoleServeur) != entree.RoleServeur) continue;
    for (const IPtr<IAbonneNotifCS>& abonne : entree.Abonnes)
      abonne->SurChangementConnexion(AConnecte, AInterlocuteur);
  }
}

void TAbonneNotifCS::SurChangementConnexion(bool AConnecte,
                                            const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (AConnecte) {
    TraiterChangementConnexion(true, AInterlocuteur);
    FConnecte = AInterlocuteur;
  } else if (AInterlocuteur) {
    TraiterChangementConnexion(false, AInterlocuteur);
    FConnecte = nullptr;
  } else if (FConnecte) {
    // Taken out of the field before the call, so a second end of watch arriving meanwhile reports
    // nothing.
    const IPtr<IInterlocuteur> connecte = std::move(FConnecte);
    FConnecte = nullptr;
    TraiterChangementConnexion(false, connecte);
  }
}
