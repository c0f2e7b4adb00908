#pragma once

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Securite/Droits/ModeDeLogin.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"
#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"
#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/ServicesServeur/ReponsesLogin.h"
#include "CommunProduits/Systeme/Versions.h"
#include "relay/base/Fichier/CallbackFinFabricationFlux.h"
#include "relay/base/Fichier/GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "relay/utilisateurs/GroupesUtilisateurs.h"
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"
#include "relay/utilisateurs/PolitiquesSecurite.h"
#include "relay/utilisateurs/ServeursDonnees.h"
#include "relay/utilisateurs/SourcesIdentification.h"

// The main server's interfaces that the relay's replica of the user base calls or receives, shared
// by the relay and the stand-in main server. The main server lies outside this program: the GUIDs,
// slot orders and ordinals below are part of the wire format.

using TypeGenresClientMetier = TEnsembleDe<TypeGenreClientMetier>;

// What an import may do; travels as a one-byte set.
enum TypeOptionRecuperation : uint8_t {
  OR_Creer,
  OR_MettreAJour,
  OR_UtilisateurOrphelin,
  OR_PolitiquesSecurite
};
KZ_DECRIRE_ENUMERATION(TypeOptionRecuperation, OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin,
                       OR_PolitiquesSecurite)
using TypeOptionsRecuperation = TEnsembleDe<TypeOptionRecuperation>;

// The image of the main server's user database: the database stream, then the server states.
// AIdCibleCommandesModification is the replica's endpoint that the main server's command
// notifications are sent to; the callback is told once the image is built.
KZ_INTERFACE_INVOCABLE(IServiceRecupBaseUtilisateurs, "{36EB0F29-70FF-42FF-953B-CBBAC0981170}",
                       IInterface,
                       (RecupererBaseUtilisateurs, TBytes,
                        (Const, TGUID, AIdCibleCommandesModification),
                        (Const, IPtr<ICallbackFinFabricationFlux>, ACallbackFinFabricationFlux)));

// Merges a user-database file into the main server's base; the counts are informative.
KZ_INTERFACE_INVOCABLE(
    IServiceImportBaseUtilisateurs, "{03638431-D4AB-4983-9913-2CD19A3CC7D0}", IInterface,
    (FusionnerDonnees, IPtr<IResultat>, (Const, TBytes, ABaseUtilisateurs),
     (Valeur, TypeGenresClientMetier, AGenresClientMetierSupportes),
     (Valeur, TypeOptionsRecuperation, AOptionsRecuperation),
     (Out, uint32_t, ANbGroupesUtilisateursCrees), (Out, uint32_t, ANbGroupesUtilisateursModifies),
     (Out, uint32_t, ANbUtilisateursCrees), (Out, uint32_t, ANbUtilisateursModifies)));

// Tells the main server that this replica closes.
KZ_INTERFACE_INVOCABLE(IServiceSignalementNetBaseDistante, "{731A1497-B035-411A-9EC9-0CEE57956283}",
                       IInterface, (SignalerFermeture, void));

// Server states notified by the main server; AUtilisePar holds the 16 bytes of a GUID.
KZ_INTERFACE_INVOCABLE(INotifieurCSModificationDonneesRAMUTI,
                       "{FCC3F918-EAC3-400E-BCF5-EBDC47F39E50}", IInterface,
                       (SurModificationEtatServeurDonnees, void,
                        (Valeur, TNumeroServeurDonnees, ANumeroServeurDonnees),
                        (Valeur, TypeEtatServeur, AEtat), (Const, TBytes, AUtilisePar)),
                       (SurModificationEtatServeurSecondaire, void,
                        (Valeur, TNumeroServeurSecondaire, ANumeroServeurSecondaire),
                        (Valeur, TypeEtatServeur, AEtat), (Const, TBytes, AUtilisePar)));

// The declarations of the interfaces above and of the image's callback, once per process, after
// the program's modules (a test program's fixtures may each ask).
void EnregistrerInterfacesServeurPrincipal();

// The main server's notices and callbacks of the relay's link. A disconnection mode
// (TypeModeDeconnexionApplicatif) travels as its byte.

// Which base the main server publishes. In remote calls: 4 + 4 bytes of padding, three strings of
// 8, a Boolean; 40 in all.
struct TypeInfosPublicationEnCours {
  uint32_t IdentServeurDonnees = 0;
  String IdentifiantBase;
  String NomPlanning;
  String NomBase;
  bool EstBaseClient = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeInfosPublicationEnCours, KZ_CHAMP(IdentServeurDonnees),
                          KZ_CHAMP(IdentifiantBase), KZ_CHAMP(NomPlanning), KZ_CHAMP(NomBase),
                          KZ_CHAMP(EstBaseClient))
KZ_ENREGISTREMENT_INVOCABLE(TypeInfosPublicationEnCours, 40, (IdentServeurDonnees, 0),
                            (IdentifiantBase, 8), (NomPlanning, 16), (NomBase, 24),
                            (EstBaseClient, 32))

KZ_INTERFACE_INVOCABLE(INotifCSInfosPublicationEnCours, "{009B50D3-E966-4E55-A809-EA0C15A431F6}",
                       IInterface,
                       (SurModification, void,
                        (Const, TypeInfosPublicationEnCours, AConfiguration)));

KZ_INTERFACE_INVOCABLE(INotifCSDeconnexion, "{A8BD91F6-3353-4889-A821-8AC757B65663}", IInterface,
                       (SurDeconnexionImminente, void, (Valeur, uint8_t, aMode)),
                       (SurNotificationBlacklistage, void, (Valeur, uint8_t, aMode),
                        (Valeur, int64_t, ADelaiAvantReconnexionMs)));

KZ_INTERFACE_INVOCABLE(ICallbackRaisonDeconnexion, "{46F9390B-08DF-4A71-9C63-614D06D18A59}",
                       IInterface, (SurDeconnexionParLeServeur, void, (Valeur, uint8_t, AMode)));

// Handed to the main server, it travels as a callback: the server calls the relay's object.
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackRaisonDeconnexion>>(
    IFournisseurSerialisateurs* AFournisseur);

KZ_INTERFACE_INVOCABLE(IServiceSignalementCallbackRaisonDeconnexion,
                       "{AAAAF087-42EB-4B92-91B0-DF43E91A7EAA}", IInterface,
                       (FournirCallback, void,
                        (Const, IPtr<ICallbackRaisonDeconnexion>, ACallback)));

// The relay as the gateway of its clients' logins: the main server tells it each step of a login
// that passes through it. Login results, security-code kinds and login protocols travel as their
// bytes.
KZ_INTERFACE_INVOCABLE(
    ICallbackPasserelleLogin, "{D0AEA11F-9FEB-4B7F-B74C-4D2D7385034B}", IInterface,
    (SignalerInitialiser, void, (Const, String, ANomCanal), (Const, TGUID, AIdInterlocuteurLogin),
     (Const, String, ANomServiceLogin), (Const, String, AContexte)),
    (SignalerReponseIdentificationClient, void, (Const, String, ANomCanal),
     (Const, TGUID, AIdInterlocuteurLogin), (Valeur, uint8_t, AReponseIdentification),
     (Valeur, uint8_t, AGenreUtilisateur), (Valeur, uint32_t, AIdentUtilisateur),
     (Const, String, AStrIdentite)),
    (SignalerReponseAuthentificationClient, void, (Const, String, ANomCanal),
     (Const, TGUID, AIdInterlocuteurLogin), (Valeur, uint8_t, AReponseAuthentification)),
    (SignalerVerificationCodePIN, void, (Const, String, ANomCanal),
     (Const, TGUID, AIdInterlocuteurLogin), (Valeur, bool, ASucces)),
    (SignalerVerificationCodeSecurite, void, (Valeur, uint8_t, AGenreCodeSecurite),
     (Const, String, ANomCanal), (Const, TGUID, AIdInterlocuteurLogin), (Valeur, bool, ASucces)),
    (SignalerReponseLoginClient, void, (Const, TGUID, AIdInterlocuteurLogin),
     (Const, String, ANomPoste), (Valeur, TypeProduitMorvane, AGenreProduit),
     (Valeur, TypeGenreApplicationVesk, AGenreClient), (Const, TypeVersion, AVersion),
     (Valeur, TypeStatutConnexion, AStatutDemande), (Valeur, TypeStatutConnexion, AStatutObtenu),
     (Valeur, bool, ARetrogradeEnConsult), (Valeur, uint8_t, AGenreUtilisateur),
     (Valeur, uint32_t, AIdentUtilisateur), (Valeur, uint8_t, AProtocoleLogin),
     (Valeur, TypeModeDeLogin, AModeDeLogin), (Const, TGUID, AJetonLogin),
     (Const, TypeMotDePasseOffusque, ATokenReconnexion), (Const, TGUID, AIdReconnexion)),
    (SignalerClientDelogue, void, (Const, TGUID, AIdInterlocuteurLogin),
     (Const, std::span<TGUID>, ASessionsAFermer)));

// Handed to the main server, it travels as a callback: the server calls the relay's gateway.
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackPasserelleLogin>>(
    IFournisseurSerialisateurs* AFournisseur);

KZ_INTERFACE_INVOCABLE(IServiceSignalementCallbackPasserelle,
                       "{A4792B75-A222-4CCA-A675-5B4323203D36}", IInterface,
                       (SignalerNouvellePasserelleLogin, void,
                        (Const, TGUID, AIdentifiantPasserelle),
                        (Const, IPtr<ICallbackPasserelleLogin>, ACallbackLogin)));

// The main server's login service, as the relay logs in to it like any client of the product.
// The opaque data travel back and forth unread by the relay; the password never travels, only the
// challenge ciphered with a key derived from the login and the password's digest.

enum TypeMethodeDeLogin : uint8_t { ML_Standard, ML_ServiceAuto, ML_ReloginAuto };
KZ_DECRIRE_ENUMERATION(TypeMethodeDeLogin, ML_Standard, ML_ServiceAuto, ML_ReloginAuto)

enum TypeDemandeJeton : uint8_t { DJ_Oui, DJ_Non, DJ_Forcee };
KZ_DECRIRE_ENUMERATION(TypeDemandeJeton, DJ_Oui, DJ_Non, DJ_Forcee)

enum TypeRaisonPersonnalisationMotDePasse : uint8_t {
  RPMDP_MdpInitial,
  RPMDP_ForcerPersonnalisation,
  RPMDP_Expiration
};
KZ_DECRIRE_ENUMERATION(TypeRaisonPersonnalisationMotDePasse, RPMDP_MdpInitial,
                       RPMDP_ForcerPersonnalisation, RPMDP_Expiration)

enum TypeContexteBaseClient : uint8_t { RUZ_BaseClient, RUZ_AuthentificationParTokenSAV };
KZ_DECRIRE_ENUMERATION(TypeContexteBaseClient, RUZ_BaseClient, RUZ_AuthentificationParTokenSAV)
using TypesContexteBaseClient = TEnsembleDe<TypeContexteBaseClient>;

enum TypeActionIHMSecurisationCompte : uint8_t {
  AIHMSC_PersonnalisationMotDePasse,
  AIHMSC_ChoixStrategie,
  AIHMSC_ChoixCodePINetSource,
  AIHMSC_SaisieCodePINetSource,
  AIHMSC_ReinitCodePINetSource,
  AIHMSC_SaisieSourcePourNotifSeulement
};
KZ_DECRIRE_ENUMERATION(TypeActionIHMSecurisationCompte, AIHMSC_PersonnalisationMotDePasse,
                       AIHMSC_ChoixStrategie, AIHMSC_ChoixCodePINetSource,
                       AIHMSC_SaisieCodePINetSource, AIHMSC_ReinitCodePINetSource,
                       AIHMSC_SaisieSourcePourNotifSeulement)
using TypeActionsIHMSecurisationCompte = TEnsembleDe<TypeActionIHMSecurisationCompte>;

struct TypeInfosSecurisationCompte {
  TypeLoginOffusque FLogin;
  String FNom;
  String FEmailOcculte;
  TypeActionsIHMSecurisationCompte FActions;
  TypeRaisonPersonnalisationMotDePasse FRaisonPersoMDP = RPMDP_MdpInitial;
  bool FReInitCodePINPossible = false;
  TypeMotDePasseOffusque FMotDePassePersonnalise;
  TypeModeGestionDoubleAuthentification FModeChoisi = MGDA_PasEncoreChoisi;
  TypeMotDePasseOffusque FCodePIN;
  TypeMotDePasseOffusque FCodeReinitPIN;
  TypeGenreSourceConnexion FGenreSourceConnexion = GSC_ClientLourd;
  TypeMotDePasseOffusque FIdentifiantSysteme;
  TypeMotDePasseOffusque FLibelleSysteme;
  TypeMotDePasseOffusque FLibelleSaisi;
  bool FAvecEnregistrementSource = false;
  bool FChangementStrategieImpose = false;
  TypeMotDePasseOffusque FJetonReconnexionDoubleAuth;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeInfosSecurisationCompte, 176, (FLogin, 0), (FNom, 16),
                            (FEmailOcculte, 24), (FActions, 32), (FRaisonPersoMDP, 33),
                            (FReInitCodePINPossible, 34), (FMotDePassePersonnalise, 40),
                            (FModeChoisi, 56), (FCodePIN, 64), (FCodeReinitPIN, 80),
                            (FGenreSourceConnexion, 96), (FIdentifiantSysteme, 104),
                            (FLibelleSysteme, 120), (FLibelleSaisi, 136),
                            (FAvecEnregistrementSource, 152), (FChangementStrategieImpose, 153),
                            (FJetonReconnexionDoubleAuth, 160))

// What the main server returns with a login for the account-securing screens.
struct TypeInfosIHMSecurisationCompte {
  TypeInfosSecurisationCompte Infos;
  TypeModesGestionDoubleAuthentification ModesPossibles;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsMotDePasse;
  TypesContexteBaseClient ContextesBaseClient;
  TBytes DefiPosteEmploye;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeInfosIHMSecurisationCompte, 200, (Infos, 0), (ModesPossibles, 176),
                            (TailleMinMotDePasse, 180), (OptionsMotDePasse, 184),
                            (ContextesBaseClient, 185), (DefiPosteEmploye, 192))

// How the relay normalises its login before deriving the challenge's key, how it normalises its
// password before digesting it (empty: as typed), and its salt.
struct TypeReponseIdentificationUtilisateurLoginVesk {
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeReponseIdentificationUtilisateurLoginVesk, 24,
                            (ModeComparaisonLogin, 0), (ModeComparaisonMotDePasse, 2),
                            (AleaPourEmpreinteMotDePasse, 8))

// The only login protocol the relay speaks.
enum TypeProtocoleLogin : uint8_t { PL_Vesk };
KZ_DECRIRE_ENUMERATION(TypeProtocoleLogin, PL_Vesk)

// What the main server's challenge answer deciphers to: [1 user genre][4 user ident,
// little-endian][the channel secret]. Shorter than 5 bytes does not decode.
struct TypeReponseAuthentificationUtilisateur {
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  TBytes SecretChiffrement;
};
bool LireReponseAuthentificationUtilisateur(std::span<const uint8_t> AOctets,
                                            TypeReponseAuthentificationUtilisateur& AReponse);
TBytes ReponseAuthentificationUtilisateurEnOctets(
    const TypeReponseAuthentificationUtilisateur& AReponse);

// The GUIDs of IServiceLogin, IServiceLoginVesk and IServiceLoginClientsServeursSecondaires were
// drawn for this system: like the others, they are part of the wire format.
KZ_INTERFACE_INVOCABLE(IServiceLogin, "{0BE245A0-453E-475B-93D8-64EA95992A6E}", IInterface);

// InitialiserLogin, IdentifierUtilisateur and AuthentifierUtilisateur travel under the built-in key
// (no channel key exists yet), SeLoguer with 0x800000; every other call under the session key.
// AuthentifierUtilisateur's answer deciphers, with the challenge's key, to [1 user genre]
// [4 user ident, little-endian][the channel secret].
KZ_INTERFACE_INVOCABLE(
    IServiceLoginVesk, "{74073CBC-8BC2-43F3-8107-F00ECF73B584}", IServiceLogin,
    (InitialiserLogin, TBytes, (Valeur, TypeGenreApplicationVesk, AGenreClient),
     (Valeur, TypeProduitMorvane, AGenreProduit), (Valeur, TypeModeDeLogin, AModeLogin),
     (Valeur, TypeMethodeDeLogin, AMethodeLogin), (Const, String, AGUIDService),
     (Valeur, TypeGenreBaseDemandee, AGenreBaseDemandee), (Const, String, AIdentifiantBase),
     (Valeur, uint32_t, AIdentServeurDonnees), (Const, String, AContexte)),
    (IdentifierUtilisateur, TypeReponseIdentificationUtilisateurLoginVesk,
     (Var, TBytes, ADonneesOpaques), (Const, TBytes, AEmpreinteLoginOffusquee)),
    (AuthentifierUtilisateur, TBytes, (Var, TBytes, ADonneesOpaques),
     (Const, TBytes, AReponseDefiAuthentification)),
    (SeLoguer, TypeResultatReponseLogin, (Valeur, TypeStatutConnexion, AStatutDemande),
     (Valeur, TypeDemandeJeton, ADemanderJeton), (Const, TypeMotDePasseOffusque, AJetonRelogin),
     (Const, TypeMotDePasseOffusque, AIdentifiantSystemeSourceConnexion),
     (Const, std::vector<TypeMotDePasseOffusque>, AAnciensIdentifiantsSystemeSourceConnexion),
     (Const, TypeMotDePasseOffusque, AJetonReconnexionDoubleAuth), (Const, TBytes, ADonneesOpaques),
     (Var, TypeMotDePasseOffusque, ATokenReconnexion), (Out, TypeStatutConnexion, AStatutObtenu),
     (Out, bool, ARetrogradeEnConsult), (Out, TGUID, AJetonObtenu),
     (Out, TypeInfosIHMSecurisationCompte, AInfosIHMSecurisationCompte)),
    (SeDeloguer, void, (Const, TGUID, AIdSession)),
    (GetJetonLogin, void, (Valeur, TypeGenreSession, AGenreSession),
     (Valeur, TypeProduitMorvane, AGenreProduit),
     (Valeur, TypeGenreApplicationVesk, AGenreApplication), (Const, TypeVersion, AVersion),
     (Valeur, TypeStatutConnexion, AStatutDemande), (Valeur, TypeStatutConnexion, AStatut),
     (Valeur, uint8_t, AGenreUtilisateur), (Valeur, uint32_t, AIdentUtilisateur),
     (Valeur, TypeProtocoleLogin, AProtocole), (Valeur, TypeModeDeLogin, AModeLogin),
     (Valeur, bool, AAttribuerNouveauJeton), (Valeur, bool, ACreerSession),
     (Const, String, ANomEspace), (Const, String, AIdentifiantReconnexion), (Var, TGUID, AJeton)),
    (RetrouverJetonLogin, TGUID, (Valeur, uint32_t, AIdentServeurDonnees),
     (Valeur, TypeProduitMorvane, AGenreProduit),
     (Valeur, TypeGenreApplicationVesk, AGenreApplication), (Valeur, TypeStatutConnexion, AStatut),
     (Valeur, uint8_t, AGenreUtilisateur), (Valeur, uint32_t, AIdentUtilisateur)),
    (MemoriserInfosLoginService, void, (Const, String, AIdentService),
     (Const, TypeLoginOffusque, ALogin), (Const, TypeMotDePasseOffusque, AEmpreinteNumerique)));

inline constexpr int32_t kAutorisationsSansCleSession = 0x100;
inline constexpr int32_t kAutorisationsLoginSansDonneesAnnexes = 0x800000;

// The login service's description as the main server publishes it, with the flags above: the
// caller's proxy takes them from there.
IPtr<IInfoServiceInvocable> DescriptionServiceLoginVesk();

KZ_INTERFACE_INVOCABLE(IServiceLoginClientsServeursSecondaires,
                       "{68CE2AC6-49DC-4C97-985E-842FFD842726}", IInterface,
                       (PartagerJetonLogin, void, (Const, TGUID, ANouvelIdInterlocuteurLogin),
                        (Const, TGUID, AJetonLogin)));

// The main server's secret exchanger: it alone holds the asymmetric key that wraps a database's
// symmetric secret. Ciphers come back as serialisable AES ciphers, their keys obfuscated only, so
// every call travels under the session key.
KZ_INTERFACE_INVOCABLE(
    IServiceChiffrementAsymSecretChiffrementSymetrique, "{D2FFC42D-6ACA-466C-9E6F-3410BC025190}",
    IInterface,
    (DechiffrerBlocClient, void, (Valeur, int32_t, AVersion), (Const, TBytes, AEmpreinteSecret),
     (Const, TBytes, AContenuChiffre), (Const, TypeTableauTailleCles, ATailleCles),
     (Valeur, int32_t, ATailleIV), (Out, TBytes, AEmpreinteSha1CertificatLu),
     (Out, TDateTime, ADateGenerationClesSym), (Out, TypeTableauChiffreurs, AChiffreursSymetrique)),
    (ChiffrerBlocSAVDureeLimitee, TBytes, (Const, TBytes, AContenuChiffreClient),
     (Const, TypeTableauTailleCles, ATailleCles), (Valeur, int32_t, ATailleIV),
     (Valeur, TDateTime, ADateFinValidite)),
    (ChiffrerBlocClient, TBytes,
     (Valeur, TypeStrategieCertificatChiffrement, AStrategieCertificatChiffrement),
     (Const, TBytes, AContenuChiffreClient), (Const, TypeTableauTailleCles, ATailleCles),
     (Valeur, int32_t, ATailleIV), (Var, TBytes, AEmpreinteSha1CertificatUtilise)),
    (GenererSecretChiffrementSymetrique, TBytes, (Const, TypeTableauTailleCles, ATailleCles),
     (Valeur, int32_t, ATailleIV),
     (Valeur, TypeStrategieCertificatChiffrement, AStrategieCertificatChiffrement),
     (Out, TBytes, AEmpreinteSha1CertificatUtilise),
     (Out, TypeTableauChiffreurs, AChiffreursSymetrique), (Out, TBytes, ABlocClient),
     (Out, TBytes, ABlocSAV)),
    (StrategieNecessiteRechiffrement, bool, (Const, TBytes, AEmpreinteSha1CertificatActuelle),
     (Valeur, TypeStrategieCertificatChiffrement, AStrategieCertificatChiffrement)),
    (EstDansUnContexteEmploye, bool),
    (DechiffrerBlocSAV, void, (Valeur, int32_t, AVersion), (Const, TBytes, AContenuChiffre),
     (Const, TypeTableauTailleCles, ATailleCles), (Valeur, int32_t, ATailleIV),
     (Out, TypeTableauChiffreurs, AChiffreursSymetrique)));

// Its declaration, once per process, after the program's modules.
void EnregistrerServiceChiffrementAsymServeurPrincipal();

// The relay's unit of both declarations; listed after ModuleNetBase.
extern const TModule ModuleInterfacesServeurPrincipal;
