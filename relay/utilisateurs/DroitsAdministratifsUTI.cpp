/*
 * Attaches rights to administrative sessions as extensions keyed by interface identifier. Accepte
 * looks at the session, EstActif at the state of the tables, and Remplir adds the rights. The
 * rights that depend on the user tables keep the manager and not the tables, so they follow a
 * replacement of the base.
 */
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"

namespace {

constexpr uint8_t kDrapeauSessionExclue = 0x1;

}  // namespace

bool TDroitsAdministrationAdministratifConnecte::AdministrationAutorisee() {
  TBaseXiUTI* base = FGestion->GetBaseXiUTI();
  return base && base->RequetesUtilisateur->EstSuperAdministrateur(FQui.GetNumero());
}

// Without a table set even the user's own notifications are refused. For user 7 who is no
// potential administrator, target 7 with AToutes 0 is accepted, while target 8, or AToutes 1, is
// refused.
bool TDroitGestionNotifsApplicativesAdministratif::PeutGererNotification(
    const TypeCibleDroitNotification& ACible, int64_t AToutes) {
  if (!FGestion->GetBaseXiUTI()) return false;
  if (PeutGererToutesNotifications()) return true;
  return AToutes == 0 && ACible.NumeroUtilisateur == FQui->GetNumeroUtilisateur();
}

bool TDroitGestionNotifsApplicativesAdministratif::PeutGererToutesNotifications() {
  TBaseXiUTI* base = FGestion->GetBaseXiUTI();
  return base && base->Utilisateur->EstAdminBasePotentiel(FQui->GetNumeroUtilisateur());
}

bool TRemplisseurSessionAdministratifBaseUTI::Accepte(ISessionUtilisateur& ASession) {
  return CommeQuiUTI(ASession.GetQui()) && (ASession.GetDrapeaux() & kDrapeauSessionExclue) == 0;
}

bool TRemplisseurSessionAdministratifBaseUTI::EstActif() {
  TBaseXiUTI* base = FGestion->GetBaseXiUTI();
  return base && base->EtatChargement() != 0 && !base->RepliqueNonAJour;
}

void TRemplisseurSessionAdministratifBaseUTI::Remplir(ISessionUtilisateur& ASession) {
  TQuiUTI* qui = CommeQuiUTI(ASession.GetQui());
  // Another kind of identity gets no right at all, and no error is raised.
  if (!qui) return;
  ASession.AjouterExtension(
      IDroitsAdministration::IID,
      CreerReference<IDroitsAdministration, TDroitsAdministrationAdministratifConnecte>(FGestion,
                                                                                        *qui));
  // Decided once, when the session is filled, unlike the rights that query the tables at each
  // call.
  if (qui->EstSuperAdministrateur())
    ASession.AjouterExtension(IDroitAdministrationServeur::IID,
                              CreerReference<IDroitAdministrationServeur,
                                             TDroitAdministrationServeurSuperAdministrateur>());
  ASession.AjouterExtension(IDroitBEE::IID, CreerReference<IDroitBEE, TDroitBEE>());
  ASession.AjouterExtension(
      IDroitGestionNotifsApplicatives::IID,
      CreerReference<IDroitGestionNotifsApplicatives, TDroitGestionNotifsApplicativesAdministratif>(
          FGestion, IPtr<IQuiUtilisateurUTI>(qui)));
}
