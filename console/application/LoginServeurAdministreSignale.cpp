/*
 * Logs the user in to an administered server whose entity is locked, first without asking for
 * anything, then through a login dialog, and unlocks the entity once that succeeds. Both routes
 * end alike: an answer from the server is deciphered, the secret in it becomes the channel's key,
 * and SeLoguer then yields the token handed to the login subscribers. When the automatic login
 * reports that a first superadministrator is needed, one is created and a session is opened again
 * under that account. FVerrouille, FLoginMemorise and the stored credentials carry the state
 * between these steps.
 */
#include <exception>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASGestionUtilisateurs.h"
#include "console/application/FicheCreationNouvelUtilisateur.h"
#include "console/application/GestionServeurAdministreSignale.h"
#include "console/coquille/Fiche_VerificationMDP.h"
#include "console/coquille/VerrouillageAdminAS.h"

KZ_CHAINE_RESSOURCE(LoginServeurAdministreSignale, TitreLogin, u"Authentification");
KZ_CHAINE_RESSOURCE(LoginServeurAdministreSignale, LoginBloque,
                    u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez "
                    u"réessayer plus tard.");
KZ_CHAINE_RESSOURCE(LoginServeurAdministreSignale, ServeurNonAuthentique,
                    u"Ce serveur n'est pas authentique, veuillez contacter votre administrateur.");
KZ_CHAINE_RESSOURCE(LoginServeurAdministreSignale, TitreCreationSuperAdministrateur,
                    u"Création d'un superadministrateur");
KZ_CHAINE_RESSOURCE(LoginServeurAdministreSignale, ExplicationCreationSuperAdministrateur,
                    u"La mise en service de la base nécessite la création d'au moins un "
                    u"superadministrateur qui aura tous les droits sur la base et ses "
                    u"données.\r\nMerci de renseigner tous les champs ci-dessous afin de créer le "
                    u"premier superadministrateur.");

namespace {

// Counted within one call of Authentifier; the next call starts again from zero.
constexpr int kTentativesLogin = 3;

// The relay's deciphered answer, the server trusted only when it reads as one.
void LireReponseAuthentique(const IPtr<IChiffreur>& ACle, const TBytes& AChiffre,
                            TypeReponseAuthentificationASUtilisateur& AReponse) {
  // Receives the channel's secret in clear, so the guard is set before the buffer is filled and
  // wipes it when an exception leaves too.
  TBytes clair;
  TEffacementEnFin effacement(clair);
  // A wrong key and a malformed answer end in the same error; parsing is tried only on bytes that
  // were deciphered.
  if (!ACle->EssayerDechiffrer(AChiffre, clair) || !LireReponseAuthentification(clair, AReponse))
    throw Exception(ChargerChaine(LoginServeurAdministreSignale_RS_ServeurNonAuthentique));
}

// The console's lock decides for its entities; without it the entity locks itself.
void AppliquerVerrouillageIU(TGestionServeurAdministreSignale& AEntite, bool AVerrou) {
  if (const IPtr<IVerrouillageAdminAS> verrouillage =
          As<IVerrouillageAdminAS>(AEntite.GetVerrouillage()))
    verrouillage->VerrouillerServeur(IPtr<IInterface>(AEntite.CommeInterface()), AVerrou);
  else
    AEntite.SetVerrouille(AVerrou);
}

IPtr<IAbonneEvenementLoginServeurAdministre> AbonnesLogin(TGestionServeurAdministreSignale& AEntite) {
  return AEntite.GetInvocateurEvenementsLogin()
      ->GetInvocateurDe<IAbonneEvenementLoginServeurAdministre>();
}

}  // namespace

// An entity already unlocked skips the login and reaches the last steps with an empty login. False
// comes back when the relay is away, the dialog is cancelled, the attempts run out or the first
// superadministrator is not created; otherwise FVerrouille decides at the end.
bool TGestionServeurAdministreSignale::Authentifier() {
  TypeLoginOffusque login;
  if (FVerrouille) {
    // Nobody to ask for a login while the relay is away.
    if (!FInterlocuteurServeur) return false;
    TypeJetonLogin jeton;
    uint32_t ident = 0;
    bool necessiteCreation = false;
    const bool dialogue = TenterAuthentificationAutomatique(jeton, ident, necessiteCreation);
    // Asked for only after an automatic login: one made through the dialog does not lead to the
    // creation.
    const bool creationDemandee =
        !dialogue && necessiteCreation && GetAvecCreationSuperAdministrateur();
    // Attempts: a wrong password uses one, a refusal none; cancelling ends the login.
    bool connecte = !dialogue;
    // With three wrong passwords tentatives goes 0, 1, 2, 3, and the fourth pass returns false
    // before a dialog opens.
    for (int tentatives = 0; !connecte;) {
      if (tentatives == kTentativesLogin) return false;
      String saisi;
      String motDePasse;
      TEffacementEnFin effacement(motDePasse);
      const String memorise = FLoginMemorise.ValeurOffusquee.empty()
                                  ? String()
                                  : FLoginMemorise.GetLoginEnClair();
      if (!SaisirLoginMotDePasse(ChargerChaine(LoginServeurAdministreSignale_RS_TitreLogin),
                                 GetLibelle(), memorise, saisi, motDePasse))
        return false;
      // Kept before the attempt, so that after a failure the dialog is given the login just typed.
      FLoginMemorise = saisi.empty() ? TypeLoginOffusque() : TypeLoginOffusque::Create(saisi);
      try {
        SeLoguerSurServeur(saisi, motDePasse, jeton, ident);
        MemoriserCredits(saisi, motDePasse);
        login = FLoginMemorise;
        connecte = true;
      } catch (const ESAEchecAuthentification& e) {
        // ESAEchecAuthentification covers an empty answer to the password as well as a refusal by
        // SeLoguer. Other errors, such as a blocked login, are shown below and leave the count as
        // it is.
        ++tentatives;
        InformationSimple(e.Message(), GetLibelle());
      } catch (const std::exception& e) {
        InformationSimple(MessageException(e), GetLibelle());
      }
    }
    // The lock is read again after the dialog and the calls: the success is announced only for an
    // entity still locked.
    if (FVerrouille) AbonnesLogin(*this)->SurReussiteLogin(login, jeton, ident);
    if (creationDemandee) {
      bool cree = false;
      try {
        cree = CreerPremierSuperAdministrateur();
      } catch (const std::exception& e) {
        ErreurSimple(MessageException(e));
      }
      if (!cree) {
        AppliquerVerrouillageIU(*this, true);
        return false;
      }
      // The creation has stored the new account's credentials. Their login replaces the empty one
      // left by the automatic login, for the subscribers below and for the next dialog.
      login = GetLoginStocke();
      ReconnecterAvecCreditsStockes(true);
      FLoginMemorise = login;
    }
  }
  AbonnesLogin(*this)->SurMemorisationLogin(login);
  AppliquerVerrouillageIU(*this, false);
  // Read back rather than assumed, since the console's lock, when there is one, is what decides.
  return !FVerrouille;
}

// The password is not passed to the service: it only enters the key that enciphers the bytes given
// by InitialiserLogin. Failures are exceptions, and their type matters, as Authentifier counts
// ESAEchecAuthentification alone as an attempt.
void TGestionServeurAdministreSignale::SeLoguerSurServeur(const String& ALogin,
                                                          const String& AMotDePasse,
                                                          TypeJetonLogin& AJeton,
                                                          uint32_t& AIdentUtilisateur) {
  // Held: a disconnection during the calls leaves the channel to key as it was.
  const IPtr<IInterlocuteur> serveur = FInterlocuteurServeur;
  const IPtr<IServiceASAuthentification> service = GetService<IServiceASAuthentification>();
  TBytes donnees = service->InitialiserLogin();
  if (donnees.empty()) throw Exception(ChargerChaine(LoginServeurAdministreSignale_RS_LoginBloque));
  const TypeLoginOffusque login = TypeLoginOffusque::Create(ALogin);
  const TypeReponseIdentificationASUtilisateur identification =
      service->IdentifierUtilisateur(donnees, HacherLoginOffusque(login));
  // The same key serves both ways: it enciphers donnees as proof of the password, then deciphers
  // the server's answer, which a server without that key could not have produced.
  const IPtr<IChiffreur> cle = ChiffreurDefiAuthentification(
      login, TypeMotDePasseOffusque::Create(AMotDePasse), identification);
  const TBytes chiffre = service->AuthentifierUtilisateur(donnees, cle->Chiffrer(donnees));
  if (chiffre.empty()) throw ESAEchecAuthentification(String());
  TypeReponseAuthentificationASUtilisateur reponse;
  LireReponseAuthentique(cle, chiffre, reponse);
  // Must come before SeLoguer, so that this call and the token it returns go over the keyed
  // channel.
  DefinirCleCanalOuErreur(serveur, reponse.SecretChiffrement);
  String refus;
  if (!service->SeLoguer(donnees, AJeton, refus)) throw ESAEchecAuthentification(refus);
  // Set last: after a failure the caller's identifier is unchanged.
  AIdentUtilisateur = reponse.IdentUtilisateur;
}

// True asks the caller for the dialog. False means no dialog, either because the login is done or
// because the entity offers no authentication service; in the second case the token and identifier
// stay as the caller made them.
bool TGestionServeurAdministreSignale::TenterAuthentificationAutomatique(
    TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur,
    bool& ANecessiteCreationSuperAdministrateur) {
  ANecessiteCreationSuperAdministrateur = false;
  IPtr<IServiceASAuthentification> service;
  if (!TryGetService(service)) return false;
  const IPtr<IInterlocuteur> serveur = FInterlocuteurServeur;
  try {
    TBytes donnees;
    const TBytes chiffre = service->AuthentificationNecessaire(false, donnees);
    // No answer means that the server wants a login and password.
    if (chiffre.empty()) return true;
    // No password exists here to derive a key from, so the answer is read with the key held by the
    // program, in clear only until this block ends.
    TBytes cle = Desoffusquer(CleReponseAuthentificationOffusquee());
    TEffacementEnFin effacement(cle);
    TypeReponseAuthentificationASUtilisateur reponse;
    LireReponseAuthentique(CreerChiffreurAES(cle, std::nullopt), chiffre, reponse);
    DefinirCleCanalOuErreur(serveur, reponse.SecretChiffrement);
    // Replaces credentials kept from an earlier login, which do not belong to this session; done
    // before SeLoguer, so a refusal leaves none either.
    MemoriserCredits({}, {});
    String refus;
    if (!service->SeLoguer(donnees, AJeton, refus)) {
      InformationSimple(refus, GetLibelle());
      return true;
    }
    AIdentUtilisateur = reponse.IdentUtilisateur;
    ANecessiteCreationSuperAdministrateur = reponse.NecessiteCreationSuperAdministrateur;
    return false;
  } catch (const std::exception&) {
    // The dialog's login says what went wrong.
    return true;
  }
}

// Repeats the form until the server accepts the account or the user cancels, which returns false.
// The password rules are fetched once, from the server, before the first form.
bool TGestionServeurAdministreSignale::CreerPremierSuperAdministrateur() {
  const IPtr<IServiceASGestionUtilisateurs> service = GetService<IServiceASGestionUtilisateurs>();
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse regles;
  service->RecupererOptionsGenerationMotDePasse(tailleMin, regles);
  String nom;
  String prenom;
  TypeLoginOffusque login;
  TypeMotDePasseOffusque motDePasse;
  for (;;) {
    if (!TFicheCreationNouvelUtilisateur::SaisirNouvelUtilisateur(
            ChargerChaine(LoginServeurAdministreSignale_RS_TitreCreationSuperAdministrateur),
            ChargerChaine(LoginServeurAdministreSignale_RS_ExplicationCreationSuperAdministrateur),
            regles, tailleMin, *GetInformationApplication(), nom, prenom, login, motDePasse))
      return false;
    try {
      service->CreerPremierSuperAdministrateur(nom, prenom, login, motDePasse);
      // ReconnecterAvecCreditsStockes logs in from the stored credentials, so the new account's
      // must be there before true is returned.
      String motDePasseEnClair = motDePasse.GetMotDePasseEnClair();
      TEffacementEnFin effacement(motDePasseEnClair);
      MemoriserCredits(login.GetLoginEnClair(), motDePasseEnClair);
      return true;
    } catch (const std::exception& e) {
      ErreurSimple(MessageException(e));
    }
  }
}

// Throws nothing to its caller for a failed login: missing credentials or a standard exception
// lock the entity instead.
void TGestionServeurAdministreSignale::ReconnecterAvecCreditsStockes(bool ANotifier) {
  try {
    String login;
    String motDePasse;
    TEffacementEnFin effacement(motDePasse);
    if (!ExtraireCredits(login, motDePasse)) {
      AppliquerVerrouillageIU(*this, true);
      return;
    }
    SetActualisationActive(false);
    // Turns the refresh on again however the block is left. On an exception its destructor runs
    // before the handler below, so the refresh is already active when the entity is locked.
    struct TReprise {
      TGestionServeurAdministreSignale& Entite;
      ~TReprise() { Entite.SetActualisationActive(true); }
    } reprise{*this};
    // The current session ends before the new login, with the refresh stopped so that it does not
    // run between the two.
    GetSessions()->FermerSessionCourante();
    TypeJetonLogin jeton;
    uint32_t ident = 0;
    SeLoguerSurServeur(login, motDePasse, jeton, ident);
    if (ANotifier)
      AbonnesLogin(*this)->SurReussiteLogin(TypeLoginOffusque::Create(login), jeton, ident);
  } catch (const std::exception&) {
    AppliquerVerrouillageIU(*this, true);
  }
}
