#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Declarations/PaysDistribution.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The developer and test switches shared by the products ("Options CommunProduits"): debug mode,
// test addresses of the maker's web services, trace and simulation switches. One process-wide
// record read by code all over the program; defaults are the member initialisers (false, 0 and
// empty unless said). Nested records group options under the first part of their dotted paths.
// "VisioBigBlueButton.Cle" and "AideContextuelleDyn.ApiKey" are keys: never trace them.

enum class typeNiveauTrace : uint8_t { ntAucune, ntErreurs, ntEchanges, ntDetaillee };
KZ_DECRIRE_ENUMERATION(typeNiveauTrace, ntAucune, ntErreurs, ntEchanges, ntDetaillee)

enum class TypeSimulationAccidentCloud : uint8_t {
  saAucun,
  saServeurInjoignable,
  saReponseInvalide,
  saDelaiDepasse
};
KZ_DECRIRE_ENUMERATION(TypeSimulationAccidentCloud, saAucun, saServeurInjoignable,
                       saReponseInvalide, saDelaiDepasse)

enum class TypeUrlApiCPRO : uint8_t { uaProduction, uaQualification, uaDeveloppement };
KZ_DECRIRE_ENUMERATION(TypeUrlApiCPRO, uaProduction, uaQualification, uaDeveloppement)

// The shapes that several groups share.
struct TypeOptionsUrlTest {
  bool urltestactive = false;
  String urltest;
};
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsUrlTest,
                          KZ_CHAMP(urltestactive, DeclOption(u"utiliser l'adresse de test")),
                          KZ_CHAMP(urltest, DeclOption(u"adresse de test")))
struct TypeOptionsUrlActive {
  bool urlactive = false;
  String url;
};
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsUrlActive,
                          KZ_CHAMP(urlactive, DeclOption(u"utiliser l'adresse de test")),
                          KZ_CHAMP(url, DeclOption(u"adresse de test")))
struct TypeOptionsDemandeAcces {
  bool actif = false;
  bool urlactive = false;
  String url;
};
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsDemandeAcces, KZ_CHAMP(actif, DeclOption(u"actif")),
                          KZ_CHAMP(urlactive, DeclOption(u"utiliser l'adresse de test")),
                          KZ_CHAMP(url, DeclOption(u"adresse de test")))
struct TypeOptionsAdressesServeurs {
  bool active = false;
  bool urltestactive = false;
  String urltest;
};
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsAdressesServeurs, KZ_CHAMP(active, DeclOption(u"active")),
                          KZ_CHAMP(urltestactive, DeclOption(u"utiliser l'adresse de test")),
                          KZ_CHAMP(urltest, DeclOption(u"adresse de test")))

struct TypeOptionsCommunProduits {
  bool debug = false;
  bool autoriserlancementserveursansservicent = false;
  bool BackupAutoActif = false;
  bool MontrerErreurCalculMoyenne = false;
  String UrlExportAutoHebergement;
  bool ModeDemoServeurHTTP = false;
  bool ActiverDelegationsAuthentificationItalien = false;
  bool CreerUneCopieDesParamsUsrAuFormatXML = false;
  bool PublicationPhotoNonAutorise_Forcer = false;
  int32_t TemporisationCourrierSmtpARetenter = 0;
  bool SimulerMajDisponible = false;
  bool ActiverTraceBlacklistage = false;
  uint32_t IdentUtilisateurSimuleConsoleHebergement = 0;
  bool NotificationsTest = false;
  bool AideEnLigneTest = false;
  bool TracesSessionsUtilisateurs = false;
  bool TracesJetonWsFed = false;
  // The maker's gateway host is not known here: a reserved name that reaches no one.
  String UrlPasserelleNavigateur = u"https://passerelle.morvane.invalid/";
  bool ToujoursAutoriserSuppressionArchSauvPourVMFormation = false;
  bool DesactiverCacheBase = false;
  typeNiveauTrace ApiEmargement = typeNiveauTrace::ntAucune;
  bool ActiverAffichagePourIframeENT = false;
  int32_t DelaiGraceMotDePasseExpire = 0;
  bool AccueilENT = false;
  bool AccueilENT_ChiffrerAttributPage = false;
  bool MenuTransfererMail = false;
  TypeOptionsUrlTest demandeexportsts;
  TypeOptionsUrlTest demandeexportent;
  TypeOptionsUrlTest demandeAutorisationCommunication;
  TypeOptionsUrlTest demandeactivationnotification;
  TypeOptionsUrlTest infosdynserviceweb;
  TypeOptionsUrlActive EspaceClientTest;
  TypeOptionsUrlActive DemandeRappelTelephoniqueTest;
  TypeOptionsUrlActive DemandeAccesSecurisePageProfil;
  TypeOptionsUrlActive PropositionAmeliorationTest;
  TypeOptionsUrlActive RapportErreurTest;
  TypeOptionsUrlActive IdentiteNumeroClientTest;
  TypeOptionsUrlTest WebServiceRGPD;
  struct TypeApiNotifMail {
    bool urlunsubtestactive = false;
    String urlunsubtest;
  } ApiNotifMail;
  struct TypeGestionAppelAideEnLigne {
    bool urldevactive = false;
    String urldev;
  } GestionAppelAideEnLigne;
  struct TypeTracetacheauto {
    bool compactagebase = false;
    int32_t niveauarchivagebase = 0;
    int32_t niveausauvegardebase = 0;
  } tracetacheauto;
  struct TypeSMS {
    bool EnvoiServeur = false;
    bool Envoyer = false;
    bool TracerEnvoi = false;
    bool TracerReponse = false;
    bool ModeTest = false;
    String NomServeurTest;
    int32_t PortServeurTest = 0;
    String RacineServeurTest;
    int32_t NbSMSEnvoyesParPaquet = 0;
    int32_t NbSMSIDEnvoyesParPaquet = 0;
    bool RappelsParSMSSansVerifDate = false;
  } SMS;
  struct TypeServeurhttp {
    bool TracesThreadEcoute = false;
    bool SddlListeReservationsUrl = false;
  } serveurhttp;
  struct TypeSauvegardeserveur {
    bool autorisermodenormalcontextesavbaseclient = false;
    bool enminutes = false;
  } sauvegardeserveur;
  struct TypeTestsCharge {
    int32_t SeuilValidationME = 0;
  } TestsCharge;
  struct TypeApiMaileva {
    bool serveurAPIMailevaTest = false;
    String urltest;
    bool Archivage = false;
    bool AfficherFonctionnalite = false;
    bool EnvoyerAMaileva = false;
    typeNiveauTrace NiveauTrace = typeNiveauTrace::ntAucune;
  } ApiMaileva;
  struct TypeImpression {
    bool TraceCadre = false;
    bool TraceRectCanvas = false;
    bool ExportMdPDebug = false;
    bool ImportONDECorrection = false;
    bool ImportExportTest = false;
    int32_t NbMaxEMails = 0;
  } Impression;
  struct TypeSignatureElec {
    bool ModeOTP = false;
    bool FastActu = false;
    bool ForcerDateExpiration = false;
    int32_t NbJourDateExpirationForcee = 0;
  } SignatureElec;
  struct TypeSiteWebStatistiquesHeberges {
    String url;
    String urlServiceClientCAS;
  } SiteWebStatistiquesHeberges;
  struct TypeKiosquesRessourcesNumeriques {
    String RepertoirePersistanceXMLCatalogueClient;
  } KiosquesRessourcesNumeriques;
  struct TypePartenaires {
    bool debugWidget = false;
    bool forcerSansConfig = false;
    String repertoireFichiers;
  } Partenaires;
  struct TypeCourrierAssistance {
    bool urltestactive = false;
    String urltest;
    String emaildestinataire;
  } CourrierAssistance;
  TypeOptionsDemandeAcces DemandeAccesETS;
  TypeOptionsDemandeAcces DemandeAccesForum;
  struct TypeServeurCAS {
    int32_t DureeVieTicketService = 0;
  } ServeurCAS;
  struct TypeClientCASTest {
    bool declarationactive = false;
    String urlservice;
    String nompartenaire;
  } ClientCASTest;
  TypeOptionsAdressesServeurs NotifAdressesServeursConstatees;
  TypeOptionsAdressesServeurs RechercheAdressesServeurs;
  struct TypeNotifPushMobile {
    bool envoiRapide = false;
    int32_t frequence = 0;
  } NotifPushMobile;
  struct TypeRecuperationDonneesARD {
    bool Activer = false;
    bool UtiliserPartenaireTest = false;
  } RecuperationDonneesARD;
  struct TypeConsulationEmailEnvoye {
    bool UtiliseHtmlViewerPourVisuEmailEnvoye = false;
    bool UtiliseFauxStatutsPourVisuEmailEnvoye = false;
    bool AfficheBoutonListeDestUniquementSiNecessaire = false;
    bool AfficheColonnePieceJointe = false;
  } ConsulationEmailEnvoye;
  struct TypeCloud {
    bool TraceDetailleeApi = false;
    TypeSimulationAccidentCloud SimulerAccident = TypeSimulationAccidentCloud::saAucun;
  } Cloud;
  struct TypePersonnalisationBasesExemples {
    String MesBasesExemples;
    bool IgnorerBasesOfficielles = false;
    String LRepertoireSaveAs;
  } PersonnalisationBasesExemples;
  struct TypeHubDelegationAuthentification {
    String urlTestsActives;
    String urlTestConfiance;
    String urlTestHub;
  } HubDelegationAuthentification;
  struct TypeAideContextuelleDyn {
    TypeProduitsMorvane ProduitsActifs;
    TypePaysDistributions PaysDistributionActifs;
    bool urltestactive = false;
    String Url;
    String ApiKey;
  } AideContextuelleDyn;
  struct TypeVisioBigBlueButton {
    bool Active = false;
    String UrlAPI;
    String Cle;
    bool TraceBasNiveauActive = false;
  } VisioBigBlueButton;
  struct TypeApiCPRO {
    TypeUrlApiCPRO urlApiCPRO = TypeUrlApiCPRO::uaProduction;
    bool TracerEchangeCPROJournauxRest = false;
  } ApiCPRO;
  struct TypeApiDemandeAutorisationAssitanceTest {
    bool Active = false;
    String UrlAPI;
  } ApiDemandeAutorisationAssitanceTest;
  struct TypeFluxModelesConfigurationENT {
    bool DesactiverTelechargementAuto = false;
    bool UrlSimulationActive = false;
    String Url;
    int32_t DecalageTacheAuto = 0;
  } FluxModelesConfigurationENT;
  // Read by other subsystems: developers switch the country check of peers off.
  bool ControlerPays = true;
  bool VerifRegistreMenuVesk = true;
};

using TypeOptionsCommunProduitsApiNotifMail = TypeOptionsCommunProduits::TypeApiNotifMail;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsApiNotifMail,
                          KZ_CHAMP(urlunsubtestactive,
                                   DeclOption(u"utiliser l'adresse de test du désabonnement")),
                          KZ_CHAMP(urlunsubtest, DeclOption(u"adresse de test du désabonnement")))
using TypeOptionsCommunProduitsGestionAppelAideEnLigne =
    TypeOptionsCommunProduits::TypeGestionAppelAideEnLigne;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsGestionAppelAideEnLigne,
                          KZ_CHAMP(urldevactive,
                                   DeclOption(u"utiliser l'adresse de développement")),
                          KZ_CHAMP(urldev, DeclOption(u"adresse de développement")))
using TypeOptionsCommunProduitsTracetacheauto = TypeOptionsCommunProduits::TypeTracetacheauto;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsCommunProduitsTracetacheauto,
    KZ_CHAMP(compactagebase, DeclOption(u"trace le compactage automatique de la base")),
    KZ_CHAMP(niveauarchivagebase, DeclOption(u"niveau de trace de l'archivage de la base")),
    KZ_CHAMP(niveausauvegardebase, DeclOption(u"niveau de trace de la sauvegarde de la base")))
using TypeOptionsCommunProduitsSMS = TypeOptionsCommunProduits::TypeSMS;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsSMS,
                          KZ_CHAMP(EnvoiServeur, DeclOption(u"envoi des SMS par le serveur")),
                          KZ_CHAMP(Envoyer, DeclOption(u"envoie réellement les SMS")),
                          KZ_CHAMP(TracerEnvoi, DeclOption(u"trace les envois")),
                          KZ_CHAMP(TracerReponse, DeclOption(u"trace les réponses")),
                          KZ_CHAMP(ModeTest, DeclOption(u"utiliser le serveur de test")),
                          KZ_CHAMP(NomServeurTest, DeclOption(u"nom du serveur de test")),
                          KZ_CHAMP(PortServeurTest, DeclOption(u"port du serveur de test")),
                          KZ_CHAMP(RacineServeurTest, DeclOption(u"racine du serveur de test")),
                          KZ_CHAMP(NbSMSEnvoyesParPaquet,
                                   DeclOption(u"nombre de SMS envoyés par paquet")),
                          KZ_CHAMP(NbSMSIDEnvoyesParPaquet,
                                   DeclOption(u"nombre d'identifiants de SMS envoyés par paquet")),
                          KZ_CHAMP(RappelsParSMSSansVerifDate,
                                   DeclOption(u"rappels par SMS sans vérification de la date")))
using TypeOptionsCommunProduitsServeurhttp = TypeOptionsCommunProduits::TypeServeurhttp;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsServeurhttp,
                          KZ_CHAMP(TracesThreadEcoute, DeclOption(u"trace le thread d'écoute")),
                          KZ_CHAMP(SddlListeReservationsUrl,
                                   DeclOption(u"liste les réservations d'adresses")))
using TypeOptionsCommunProduitsSauvegardeserveur = TypeOptionsCommunProduits::TypeSauvegardeserveur;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsCommunProduitsSauvegardeserveur,
    KZ_CHAMP(autorisermodenormalcontextesavbaseclient,
             DeclOption(u"autorise le mode normal dans le contexte de sauvegarde des bases "
                        u"clientes")),
    KZ_CHAMP(enminutes, DeclOption(u"périodes de sauvegarde en minutes")))
using TypeOptionsCommunProduitsTestsCharge = TypeOptionsCommunProduits::TypeTestsCharge;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsTestsCharge,
                          KZ_CHAMP(SeuilValidationME,
                                   DeclOption(u"seuil de validation (pourcentage)")))
using TypeOptionsCommunProduitsApiMaileva = TypeOptionsCommunProduits::TypeApiMaileva;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsApiMaileva,
                          KZ_CHAMP(serveurAPIMailevaTest,
                                   DeclOption(u"utiliser le serveur de test")),
                          KZ_CHAMP(urltest, DeclOption(u"adresse de test")),
                          KZ_CHAMP(Archivage, DeclOption(u"archivage")),
                          KZ_CHAMP(AfficherFonctionnalite,
                                   DeclOption(u"affiche la fonctionnalité")),
                          KZ_CHAMP(EnvoyerAMaileva, DeclOption(u"envoie réellement les courriers")),
                          KZ_CHAMP(NiveauTrace, DeclOption(u"niveau de trace")))
using TypeOptionsCommunProduitsImpression = TypeOptionsCommunProduits::TypeImpression;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsImpression,
                          KZ_CHAMP(TraceCadre, DeclOption(u"trace les cadres")),
                          KZ_CHAMP(TraceRectCanvas, DeclOption(u"trace les rectangles de dessin")),
                          KZ_CHAMP(ExportMdPDebug,
                                   DeclOption(u"export des mots de passe en debug")),
                          KZ_CHAMP(ImportONDECorrection, DeclOption(u"correction à l'import ONDE")),
                          KZ_CHAMP(ImportExportTest, DeclOption(u"import et export de test")),
                          KZ_CHAMP(NbMaxEMails, DeclOption(u"nombre maximal de courriels")))
using TypeOptionsCommunProduitsSignatureElec = TypeOptionsCommunProduits::TypeSignatureElec;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsSignatureElec,
                          KZ_CHAMP(ModeOTP, DeclOption(u"mode OTP")),
                          KZ_CHAMP(FastActu, DeclOption(u"actualisation rapide")),
                          KZ_CHAMP(ForcerDateExpiration, DeclOption(u"force la date d'expiration")),
                          KZ_CHAMP(NbJourDateExpirationForcee,
                                   DeclOption(u"jours avant la date d'expiration forcée")))
using TypeOptionsCommunProduitsSiteWebStatistiquesHeberges =
    TypeOptionsCommunProduits::TypeSiteWebStatistiquesHeberges;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsSiteWebStatistiquesHeberges,
                          KZ_CHAMP(url, DeclOption(u"adresse du site")),
                          KZ_CHAMP(urlServiceClientCAS,
                                   DeclOption(u"adresse du service client CAS")))
using TypeOptionsCommunProduitsKiosquesRessourcesNumeriques =
    TypeOptionsCommunProduits::TypeKiosquesRessourcesNumeriques;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsKiosquesRessourcesNumeriques,
                          KZ_CHAMP(RepertoirePersistanceXMLCatalogueClient,
                                   DeclOption(u"dossier de persistance XML du catalogue client")))
using TypeOptionsCommunProduitsPartenaires = TypeOptionsCommunProduits::TypePartenaires;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsPartenaires,
                          KZ_CHAMP(debugWidget, DeclOption(u"debug des widgets")),
                          KZ_CHAMP(forcerSansConfig,
                                   DeclOption(u"force l'absence de configuration")),
                          KZ_CHAMP(repertoireFichiers, DeclOption(u"dossier des fichiers")))
using TypeOptionsCommunProduitsCourrierAssistance =
    TypeOptionsCommunProduits::TypeCourrierAssistance;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsCourrierAssistance,
                          KZ_CHAMP(urltestactive, DeclOption(u"utiliser l'adresse de test")),
                          KZ_CHAMP(urltest, DeclOption(u"adresse de test")),
                          KZ_CHAMP(emaildestinataire,
                                   DeclOption(u"adresse électronique du destinataire")))
using TypeOptionsCommunProduitsServeurCAS = TypeOptionsCommunProduits::TypeServeurCAS;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsServeurCAS,
                          KZ_CHAMP(DureeVieTicketService,
                                   DeclOption(u"durée de vie d'un ticket de service (secondes)")))
using TypeOptionsCommunProduitsClientCASTest = TypeOptionsCommunProduits::TypeClientCASTest;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsClientCASTest,
                          KZ_CHAMP(declarationactive, DeclOption(u"déclaration active")),
                          KZ_CHAMP(urlservice, DeclOption(u"adresse du service")),
                          KZ_CHAMP(nompartenaire, DeclOption(u"nom du partenaire")))
using TypeOptionsCommunProduitsNotifPushMobile = TypeOptionsCommunProduits::TypeNotifPushMobile;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsNotifPushMobile,
                          KZ_CHAMP(envoiRapide, DeclOption(u"envoi rapide")),
                          KZ_CHAMP(frequence, DeclOption(u"fréquence (minutes)")))
using TypeOptionsCommunProduitsRecuperationDonneesARD =
    TypeOptionsCommunProduits::TypeRecuperationDonneesARD;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsRecuperationDonneesARD,
                          KZ_CHAMP(Activer, DeclOption(u"active la récupération")),
                          KZ_CHAMP(UtiliserPartenaireTest,
                                   DeclOption(u"utiliser le partenaire de test")))
using TypeOptionsCommunProduitsConsulationEmailEnvoye =
    TypeOptionsCommunProduits::TypeConsulationEmailEnvoye;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsCommunProduitsConsulationEmailEnvoye,
    KZ_CHAMP(UtiliseHtmlViewerPourVisuEmailEnvoye,
             DeclOption(u"affiche les courriels envoyés en HTML")),
    KZ_CHAMP(UtiliseFauxStatutsPourVisuEmailEnvoye,
             DeclOption(u"simule les statuts des courriels envoyés")),
    KZ_CHAMP(AfficheBoutonListeDestUniquementSiNecessaire,
             DeclOption(u"bouton de la liste des destinataires seulement si nécessaire")),
    KZ_CHAMP(AfficheColonnePieceJointe, DeclOption(u"affiche la colonne des pièces jointes")))
using TypeOptionsCommunProduitsCloud = TypeOptionsCommunProduits::TypeCloud;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsCloud,
                          KZ_CHAMP(TraceDetailleeApi, DeclOption(u"trace détaillée de l'API")),
                          KZ_CHAMP(SimulerAccident, DeclOption(u"simule un accident")))
using TypeOptionsCommunProduitsPersonnalisationBasesExemples =
    TypeOptionsCommunProduits::TypePersonnalisationBasesExemples;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsPersonnalisationBasesExemples,
                          KZ_CHAMP(MesBasesExemples, DeclOption(u"dossier de mes bases exemples")),
                          KZ_CHAMP(IgnorerBasesOfficielles,
                                   DeclOption(u"ignore les bases officielles")),
                          KZ_CHAMP(LRepertoireSaveAs, DeclOption(u"dossier d'enregistrement")))
using TypeOptionsCommunProduitsHubDelegationAuthentification =
    TypeOptionsCommunProduits::TypeHubDelegationAuthentification;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsHubDelegationAuthentification,
                          KZ_CHAMP(urlTestsActives, DeclOption(u"adresses de test actives")),
                          KZ_CHAMP(urlTestConfiance, DeclOption(u"adresse de test de confiance")),
                          KZ_CHAMP(urlTestHub, DeclOption(u"adresse de test du hub")))
using TypeOptionsCommunProduitsAideContextuelleDyn =
    TypeOptionsCommunProduits::TypeAideContextuelleDyn;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsAideContextuelleDyn,
                          KZ_CHAMP(ProduitsActifs, DeclOption(u"produits actifs")),
                          KZ_CHAMP(PaysDistributionActifs,
                                   DeclOption(u"pays de distribution actifs")),
                          KZ_CHAMP(urltestactive, DeclOption(u"utiliser l'adresse de test")),
                          KZ_CHAMP(Url, DeclOption(u"adresse de test")),
                          KZ_CHAMP(ApiKey, DeclOption(u"clé de l'API")))
using TypeOptionsCommunProduitsVisioBigBlueButton =
    TypeOptionsCommunProduits::TypeVisioBigBlueButton;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsVisioBigBlueButton,
                          KZ_CHAMP(Active, DeclOption(u"active")),
                          KZ_CHAMP(UrlAPI, DeclOption(u"adresse de l'API")),
                          KZ_CHAMP(Cle, DeclOption(u"clé de l'API")),
                          KZ_CHAMP(TraceBasNiveauActive, DeclOption(u"trace de bas niveau")))
using TypeOptionsCommunProduitsApiCPRO = TypeOptionsCommunProduits::TypeApiCPRO;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsApiCPRO,
                          KZ_CHAMP(urlApiCPRO, DeclOption(u"adresse de l'API")),
                          KZ_CHAMP(TracerEchangeCPROJournauxRest,
                                   DeclOption(u"trace les échanges dans les journaux")))
using TypeOptionsCommunProduitsApiDemandeAutorisationAssitanceTest =
    TypeOptionsCommunProduits::TypeApiDemandeAutorisationAssitanceTest;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsCommunProduitsApiDemandeAutorisationAssitanceTest,
                          KZ_CHAMP(Active, DeclOption(u"active")),
                          KZ_CHAMP(UrlAPI, DeclOption(u"adresse de l'API")))
using TypeOptionsCommunProduitsFluxModelesConfigurationENT =
    TypeOptionsCommunProduits::TypeFluxModelesConfigurationENT;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsCommunProduitsFluxModelesConfigurationENT,
    KZ_CHAMP(DesactiverTelechargementAuto, DeclOption(u"désactive le téléchargement automatique")),
    KZ_CHAMP(UrlSimulationActive, DeclOption(u"utiliser l'adresse de simulation")),
    KZ_CHAMP(Url, DeclOption(u"adresse de simulation")),
    KZ_CHAMP(DecalageTacheAuto, DeclOption(u"décalage de la tâche automatique")))
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(
    TypeOptionsCommunProduits, (DeclNomOptions(u"Options CommunProduits")),
    KZ_CHAMP(debug, DeclOption(u"active le mode de debug")),
    KZ_CHAMP(autoriserlancementserveursansservicent,
             DeclOption(u"autoriser lancement serveur sans interface graphique hors service "
                        u"windows")),
    KZ_CHAMP(BackupAutoActif, DeclOption(u"active la sauvegarde automatique")),
    KZ_CHAMP(MontrerErreurCalculMoyenne, DeclOption(u"montre les erreurs de calcul des moyennes")),
    KZ_CHAMP(UrlExportAutoHebergement, DeclOption(u"adresse de l'export automatique hébergé")),
    KZ_CHAMP(ModeDemoServeurHTTP, DeclOption(u"mode démonstration du serveur HTTP")),
    KZ_CHAMP(ActiverDelegationsAuthentificationItalien,
             DeclOption(u"active les délégations d'authentification italiennes")),
    KZ_CHAMP(CreerUneCopieDesParamsUsrAuFormatXML,
             DeclOption(u"crée une copie XML des paramètres des utilisateurs")),
    KZ_CHAMP(PublicationPhotoNonAutorise_Forcer,
             DeclOption(u"force la publication des photos non autorisées")),
    KZ_CHAMP(TemporisationCourrierSmtpARetenter,
             DeclOption(u"temporisation avant de retenter un courrier SMTP")),
    KZ_CHAMP(SimulerMajDisponible, DeclOption(u"simule une mise à jour disponible")),
    KZ_CHAMP(ActiverTraceBlacklistage, DeclOption(u"active la trace du blacklistage")),
    KZ_CHAMP(IdentUtilisateurSimuleConsoleHebergement,
             DeclOption(u"identifiant de l'utilisateur simulé de la console d'hébergement")),
    KZ_CHAMP(NotificationsTest, DeclOption(u"notifications de test")),
    KZ_CHAMP(AideEnLigneTest, DeclOption(u"aide en ligne de test")),
    KZ_CHAMP(TracesSessionsUtilisateurs, DeclOption(u"trace les sessions des utilisateurs")),
    KZ_CHAMP(TracesJetonWsFed, DeclOption(u"trace les jetons WS-Federation")),
    KZ_CHAMP(UrlPasserelleNavigateur, DeclOption(u"adresse de la passerelle du navigateur")),
    KZ_CHAMP(ToujoursAutoriserSuppressionArchSauvPourVMFormation,
             DeclOption(u"autorise toujours la suppression des archives et sauvegardes (machines "
                        u"de formation)")),
    KZ_CHAMP(DesactiverCacheBase, DeclOption(u"désactive le cache de la base")),
    KZ_CHAMP(ApiEmargement, DeclOption(u"niveau de trace de l'API d'émargement")),
    KZ_CHAMP(ActiverAffichagePourIframeENT, DeclOption(u"active l'affichage dans un cadre ENT")),
    KZ_CHAMP(DelaiGraceMotDePasseExpire, DeclOption(u"délai de grâce d'un mot de passe expiré")),
    KZ_CHAMP(AccueilENT, DeclOption(u"accueil ENT")),
    KZ_CHAMP(AccueilENT_ChiffrerAttributPage,
             DeclOption(u"chiffre l'attribut de page de l'accueil ENT")),
    KZ_CHAMP(MenuTransfererMail, DeclOption(u"menu de transfert des courriels")),
    KZ_CHAMP(demandeexportsts), KZ_CHAMP(demandeexportent),
    KZ_CHAMP(demandeAutorisationCommunication), KZ_CHAMP(demandeactivationnotification),
    KZ_CHAMP(infosdynserviceweb), KZ_CHAMP(EspaceClientTest),
    KZ_CHAMP(DemandeRappelTelephoniqueTest), KZ_CHAMP(DemandeAccesSecurisePageProfil),
    KZ_CHAMP(PropositionAmeliorationTest), KZ_CHAMP(RapportErreurTest),
    KZ_CHAMP(IdentiteNumeroClientTest), KZ_CHAMP(WebServiceRGPD), KZ_CHAMP(ApiNotifMail),
    KZ_CHAMP(GestionAppelAideEnLigne), KZ_CHAMP(tracetacheauto), KZ_CHAMP(SMS),
    KZ_CHAMP(serveurhttp), KZ_CHAMP(sauvegardeserveur), KZ_CHAMP(TestsCharge), KZ_CHAMP(ApiMaileva),
    KZ_CHAMP(Impression), KZ_CHAMP(SignatureElec), KZ_CHAMP(SiteWebStatistiquesHeberges),
    KZ_CHAMP(KiosquesRessourcesNumeriques), KZ_CHAMP(Partenaires), KZ_CHAMP(CourrierAssistance),
    KZ_CHAMP(DemandeAccesETS), KZ_CHAMP(DemandeAccesForum), KZ_CHAMP(ServeurCAS),
    KZ_CHAMP(ClientCASTest), KZ_CHAMP(NotifAdressesServeursConstatees),
    KZ_CHAMP(RechercheAdressesServeurs), KZ_CHAMP(NotifPushMobile),
    KZ_CHAMP(RecuperationDonneesARD), KZ_CHAMP(ConsulationEmailEnvoye), KZ_CHAMP(Cloud),
    KZ_CHAMP(PersonnalisationBasesExemples), KZ_CHAMP(HubDelegationAuthentification),
    KZ_CHAMP(AideContextuelleDyn), KZ_CHAMP(VisioBigBlueButton), KZ_CHAMP(ApiCPRO),
    KZ_CHAMP(ApiDemandeAutorisationAssitanceTest), KZ_CHAMP(FluxModelesConfigurationENT),
    KZ_CHAMP(ControlerPays, DeclOption(u"contrôle le pays des interlocuteurs")),
    KZ_CHAMP(VerifRegistreMenuVesk,
             DeclOption(u"Spécifie s'il faut vérifier dans le registre Windows qu'on peut "
                        u"afficher le menu vesk")))

// The process-wide record, at its defaults until the option file is read.
TypeOptionsCommunProduits& OptionsCommunProduits();
