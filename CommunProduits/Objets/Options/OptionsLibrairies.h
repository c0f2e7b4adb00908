#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"

// The library's developer and support options ("Options Librairies"), one process-wide record read
// by code all over the program. Nested records group options; their names are the first parts of
// the options' dotted paths. Defaults are the member initialisers. The description below names the
// set (DeclNomOptions) and describes each option (DeclOption), for the option wrappers.

enum class TypeOptionDecalage : uint8_t { cDecalageAucun, cDecalageAleatoire, cDecalageFixe };
KZ_DECRIRE_ENUMERATION(TypeOptionDecalage, cDecalageAucun, cDecalageAleatoire, cDecalageFixe)

enum class TypeOptionAssert : uint8_t { cAssertStd, cAssertAsmInt3, cAssertDialogue };
KZ_DECRIRE_ENUMERATION(TypeOptionAssert, cAssertStd, cAssertAsmInt3, cAssertDialogue)

struct TypeOptionsLibrairies {
  bool debug = false;
  struct TypeTrace {
    bool actif = false;
    uint32_t tracerblocs = 0;
  } trace;
  struct TypeXi {
    bool debugxi = false;
    TypeOptionDecalage decalagenumeros = TypeOptionDecalage::cDecalageAucun;
    bool verifximodifie = false;
    bool verifindexes = false;
    bool IgnoreCheckCurrent = true;
    bool autoriseZeroDansMasqueRecherche = true;
    int32_t SeuilSuppressionMultiple = 20;
    bool autoriseErreurGenreDansMasqueRecherche = false;
  } xi;
  struct TypeAssertions {
    TypeOptionAssert OptionAssertThreadPrincipal = TypeOptionAssert::cAssertStd;
    TypeOptionAssert OptionAssertAutreThread = TypeOptionAssert::cAssertStd;
  } assertions;
  struct TypeNetbase {
    bool affichageTrace = false;
    bool verificationpostlecture = false;
    bool boitechecktransactionclient = false;
    bool NouvelleBaseCommeExemple = false;
    bool VerifierDechiffrementALaLecture = false;
  } netbase;
  struct TypeDatabase {
    bool coutVerificateurs = false;
  } database;
  struct TypeResultatbase {
    bool tracer = false;
    bool tracerpileappel = false;
    int32_t profondeurpileappels = -1;
  } resultatbase;
  struct TypeServeurhttp {
    bool ActiverKeepAlive = true;
  } serveurhttp;
  struct TypeReseau {
    uint32_t TaillePaquetsFlux = 1024;
    uint32_t TraceChargementBase = 0;
    uint32_t TraceFormatEchangeServeur = 0;
    uint32_t TraceFormatEchangeClient = 0;
  } reseau;
  struct TypeInterlocuteur {
    int32_t DelaiAttenteMax = 300000;
    // The longest message, frame or inflated block accepted from a peer, in bytes.
    uint32_t TailleMaxMessage = kTailleMaxMessageParDefaut;
    // The bytes one channel may have waiting to be written before the senders of its frames stop
    // being read; a larger message still passes, alone.
    uint64_t TailleMaxFileEcriture = uint64_t{8} << 20;
    // The most interlocutors one channel may declare to an interlocutor that limits them (a
    // product's client declares two to four; each costs the receiver an image and its routes).
    uint32_t InterlocuteursParCanalMax = 4096;
  } Interlocuteur;
  struct TypeGestionTransfertFlux {
    bool CalculEmpreinteFluxComplet = false;
    bool OptimisationCacheActivee = true;
    bool TraceCalculFluxMinimal = false;
  } GestionTransfertFlux;
  struct TypeGuiVesk {
    uint32_t DelaiEditabiliteDoubleClicMultilignes = 160;
    // The pause of the selection lists before they reload after a change of selection, in ms.
    int32_t PauseRechargementSelection = 0;
    bool CheckCtrlOngletsEtAffichagesActivate = false;
  } GuiVesk;
  struct TypeServiceWeb {
    bool ValiderRequetes = false;
    bool ValiderReponses = false;
  } ServiceWeb;
  bool ComparaisonsParIcu = true;
  bool TolererInenxistenceJetonLogin = false;
  bool AffichagesToujoursVisibles = false;
  bool EspionStructureVesk = false;
  int32_t TempsRalentissementArretServiceWindows = 0;
  struct TypeGestionThemesVCL {
    bool themeactif = true;
    bool chargementdepuisfichier = false;
    String fichier = u"Theme/ImplGestionSkin_Theme.vsf";
    bool ModeSombre = false;
  } GestionThemesVCL;
  struct TypeSuggestionSaisieFormatRNVP {
    bool Afficher = true;
  } SuggestionSaisieFormatRNVP;
  bool AutoriserParseurListeAutomatique = true;
  bool ForcerParseurListeAutomatique = false;
  struct TypeGestionDeconnexions {
    bool ActiverTraces = false;
  } GestionDeconnexions;
  bool DemarrerSurPlusPetitEcran = false;
  int32_t LimiteBlocsRangeurOnglets = 3000;
};

using TypeOptionsLibrairiesTrace = TypeOptionsLibrairies::TypeTrace;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesTrace, KZ_CHAMP(actif, DeclOption(u"active les traces")),
    KZ_CHAMP(tracerblocs,
             DeclOption(u"tracer la vie des info-cours/blocs de ce cours (grilles v2)")))
using TypeOptionsLibrairiesXi = TypeOptionsLibrairies::TypeXi;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesXi,
    KZ_CHAMP(debugxi, DeclOption(u"active les vérifications de debug des xi")),
    KZ_CHAMP(decalagenumeros,
             DeclOption(u"décalage numéros articles des xi (désactivez pour cacher les bugs)")),
    KZ_CHAMP(verifximodifie,
             DeclOption(u"vérifie qu'un xi n'est pas modifié pendant son parcours")),
    KZ_CHAMP(verifindexes,
             DeclOption(u"vérifie l'ordre des index des xi après chaque modification")),
    KZ_CHAMP(IgnoreCheckCurrent, DeclOption(u"ignore interdiction usage article \"courant\"")),
    KZ_CHAMP(autoriseZeroDansMasqueRecherche,
             DeclOption(u"autorise toujours la valeur zéro dans les champs de recherche")),
    KZ_CHAMP(SeuilSuppressionMultiple,
             DeclOption(u"seuil pour TListe_Transactionnelle.RemoveEnsemble pour suppression 1 à 1 "
                        u"ou en lots")),
    KZ_CHAMP(autoriseErreurGenreDansMasqueRecherche,
             DeclOption(u"autorise une erreur de genre dans les masques de recherche")))
using TypeOptionsLibrairiesAssertions = TypeOptionsLibrairies::TypeAssertions;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesAssertions,
    KZ_CHAMP(OptionAssertThreadPrincipal,
             DeclOption(u"Point d'arrêt automatique sur assertion fausse (thread principal)")),
    KZ_CHAMP(OptionAssertAutreThread,
             DeclOption(u"Point d'arrêt automatique sur assertion fausse (autre thread)")))
using TypeOptionsLibrairiesNetbase = TypeOptionsLibrairies::TypeNetbase;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesNetbase,
    KZ_CHAMP(affichageTrace, DeclOption(u"affiche les traces de la base")),
    KZ_CHAMP(verificationpostlecture, DeclOption(u"vérifie la base après sa lecture")),
    KZ_CHAMP(boitechecktransactionclient, DeclOption(u"vérifie les transactions des clients")),
    KZ_CHAMP(NouvelleBaseCommeExemple, DeclOption(u"crée les nouvelles bases comme l'exemple")),
    KZ_CHAMP(VerifierDechiffrementALaLecture,
             DeclOption(u"vérifie le déchiffrement des blocs à la lecture")))
using TypeOptionsLibrairiesDatabase = TypeOptionsLibrairies::TypeDatabase;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesDatabase,
    KZ_CHAMP(coutVerificateurs, DeclOption(u"trace la durée des vérificateurs les plus coûteux")))
using TypeOptionsLibrairiesResultatbase = TypeOptionsLibrairies::TypeResultatbase;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesResultatbase,
    KZ_CHAMP(tracer, DeclOption(u"trace chaque levée de résultat de la base")),
    KZ_CHAMP(tracerpileappel, DeclOption(u"trace la pile d'appels des résultats levés")),
    KZ_CHAMP(profondeurpileappels,
             DeclOption(u"Profondeur pile d'appels (-1 pour tracer la pile complète)")))
using TypeOptionsLibrairiesServeurhttp = TypeOptionsLibrairies::TypeServeurhttp;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsLibrairiesServeurhttp,
                          KZ_CHAMP(ActiverKeepAlive, DeclOption(u"Activer le keep-alive")))
using TypeOptionsLibrairiesReseau = TypeOptionsLibrairies::TypeReseau;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesReseau,
    KZ_CHAMP(TaillePaquetsFlux,
             DeclOption(u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)")),
    KZ_CHAMP(TraceChargementBase, DeclOption(u"Trace des temps de transfert de flux")),
    KZ_CHAMP(TraceFormatEchangeServeur,
             DeclOption(u"Niveau de trace du format des échanges du composant TKzServeur")),
    KZ_CHAMP(TraceFormatEchangeClient,
             DeclOption(u"Niveau de trace du format des échanges du composant TKzClient")))
using TypeOptionsLibrairiesInterlocuteur = TypeOptionsLibrairies::TypeInterlocuteur;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesInterlocuteur,
    KZ_CHAMP(DelaiAttenteMax,
             DeclOption(u"Attente maximale par un TTimeoutInterlocuteur (milli-secondes). "
                        u"0 pour une attente infinie")),
    KZ_CHAMP(TailleMaxFileEcriture,
             DeclOption(u"Octets en attente d'écriture sur un canal au-delà desquels ses "
                        u"émetteurs ne sont plus lus (un message plus grand passe seul)")),
    KZ_CHAMP(InterlocuteursParCanalMax,
             DeclOption(u"Interlocuteurs qu'un canal peut déclarer au plus à un interlocuteur "
                        u"qui les limite (au-delà, sa déclaration est refusée)")))
using TypeOptionsLibrairiesGestionTransfertFlux = TypeOptionsLibrairies::TypeGestionTransfertFlux;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesGestionTransfertFlux,
    KZ_CHAMP(CalculEmpreinteFluxComplet, DeclOption(u"calcule l'empreinte des flux complets")),
    KZ_CHAMP(OptimisationCacheActivee,
             DeclOption(u"Active l'optimisation du cache pour certaines tables")),
    KZ_CHAMP(TraceCalculFluxMinimal, DeclOption(u"trace le calcul du flux minimal")))
using TypeOptionsLibrairiesGuiVesk = TypeOptionsLibrairies::TypeGuiVesk;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesGuiVesk,
    KZ_CHAMP(DelaiEditabiliteDoubleClicMultilignes,
             DeclOption(u"Pour que l'édition de cellule fonctionne avec élément multilignes")),
    KZ_CHAMP(PauseRechargementSelection,
             DeclOption(u"Pause avant le rechargement d'une liste de sélection après un "
                        u"changement de sélection (milli-secondes)")),
    KZ_CHAMP(CheckCtrlOngletsEtAffichagesActivate,
             DeclOption(u"vérifie l'activation des onglets et des affichages")))
using TypeOptionsLibrairiesServiceWeb = TypeOptionsLibrairies::TypeServiceWeb;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsLibrairiesServiceWeb,
                          KZ_CHAMP(ValiderRequetes,
                                   DeclOption(u"valide les requêtes du service web")),
                          KZ_CHAMP(ValiderReponses,
                                   DeclOption(u"valide les réponses du service web")))
using TypeOptionsLibrairiesGestionThemesVCL = TypeOptionsLibrairies::TypeGestionThemesVCL;
KZ_DECRIRE_ENREGISTREMENT(TypeOptionsLibrairiesGestionThemesVCL,
                          KZ_CHAMP(themeactif, DeclOption(u"activer le thème")),
                          KZ_CHAMP(chargementdepuisfichier,
                                   DeclOption(u"charge le thème depuis un fichier")),
                          KZ_CHAMP(fichier, DeclOption(u"fichier theme à charger")),
                          KZ_CHAMP(ModeSombre, DeclOption(u"Thème sombre")))
using TypeOptionsLibrairiesSuggestionSaisieFormatRNVP =
    TypeOptionsLibrairies::TypeSuggestionSaisieFormatRNVP;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesSuggestionSaisieFormatRNVP,
    KZ_CHAMP(Afficher, DeclOption(u"Suggérer la saisie au format RNVP La Poste pour pays de "
                                  u"distribution FRANCE")))
using TypeOptionsLibrairiesGestionDeconnexions = TypeOptionsLibrairies::TypeGestionDeconnexions;
KZ_DECRIRE_ENREGISTREMENT(
    TypeOptionsLibrairiesGestionDeconnexions,
    KZ_CHAMP(ActiverTraces,
             DeclOption(u"activer les traces (option prise en compte au démarrage seulement)")))
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(
    TypeOptionsLibrairies, (DeclNomOptions(u"Options Librairies")),
    KZ_CHAMP(debug, DeclOption(u"active le mode de debug (accès aux menus + infos détaillées)")),
    KZ_CHAMP(trace), KZ_CHAMP(xi), KZ_CHAMP(assertions), KZ_CHAMP(netbase), KZ_CHAMP(database),
    KZ_CHAMP(resultatbase), KZ_CHAMP(serveurhttp), KZ_CHAMP(reseau), KZ_CHAMP(Interlocuteur),
    KZ_CHAMP(GestionTransfertFlux), KZ_CHAMP(GuiVesk), KZ_CHAMP(ServiceWeb),
    KZ_CHAMP(ComparaisonsParIcu,
             DeclOption(u"Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en "
                        u"compte au démarrage uniquement)")),
    KZ_CHAMP(TolererInenxistenceJetonLogin,
             DeclOption(u"Tolérer l'inexistence du jeton login (pour tests unitaires C/S)")),
    KZ_CHAMP(AffichagesToujoursVisibles, DeclOption(u"rend les affichages toujours visibles")),
    KZ_CHAMP(EspionStructureVesk, DeclOption(u"Active l'espion structure VESK")),
    KZ_CHAMP(TempsRalentissementArretServiceWindows,
             DeclOption(u"Ralentir temps arrêt du service Windows")),
    KZ_CHAMP(GestionThemesVCL), KZ_CHAMP(SuggestionSaisieFormatRNVP),
    KZ_CHAMP(AutoriserParseurListeAutomatique,
             DeclOption(u"Autoriser parseurAutomatique dans les listes")),
    KZ_CHAMP(ForcerParseurListeAutomatique,
             DeclOption(u"force le parseur automatique dans les listes")),
    KZ_CHAMP(GestionDeconnexions),
    KZ_CHAMP(DemarrerSurPlusPetitEcran, DeclOption(u"démarre sur le plus petit écran")),
    KZ_CHAMP(LimiteBlocsRangeurOnglets,
             DeclOption(u"Limite pour marquer \"trop de blocs\" dans un groupe d'onglets")))

// The process-wide record, at its defaults until the option file is read.
TypeOptionsLibrairies& OptionsLibrairies();
