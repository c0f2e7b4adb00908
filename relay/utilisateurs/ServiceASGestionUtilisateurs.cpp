/*
 * Answers the administration console's calls about users, from the current table set or by
 * forwarding to the service that set provides. Both public calls go through Base(), which turns a
 * missing table set into an exception with a readable message. The creation of the first
 * super-administrator passes two checks, then is forwarded, and its outcome is written to the
 * event journal.
 */
#include "relay/utilisateurs/ServiceASGestionUtilisateurs.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"

KZ_CHAINE_RESSOURCE(ServiceASGestionUtilisateurs, ServiceIndisponible,
                    u"Ce service est momentanément indisponible, veuillez réessayer "
                    u"ultérieurement.");
KZ_CHAINE_RESSOURCE(ServiceASGestionUtilisateurs, CreationPremierSuperAdministrateur,
                    u"Création du premier superadministrateur : %s %s");
KZ_CHAINE_RESSOURCE(ServiceASGestionUtilisateurs, EchecCreationPremierSuperAdministrateur,
                    u"Echec lors de la création du premier superadministrateur (%s)");
KZ_CHAINE_RESSOURCE(ServiceASGestionUtilisateurs, DroitsInsuffisants, u"Droits insuffisants");

namespace {

// Levels given to the journal: the first for a successful creation, the second for a failed one.
constexpr int32_t kNiveauInformation = 0;
constexpr int32_t kNiveauErreur = 2;

}  // namespace

void TServiceASGestionUtilisateurs::DeclarerProxy() {
  constexpr int32_t kAutorisations = 128;
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASGestionUtilisateurs>(
      DecrireService<IServiceASGestionUtilisateurs>(kAutorisations), kTypeClientTous, false));
}

TBaseXiUTI& TServiceASGestionUtilisateurs::Base() {
  // Asked again at each call rather than kept, so a table set that is missing now can be found by
  // a later call.
  TBaseXiUTI* base = FGestion->GetBaseXiUTI();
  if (!base) throw Exception(ChargerChaine(ServiceASGestionUtilisateurs_RS_ServiceIndisponible));
  return *base;
}

void TServiceASGestionUtilisateurs::RecupererOptionsGenerationMotDePasse(
    int32_t& ATailleMin, TypeOptionsGenerationMotDePasse& AOptions) {
  // A copy of the policy, so both results come from the same reading.
  const TypePolitiqueSecurite politique =
      Base().PolitiqueSecurite->GetPolitique(GIAU_Administratif);
  ATailleMin = politique.TailleMinMotDePasse;
  AOptions = politique.OptionsGenerationMotDePasse;
}

void TServiceASGestionUtilisateurs::CreerPremierSuperAdministrateur(
    const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AMotDePasse) {
  // The right is checked before the database is touched, so a caller without it learns nothing
  // about the existing super-administrators.
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  TBaseXiUTI& base = Base();
  // True leaves out accounts barred from connecting: if the only super-administrators are barred,
  // the creation is still allowed.
  if (base.Utilisateur->ExisteSuperAdministrateurUtilisable(true))
    throw EExceptionDroitsInsuffisants(
        ChargerChaine(ServiceASGestionUtilisateurs_RS_DroitsInsuffisants));
  try {
    // Obtained inside the try, so an Exception raised while getting the service is journalled like
    // a failed creation. The refusals above are not journalled here.
    const IPtr<IServiceUtilisateur> service =
        Supports<IServiceUtilisateur>(base.GetService(IServiceUtilisateur::IID));
    service->CreerPremierSuperAdministrateur(ANom, APrenom, ALogin, AMotDePasse);
  } catch (const Exception& e) {
    FJournalEvenements->AjouterEvenement(
        {u"HIST"}, kNiveauErreur,
        Format(
            ChargerChaine(ServiceASGestionUtilisateurs_RS_EchecCreationPremierSuperAdministrateur),
            {e.Message()}));
    // Rethrows the same exception with its real type; the journal entry does not replace the error
    // the caller receives.
    throw;
  }
  // Outside the try, so an error while writing this entry is not recorded as a failed creation.
  FJournalEvenements->AjouterEvenement(
      {u"HIST"}, kNiveauInformation,
      Format(ChargerChaine(ServiceASGestionUtilisateurs_RS_CreationPremierSuperAdministrateur),
             {ANom, APrenom}));
}
