/*
 * Logs the relay in to the main server and out again. SeLoguer runs a fixed exchange: opaque data
 * from the server, identification, authentication by encrypting that data, channel key, then the
 * login itself. A success opens a local session and reloads the user database replica; the result,
 * good or bad, is then published to the login events. Deloguer takes down the channel key, the
 * reconnection token and the session. The token in FIdentifiantsSource is carried from one login
 * to the next.
 */
#include "relay/lien/GestionnaireLoginClientVesk.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"

KZ_CHAINE_RESSOURCE(GestionnaireLoginClientVesk, AuthentificationSuspendue,
                    u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez "
                    u"réessayer plus tard.");

// ASessions, APublication and ABaseUtilisateurs may be null: the step that needs one is then
// skipped, or uses a default value. AInformationApplication and AFournisseur are used without a
// test and must be set.
TGestionnaireLoginClientVesk::TGestionnaireLoginClientVesk(
    IPtr<IInformationApplication> AInformationApplication,
    IPtr<IGestionSessionsUtilisateurs> ASessions, IPtr<IInfosPublicationEnCours> APublication,
    IPtr<TGestionBaseUtilisateurs> ABaseUtilisateurs, IPtr<IFournisseurInterlocuteur> AFournisseur)
    : TImplemente(true),
      FInformationApplication(std::move(AInformationApplication)),
      FSessions(std::move(ASessions)),
      FPublication(std::move(APublication)),
      FBaseUtilisateurs(std::move(ABaseUtilisateurs)),
      FFournisseur(std::move(AFournisseur)) {}

IPtr<IServiceLoginVesk> ServiceLoginServeurPrincipal(IInterlocuteur& AServeur) {
  const IPtr<IServiceLoginVesk> service =
      AServeur.GetListeProxies().TryGetService<IServiceLoginVesk>();
  if (!service) LeverProxyNonRecense(IServiceLoginVesk::IID);
  return service;
}

void MemoriserInfosLoginServiceServeurPrincipal(IInterlocuteur& AServeur, StringView AIdentService,
                                                const TypeLoginOffusque& ALogin,
                                                const TypeMotDePasseOffusque& AEmpreinteNumerique) {
  ServiceLoginServeurPrincipal(AServeur)->MemoriserInfosLoginService(String(AIdentService), ALogin,
                                                                     AEmpreinteNumerique);
}

IPtr<IServiceLoginVesk> TGestionnaireLoginClientVesk::GetServiceLogin(
    IInterlocuteur& AInterlocuteur) {
  return ServiceLoginServeurPrincipal(AInterlocuteur);
}

void TGestionnaireLoginClientVesk::ChiffrerCanal(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                 const TBytes& ASecret) {
  DefinirCleCanalOuErreur(AInterlocuteur, ASecret);
}

void TGestionnaireLoginClientVesk::AnnulerChiffrementCanal(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  EffacerCleCanalOuErreur(AInterlocuteur);
}

TypeResultatReponseLogin TGestionnaireLoginClientVesk::SeLoguer(
    const IPtr<IInfosLogin>& AInfos, TypeStatutConnexion& AStatutObtenu,
    TypeMotDePasseOffusque& ATokenReconnexion) {
  const IPtr<IInfosLoginVesk> infos = As<IInfosLoginVesk>(AInfos);
  // Cleared first, so a refused or failed login can't leave an earlier token with the caller.
  ATokenReconnexion = {};
  const IPtr<IInterlocuteur> serveur = FFournisseur->GetInterlocuteur(kRoleServeurPrincipal);
  const IPtr<IServiceLoginVesk> service = GetServiceLogin(*serveur);
  const uint32_t identServeurDonnees =
      FPublication ? FPublication->GetIdentServeurDonnees(true) : 0;

  TBytes donneesOpaques = service->InitialiserLogin(
      FInformationApplication->GetGenreApplication(), FInformationApplication->GetProduit(),
      infos->GetModeLogin(), infos->GetMethodeLogin(), infos->GetGUIDService(),
      infos->GetGenreBaseDemandee(), infos->GetIdentifiantBase(), identServeurDonnees,
      infos->GetContexte());
  // An empty answer means that no authentication can start now. It is raised as an exception, so
  // no login event is published for it.
  if (donneesOpaques.empty())
    throw Exception(ChargerChaine(GestionnaireLoginClientVesk_RS_AuthentificationSuspendue));

  // The login goes out hashed; the answer brings the salt and the comparison modes from which the
  // key is built.
  const TypeReponseIdentificationUtilisateurLoginVesk identification =
      service->IdentifierUtilisateur(donneesOpaques, HacherLoginOffusque(infos->GetLogin()));
  TypeMotDePasseOffusque empreinte = infos->GetEmpreinteMotDePasse();
  // A ready-made digest takes precedence, and the password is then not read: a service that has
  // only its fingerprint can log in this way.
  if (empreinte.ValeurOffusquee.empty())
    empreinte = HacherMotDePasse(infos->GetMotDePasse(), identification.AleaPourEmpreinteMotDePasse,
                                 !identification.ModeComparaisonMotDePasse.EstVide());
  const IPtr<IChiffreur> cle = ChiffreurDepuisLoginEtMotDePasse(
      infos->GetLogin(), identification.ModeComparaisonLogin, empreinte);

  // Assumed wrong until proved right: an empty reply, one that doesn't decrypt and one that
  // doesn't parse all end as RRL_MotDePasseIncorrect.
  TypeResultatReponseLogin resultat = RRL_MotDePasseIncorrect;
  TypeReponseAuthentificationUtilisateur authentification;
  // The proof is the opaque data encrypted under the key; neither the password nor its digest is
  // an argument of the call. The same key must then open the reply.
  const TBytes reponse =
      service->AuthentifierUtilisateur(donneesOpaques, cle->Chiffrer(donneesOpaques));
  TBytes clair;
  if (!reponse.empty() && cle->EssayerDechiffrer(reponse, clair) &&
      LireReponseAuthentificationUtilisateur(clair, authentification)) {
    resultat = RRL_LoginOk;
    infos->SetUtilisateur(authentification.GenreUtilisateur, authentification.IdentUtilisateur);
    // Set before the SeLoguer call below, which thus finds the channel key already in place.
    ChiffrerCanal(serveur, authentification.SecretChiffrement);
  }

  // With a wrong password, for example, the block below is skipped: the caller gets this default
  // status, jeton stays zero, no session is opened, and the event still carries
  // RRL_MotDePasseIncorrect.
  AStatutObtenu = TypeStatutConnexion{};
  bool retrogradeEnConsult = false;
  TGUID jeton{};
  if (resultat == RRL_LoginOk) {
    TypeInfosIHMSecurisationCompte securisation;
    // A proven password can still be refused here, and resultat then takes the server's refusal.
    resultat = service->SeLoguer(
        infos->GetStatutDemande(), infos->GetDemanderJeton(), TypeMotDePasseOffusque{},
        FIdentifiantsSource.FIdentifiantSysteme, FIdentifiantsSource.FAnciensIdentifiantsSysteme,
        FIdentifiantsSource.FJetonReconnexionDoubleAuth, donneesOpaques, ATokenReconnexion,
        AStatutObtenu, retrogradeEnConsult, jeton, securisation);
    if (resultat == RRL_LoginOk) {
      // Kept for the next SeLoguer, which sends it back; Deloguer erases it.
      FIdentifiantsSource.FJetonReconnexionDoubleAuth =
          securisation.Infos.FJetonReconnexionDoubleAuth;
      // No account-securing handler in the relay: the login always stands.
      OuvrirSession(serveur, *infos, AStatutObtenu, jeton);
      RecupererBaseUtilisateurs();
    }
  }

  // Published for refusals as well as successes, and last, so that on success subscribers run
  // after the session and replica steps. An exception in an earlier step skips it.
  if (FEvenements)
    FEvenements->GetInvocateurs().GetInvocateur<TEvenementReponseLoginClient>()->GetInvocateur()(
        authentification.GenreUtilisateur, authentification.IdentUtilisateur,
        infos->GetStatutDemande(), AStatutObtenu, retrogradeEnConsult, resultat, String());
  return resultat;
}

void TGestionnaireLoginClientVesk::OuvrirSession(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                 IInfosLoginVesk& AInfos,
                                                 TypeStatutConnexion AStatutObtenu,
                                                 const TGUID& AJeton) {
  if (!FSessions) return;
  // The process's own login, marked local: it is not a connected client of this relay.
  FSessions->OuvrirSessionClientExecutable(
      FInformationApplication->GetProduit(), FInformationApplication->GetGenreApplication(),
      FInformationApplication->GetVersionApplication(), u"", true, TGUID{}, true, AJeton,
      NouveauGuid(), AInterlocuteur->GetIdentifiant(), AInterlocuteur,
      static_cast<uint8_t>(AInfos.GetStatutDemande()), static_cast<uint8_t>(AStatutObtenu),
      AInfos.GetGenreUtilisateur(), AInfos.GetIdentUtilisateur(), 0, AInfos.GetModeLogin(), true,
      0);
}

void TGestionnaireLoginClientVesk::RecupererBaseUtilisateurs() {
  if (!FBaseUtilisateurs) return;
  FBaseUtilisateurs->RechargerReplique(FFournisseur->GetInterlocuteur(kRoleServeurPrincipal));
}

TGUID TGestionnaireLoginClientVesk::RetrouverJetonLogin(uint32_t AIdentServeurDonnees,
                                                        TypeProduitMorvane AProduit,
                                                        TypeGenreApplicationVesk AGenreApplication,
                                                        TypeStatutConnexion AStatut,
                                                        uint8_t AGenreUtilisateur,
                                                        uint32_t AIdentUtilisateur) {
  const IPtr<IInterlocuteur> serveur = FFournisseur->GetInterlocuteur(kRoleServeurPrincipal);
  return GetServiceLogin(*serveur)->RetrouverJetonLogin(AIdentServeurDonnees, AProduit,
                                                        AGenreApplication, AStatut,
                                                        AGenreUtilisateur, AIdentUtilisateur);
}

void TGestionnaireLoginClientVesk::SeDeloguer() {
  TypeIdSession session{};
  // Without a session registry a default identifier is sent, and the logout is still attempted.
  if (FSessions) session = FSessions->GetIdSessionCourante();
  Deloguer(session);
}

// Three separate guards, so that a failure at one stage doesn't keep the later ones from running;
// standard exceptions stop here and the caller isn't told of them.
void TGestionnaireLoginClientVesk::Deloguer(const TypeIdSession& AIdSession) {
  try {
    // This lookup may give null: the remote part is then skipped and the local clearing goes on.
    if (const IPtr<IInterlocuteur> serveur =
            FFournisseur->TrouverInterlocuteur(kRoleServeurPrincipal)) {
      GetServiceLogin(*serveur)->SeDeloguer(AIdSession);
      AnnulerChiffrementCanal(serveur);
    }
  } catch (const std::exception&) {
    // The main server may be gone: the relay's side is cleared all the same.
  }
  FIdentifiantsSource.FJetonReconnexionDoubleAuth = {};
  try {
    if (FSessions) FSessions->FermerSessionCourante();
  } catch (const std::exception&) {
  }
  // Subscribers are told last, when the token is gone and the closing of the session has been
  // tried.
  try {
    if (FEvenements)
      FEvenements->GetInvocateurs()
          .GetInvocateur<TEvenementAnnulationLoginClient>()
          ->GetInvocateur()();
  } catch (const std::exception&) {
  }
}
