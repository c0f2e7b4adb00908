#pragma once

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Securite/Droits/ModeDeLogin.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/Systeme/Versions.h"
#include "relay/base/CallbackFinFabricationFlux.h"
#include "relay/utilisateurs/GroupesUtilisateurs.h"
#include "relay/utilisateurs/ServeursDonnees.h"
#include "relay/utilisateurs/ServicesBaseUtilisateurs.h"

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
KZ_INTERFACE_INVOCABLE(IServiceImportBaseUtilisateurs, "{03638431-D4AB-4983-9913-2CD19A3CC7D0}",
                       IInterface,
                       (FusionnerDonnees, IPtr<IResultat>, (Const, TBytes, ABaseUtilisateurs),
                        (Valeur, TypeGenresClientMetier, AGenresClientMetierSupportes),
                        (Valeur, TypeOptionsRecuperation, AOptionsRecuperation),
                        (Out, uint32_t, ANbGroupesUtilisateursCrees),
                        (Out, uint32_t, ANbGroupesUtilisateursModifies),
                        (Out, uint32_t, ANbUtilisateursCrees),
                        (Out, uint32_t, ANbUtilisateursModifies)));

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
// the program's modules.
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

KZ_INTERFACE_INVOCABLE(IServiceSignalementCallbackPasserelle,
                       "{A4792B75-A222-4CCA-A675-5B4323203D36}", IInterface,
                       (SignalerNouvellePasserelleLogin, void,
                        (Const, TGUID, AIdentifiantPasserelle),
                        (Const, IPtr<ICallbackPasserelleLogin>, ACallbackLogin)));
