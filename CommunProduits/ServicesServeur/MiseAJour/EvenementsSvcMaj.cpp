/*
 * Describes the update journal's events by one table and gives them their common behaviour. A row
 * names the event's class, its attributes, its message and the rule that composes the message;
 * TEvenementSvcMaj follows that row to create its fields, to write and read them as XML
 * attributes, and to produce its sentence. Fields are held as variants whose alternative is fixed
 * by the attribute's kind, and code that reads them relies on that alternative. The attributes'
 * order in XML and the fields' order in memory may differ, so access goes through PositionChamp.
 * Fixed and plainly formatted messages come from GetMessage, those that depend on the values from
 * MessageSelonRegle.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/EvenementsSvcMaj.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

// The numbers before the colon pick the argument, counted from 0. The table passes version then
// produit, so "%1:s" puts the product at the head of the sentence. Changing the argument order in
// the row means changing these indices too.
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, NouvelleVersion,
                    u"%1:s – La nouvelle version %0:s est disponible.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, MeillVers,
                    u"%s – Vérification de la version disponible : version %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, VersionExacte, u"%s – La version %s a été trouvée.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, TraceInfo,
                    u"Le produit %s a interrogé le serveur de téléchargement. La réponse est : "
                    u"%s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, DebTel,
                    u"%0:s – Démarrage du téléchargement de la mise à jour (%1:s).");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, FinTele, u"%s – Téléchargement de la mise à jour réussi.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrTele,
                    u"%s – Echec du téléchargement de la mise à jour : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErreurTeleIna,
                    u"Erreur inattendue lors du téléchargement de %s. Message d'erreur : %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ServeurOccupe,
                    u"%s : Serveur surchargé - Le téléchargement a été différé car il n'est pas "
                    u"prioritaire.");
// Takes two texts and then a number; the row's argument list follows this order, not that of its
// attributes.
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, PlaceDisponibleInsuffisante,
                    u"%s : Téléchargement annulé - La place disponible sur le lecteur %s est "
                    u"insuffisante (%d Mo restant)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, FichierNonSigne,
                    u"%s : Le fichier reçu n'est pas correctement signé.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, TypeMimeInvalid,
                    u"%s – Type MIME Invalide : %s  - Contenu de la réponse : %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrHttp, u"Erreur Téléchargement. Erreur http %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RangeAbsent,
                    u"Téléchargement par range impossible, le header Content-Range est absent");
// The step number is argument 0, the executable 1 and the error 2, as MessageSelonRegle passes
// them.
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, CacheEchec,
                    u"Echec étape %0:d utilisation du cache téléchargement de %1:s (%2:s)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, CacheReussite,
                    u"Réussite utilisation du cache téléchargement de %0:s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, LangueReussite, u"Téléchargement réussi de %s vers %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, LangueEchecCode,
                    u"Echec téléchargement de %s. Message d'erreur : %s (code %s)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, LangueEchec,
                    u"Echec téléchargement de %s. Message d'erreur : %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, LangueErreur,
                    u"Erreur inattendue lors du téléchargement de langues supplémentaires. "
                    u"Message d'erreur : %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, EffacTele,
                    u"Le fichier d'installation suivant a été supprimé : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, DemInst,
                    u"%0:s – Demande d'installation via le produit %1:s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, DemInstReEntrante,
                    u"%0:s – Annulation demande d'installation via le produit %1:s (installation "
                    u"déjà en cours).");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, DebutInst, u"%s – Installation de la mise à jour dans : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, FinInstallation, u"%0:s – Mise à jour réussie dans : %1:s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, InstChang,
                    u"%s – Installation annulée : lors de la demande d'installation le produit "
                    u"n'était pas dans la version actuelle.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RefusArret,
                    u"%s - Refus d'installation pour raisons produits : %s dans le chemin %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrImp, u"Erreur lors de l'installation : Erreur %d.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrPre, u"Erreur du programme d'installation : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrInstCreatProc,
                    u"Erreur lors de la création du processus de l'installation : %d.");
// The event stores its delay in the timeOut attribute, but the sentence does not show it, so its
// row uses the Fixe rule.
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, TimeOut, u"L'installation a échoué : délai dépassé.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, Clean, u"Suppression de l'installation : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, DossierInaccessible,
                    u"Le produit %0:s ne peut pas être mis à jour car le service de mise à jour "
                    u"ne parvient pas à écrire dans le dossier %1:s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, MajeureEchec, u"Echec installation %0:s (%1:s)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, MajeureSucces, u"Succès installation de %0:s (%1:s)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, MajeureDemande,
                    u"Demande d'installation de la nouvelle version majeure %0:s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, StopNT, u"Arrêt du service Windows : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, EchecServiceNT,
                    u"Echec de l'arrêt du service Windows %s : %s");
// Serves two outcomes, success and a start that is taking long; the second argument supplies the
// ending that tells them apart.
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RelServNT, u"Relancement du service Windows %s : %s");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RelServNTRaison,
                    u"Relancement du service Windows %s impossible (raison %d)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RelServNTEchec,
                    u"Echec du relancement du service Windows %s (%s)");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, OperationReussie, u"Opération effectuée avec succès");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RaisonInconnue, u"raison inconnue");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, OperationLongue, u"L'opération tarde à être effectuée.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, RelanProc, u"Relancement du processus %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ArretApp, u"%s – Demande d'arrêt de l'application.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, KillProc,
                    u"%s – Arrêt du processus suite à un échec de fermeture.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, EchecKillProc, u"%s – L'arrêt du processus a échoué : %d.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, PathProcessus, u"%s – Impossible de faire un open process.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, PertInter, u"Pas de connexion internet.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, InterOK, u"Connexion internet établie.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, DegradationProtocole,
                    u"Échec de la communication en HTTPS, repli vers HTTP.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ChangProx, u"Modification des paramètres de proxy http.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrConnecWinHttp,
                    u"Connexion internet impossible. Erreur http %d.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrConnecWinHttpV2,
                    u"Connexion internet impossible. Erreur http \"%s\"");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrSoapServeur, u"%s – Erreur SOAP : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrConnex,
                    u"%s – Impossible de communiquer avec la mise à jour automatique.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrNamedPipe, u"%0:s - processus : %1:s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, ErrNamedPipeMess, u"Erreur de communication : %s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, Demarrage, u"Démarrage de Mise à jour automatique.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, Fermeture, u"Fermeture du service de mise à jour.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, EnreProd,
                    u"%s – Mise à jour automatique : premier référencement.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, EnreNouvInstProd,
                    u"%s – Mise à jour automatique : nouveau référencement.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, EnreMajProd,
                    u"%s – Mise à jour automatique : mise à jour du référencement.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, OptDesactivation,
                    u"%s – Désactivation de la mise à jour automatique.");
// The hour is a number but the minutes are text, because MessageSelonRegle has already padded them
// to two digits.
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, OptSilencieuse,
                    u"%s – Activation de la mise à jour silencieuse à %d:%s.");
KZ_CHAINE_RESSOURCE(EvenementsSvcMaj, OptAutomatique,
                    u"%s – Activation de la mise à jour automatique.");

namespace {

using enum TypeGenreAttributEvenement;
using enum TypeRegleMessageEvenement;

// The position in this list is the status value itself: ValeurEnTexte indexes it with the stored
// byte and LireStatut returns the index it finds. The names must therefore keep the enumeration's
// order, and renaming one would make journals already written with the old name read as out of the
// enumeration.
constexpr const char16_t* kNomsStatutRelancement[] = {
    u"SRSW_Succes", u"SRSW_Echec", u"SRSW_Exception", u"SRSW_DemarrageLongEnCours"};
constexpr const char16_t* kNomsStatutEchecArret[] = {u"SEASW_Echec", u"SEASW_Exception",
                                                     u"SEASW_ArretLongEnCours"};

// Meant for the two status kinds; anything but StatutRelancement gets the names for a failed stop,
// so a third status kind would need its own test here.
std::span<const char16_t* const> NomsStatut(TypeGenreAttributEvenement AGenre) {
  if (AGenre == StatutRelancement) return kNomsStatutRelancement;
  return kNomsStatutEchecArret;
}

// The class name is given once and used twice, as the text DeclarationEvenementSvcMaj searches for
// and as the type whose registration function is stored, so the two cannot drift apart. The
// remaining arguments fill the row's following members in order; the field order may be left out
// at the end.
#define KZ_LIGNE(Nom, ...)                                                  \
  TypeDeclarationEvenementSvcMaj {                                          \
    u"" #Nom, &TObjetSerialisable::DeclarerMetaInfoClasse<Nom>, __VA_ARGS__ \
  }

// These four shorten the table's rows and leave ZeroSiIllisible at its default; an attribute that
// needs the flag is written out with braces, as exitCode is.
constexpr TypeAttributEvenementSvcMaj Txt(const char16_t* ANom) { return {ANom, Texte}; }
constexpr TypeAttributEvenementSvcMaj Ent(const char16_t* ANom) { return {ANom, Entier}; }
constexpr TypeAttributEvenementSvcMaj Card(const char16_t* ANom) { return {ANom, Cardinal}; }
constexpr TypeAttributEvenementSvcMaj Bln(const char16_t* ANom) { return {ANom, Booleen}; }

// Class, attributes in writing order, message, arguments, rule, field order where it differs.
const TypeDeclarationEvenementSvcMaj kDeclarationsEvenements[] = {
    // Versions and downloads
    KZ_LIGNE(TEvenementNouvelleVersion, {Txt(u"produit"), Txt(u"version")},
             &EvenementsSvcMaj_RS_NouvelleVersion, {u"version", u"produit"}, Formate),
    KZ_LIGNE(TEvenementMeillVers, {Txt(u"version"), Txt(u"produit")},
             &EvenementsSvcMaj_RS_MeillVers, {u"produit", u"version"}, Formate),
    KZ_LIGNE(TEvenementVersionExacte, {Txt(u"version"), Txt(u"produit")},
             &EvenementsSvcMaj_RS_VersionExacte, {u"produit", u"version"}, Formate),
    KZ_LIGNE(TEvenementTraceInfo, {Txt(u"produit"), Txt(u"version")},
             &EvenementsSvcMaj_RS_TraceInfo, {u"version", u"produit"}, Formate,
             {u"version", u"produit"}),
    KZ_LIGNE(TEvenementDebTel, {Txt(u"produit"), Txt(u"url")}, &EvenementsSvcMaj_RS_DebTel,
             {u"produit", u"url"}, Formate),
    KZ_LIGNE(TEvenementFinTele, {Txt(u"produit")}, &EvenementsSvcMaj_RS_FinTele, {u"produit"},
             Formate),
    KZ_LIGNE(TEvenementErrTele, {Txt(u"produit"), Txt(u"message")}, &EvenementsSvcMaj_RS_ErrTele,
             {u"produit", u"message"}, Formate),
    KZ_LIGNE(TEvenementErreurTeleIna, {Txt(u"StringErreur"), Txt(u"CheminExe")},
             &EvenementsSvcMaj_RS_ErreurTeleIna, {u"CheminExe", u"StringErreur"}, Formate),
    KZ_LIGNE(TEvenementServeurOccupe, {Txt(u"produit")}, &EvenementsSvcMaj_RS_ServeurOccupe,
             {u"produit"}, Formate),
    KZ_LIGNE(TEvenementPlaceDisponibleInsuffisante,
             {Txt(u"produit"), Ent(u"placelibre"), Txt(u"lecteur")},
             &EvenementsSvcMaj_RS_PlaceDisponibleInsuffisante,
             {u"produit", u"lecteur", u"placelibre"}, Formate),
    KZ_LIGNE(TEvenementFichierNonSigne, {Txt(u"produit")}, &EvenementsSvcMaj_RS_FichierNonSigne,
             {u"produit"}, Formate),
    KZ_LIGNE(TEvenementTypeMimeInvalid, {Txt(u"produit"), Txt(u"typeMime"), Txt(u"message")},
             &EvenementsSvcMaj_RS_TypeMimeInvalid, {u"produit", u"typeMime", u"message"}, Formate),
    KZ_LIGNE(TEvenementErrHttp, {Txt(u"status")}, &EvenementsSvcMaj_RS_ErrHttp, {u"status"},
             Formate),
    KZ_LIGNE(TEvenementRangeAbsent, {}, &EvenementsSvcMaj_RS_RangeAbsent, {}, Fixe),
    KZ_LIGNE(TEvenementUtilisationCacheTelechargement,
             {Txt(u"exeinstallation"), Txt(u"erreur"), Ent(u"etape")},
             &EvenementsSvcMaj_RS_CacheEchec, {}, CacheTelechargement),
    KZ_LIGNE(TEvenementTelechargementLangue,
             {Ent(u"natureevenement"), Txt(u"codehttp"), Txt(u"chaineerreur"), Txt(u"url"),
              Txt(u"fichier")},
             &EvenementsSvcMaj_RS_LangueReussite, {}, TelechargementLangue),
    KZ_LIGNE(TEvenementEffacTele, {Txt(u"chemin")}, &EvenementsSvcMaj_RS_EffacTele, {u"chemin"},
             Formate),
    // Installation
    KZ_LIGNE(TEvenementDemInst, {Txt(u"produit"), Txt(u"chemin")}, &EvenementsSvcMaj_RS_DemInst,
             {u"produit", u"chemin"}, Formate),
    KZ_LIGNE(TEvenementDemInstReEntrante, {Txt(u"produit"), Txt(u"chemin")},
             &EvenementsSvcMaj_RS_DemInstReEntrante, {u"produit", u"chemin"}, Formate),
    KZ_LIGNE(TEvenementDebutInst,
             {Txt(u"produitTelecharge"), Txt(u"cheminInstalle"), Txt(u"param")},
             &EvenementsSvcMaj_RS_DebutInst, {u"produitTelecharge", u"cheminInstalle"}, Formate),
    KZ_LIGNE(TEvenementFinInstallation, {Txt(u"produit"), Txt(u"chemin")},
             &EvenementsSvcMaj_RS_FinInstallation, {u"produit", u"chemin"}, Formate),
    KZ_LIGNE(TEvenementInstChang, {Txt(u"produit")}, &EvenementsSvcMaj_RS_InstChang, {u"produit"},
             Formate),
    KZ_LIGNE(TEvenementRefusArret, {Txt(u"produit"), Txt(u"message"), Txt(u"chemin")},
             &EvenementsSvcMaj_RS_RefusArret, {u"produit", u"message", u"chemin"}, Formate),
    KZ_LIGNE(TEvenementErrImp, {Card(u"erreurProc")}, &EvenementsSvcMaj_RS_ErrImp, {u"erreurProc"},
             Formate),
    KZ_LIGNE(TEvenementErrPre, {Txt(u"stringErreur")}, &EvenementsSvcMaj_RS_ErrPre,
             {u"stringErreur"}, Formate),
    KZ_LIGNE(TEvenementErrInstCreatProc, {Card(u"cardinalErreur")},
             &EvenementsSvcMaj_RS_ErrInstCreatProc, {u"cardinalErreur"}, Formate),
    KZ_LIGNE(TEvenementTimeOut, {Card(u"timeOut")}, &EvenementsSvcMaj_RS_TimeOut, {}, Fixe),
    KZ_LIGNE(TEvenementClean, {Txt(u"produit")}, &EvenementsSvcMaj_RS_Clean, {u"produit"}, Formate),
    KZ_LIGNE(TEvenementDossierInaccessible, {Txt(u"produit"), Txt(u"dossier")},
             &EvenementsSvcMaj_RS_DossierInaccessible, {u"produit", u"dossier"}, Formate),
    KZ_LIGNE(TEvenementInstallationMajeure,
             {Txt(u"produitmajeur"), Txt(u"erreur"), Txt(u"chemininstall")},
             &EvenementsSvcMaj_RS_MajeureDemande, {}, InstallationMajeure,
             {u"erreur", u"produitmajeur", u"chemininstall"}),
    // Windows services, processes and applications
    KZ_LIGNE(TEvenementStopNT, {Txt(u"servNT")}, &EvenementsSvcMaj_RS_StopNT, {u"servNT"}, Formate),
    KZ_LIGNE(TEvenementEchecServiceNT,
             {Txt(u"servNT"), Txt(u"message"), {u"statut", StatutEchecArret}},
             &EvenementsSvcMaj_RS_EchecServiceNT, {}, EchecArretServiceNT),
    KZ_LIGNE(
        TEvenementRelServNT,
        {Txt(u"servNT"), Txt(u"message"), {u"statut", StatutRelancement}, Card(u"raisonarret")},
        &EvenementsSvcMaj_RS_RelServNT, {}, RelancementServiceNT),
    KZ_LIGNE(TEvenementRelanProc, {Txt(u"processus")}, &EvenementsSvcMaj_RS_RelanProc,
             {u"processus"}, Formate),
    KZ_LIGNE(TEvenementArretApp, {Txt(u"nomApplication")}, &EvenementsSvcMaj_RS_ArretApp,
             {u"nomApplication"}, Formate),
    KZ_LIGNE(TEvenementKillProc, {Txt(u"processus")}, &EvenementsSvcMaj_RS_KillProc, {u"processus"},
             Formate),
    KZ_LIGNE(TEvenementEchecKillProc,
             {Txt(u"processus"), {u"exitCode", Cardinal, /*ZeroSiIllisible=*/true}},
             &EvenementsSvcMaj_RS_EchecKillProc, {u"processus", u"exitCode"}, Formate),
    KZ_LIGNE(TEvenementPathProcessus, {Txt(u"processus")}, &EvenementsSvcMaj_RS_PathProcessus,
             {u"processus"}, Formate),
    // Connection and communication
    KZ_LIGNE(TEvenementPertInter, {}, &EvenementsSvcMaj_RS_PertInter, {}, Fixe),
    KZ_LIGNE(TEvenementInterOK, {}, &EvenementsSvcMaj_RS_InterOK, {}, Fixe),
    KZ_LIGNE(TEvenementDegradationProtocole, {}, &EvenementsSvcMaj_RS_DegradationProtocole, {},
             Fixe),
    KZ_LIGNE(TEvenementChangProx, {}, &EvenementsSvcMaj_RS_ChangProx, {}, Fixe),
    KZ_LIGNE(TEvenementErrConnecWinHttp, {Ent(u"codeErreur")},
             &EvenementsSvcMaj_RS_ErrConnecWinHttp, {u"codeErreur"}, Formate),
    KZ_LIGNE(TEvenementErrConnecWinHttpV2, {Txt(u"messageerreurhttp")},
             &EvenementsSvcMaj_RS_ErrConnecWinHttpV2, {u"messageerreurhttp"}, Formate),
    KZ_LIGNE(TEvenementErrSoapServeur, {Txt(u"message"), Txt(u"produit")},
             &EvenementsSvcMaj_RS_ErrSoapServeur, {u"produit", u"message"}, Formate),
    KZ_LIGNE(TEvenementErrConnex, {Txt(u"produit")}, &EvenementsSvcMaj_RS_ErrConnex, {u"produit"},
             Formate),
    KZ_LIGNE(TEvenementErrNamedPipe, {Txt(u"produit"), Txt(u"processInfo")},
             &EvenementsSvcMaj_RS_ErrNamedPipe, {u"produit", u"processInfo"}, Formate),
    KZ_LIGNE(TEvenementErrNamedPipeMess, {Txt(u"message")}, &EvenementsSvcMaj_RS_ErrNamedPipeMess,
             {u"message"}, Formate),
    // The update service and its settings
    KZ_LIGNE(TEvenementDemarrage, {}, &EvenementsSvcMaj_RS_Demarrage, {}, Fixe),
    KZ_LIGNE(TEvenementFermeture, {}, &EvenementsSvcMaj_RS_Fermeture, {}, Fixe),
    KZ_LIGNE(TEvenementEnreProd, {Txt(u"produit")}, &EvenementsSvcMaj_RS_EnreProd, {u"produit"},
             Formate),
    KZ_LIGNE(TEvenementEnreNouvInstProd, {Txt(u"produit")}, &EvenementsSvcMaj_RS_EnreNouvInstProd,
             {u"produit"}, Formate),
    KZ_LIGNE(TEvenementEnreMajProd, {Txt(u"produit")}, &EvenementsSvcMaj_RS_EnreMajProd,
             {u"produit"}, Formate),
    KZ_LIGNE(TEvenementChangOpt,
             {Txt(u"produit"), Bln(u"majAuto"), Bln(u"heureFixe"), Card(u"horaire")},
             &EvenementsSvcMaj_RS_OptDesactivation, {}, ChangementOptions),
};

#undef KZ_LIGNE

// Chooses the variant's alternative as well as its value. Later reads use std::get with a fixed
// type, which throws std::bad_variant_access when the alternative differs, so a new kind must be
// given the same type here, in ValeurEnTexte and in TexteEnValeur.
TypeValeurChampEvenement ValeurInitiale(TypeGenreAttributEvenement AGenre) {
  switch (AGenre) {
    case Texte:
      return String();
    case Entier:
      return int32_t{0};
    case Cardinal:
      return uint32_t{0};
    case Booleen:
      return false;
    case StatutRelancement:
    case StatutEchecArret:
      break;
  }
  // Both status kinds start at 0, the first name of their list: SRSW_Succes for a restart,
  // SEASW_Echec for a failed stop.
  return uint8_t{0};
}

// AGenre must be the kind the field was created with, since each case asks the variant for that
// kind's type. TexteEnValeur is the way back.
String ValeurEnTexte(const TypeValeurChampEvenement& AValeur, TypeGenreAttributEvenement AGenre) {
  switch (AGenre) {
    case Texte:
      return std::get<String>(AValeur);
    case Entier:
      return Format(u"%d", {std::get<int32_t>(AValeur)});
    case Cardinal:
      // Written unsigned: 4000000000 appears in full in the XML, whereas a "%d" message shows the
      // same field as -294967296.
      return Format(u"%u", {std::get<uint32_t>(AValeur)});
    case Booleen:
      return std::get<bool>(AValeur) ? u"True" : u"False";
    case StatutRelancement:
    case StatutEchecArret:
      break;
  }
  // A status outside its enumeration has no name.
  const auto noms = NomsStatut(AGenre);
  const uint8_t statut = std::get<uint8_t>(AValeur);
  // The bound is tested before indexing, because the byte may hold a value that has no name. The
  // attribute is then written empty.
  return statut < noms.size() ? String(noms[statut]) : String();
}

// Finds a status by its name without regard to case, both sides being put in capitals:
// "srsw_echec" gives 1 for a restart. An unknown or empty name gives kStatutHorsEnumeration and
// raises nothing, so an entry with an unfamiliar status still loads, with an empty message.
uint8_t LireStatut(StringView ATexte, TypeGenreAttributEvenement AGenre) {
  const String texte = MajusculesInvariantes(ATexte);
  const auto noms = NomsStatut(AGenre);
  for (size_t i = 0; i < noms.size(); ++i)
    if (MajusculesInvariantes(noms[i]) == texte) return static_cast<uint8_t>(i);
  return kStatutHorsEnumeration;
}

// Gives back the alternative that ValeurInitiale chose for the same kind, so that replacing a
// field when reading XML keeps its type.
TypeValeurChampEvenement TexteEnValeur(StringView ATexte,
                                       const TypeAttributEvenementSvcMaj& AAttribut) {
  switch (AAttribut.Genre) {
    case Texte:
      return String(ATexte);
    case Entier:
      return TexteEnEntier32(ATexte);
    case Cardinal: {
      // Read as the platform reads an Integer: above 2147483647 does not convert.
      int32_t valeur = 0;
      // In the table, exitCode of TEvenementEchecKillProc alone sets this flag; unreadable text
      // there counts as 0 and the rest of the entry is still read.
      if (AAttribut.ZeroSiIllisible) {
        // Set to 0 again on failure, so the result does not depend on what the failed conversion
        // left in the variable.
        if (!TryTexteEnEntier32(ATexte, valeur)) valeur = 0;
      } else {
        valeur = TexteEnEntier32(ATexte);
      }
      // A negative number wraps when made unsigned, -1 becoming 4294967295; EnArgument's opposite
      // conversion shows it as -1 again in a message.
      return static_cast<uint32_t>(valeur);
    }
    case Booleen:
      return TexteEnBooleen(ATexte);
    case StatutRelancement:
    case StatutEchecArret:
      break;
  }
  return LireStatut(ATexte, AAttribut.Genre);
}

// "%d" shows an unsigned field as its signed 32-bit value.
ArgFormat EnArgument(const TypeValeurChampEvenement& AValeur) {
  // std::get_if tests the exact alternative without converting, so a boolean or a status byte is
  // not taken for a number and each type reaches the ArgFormat meant for it.
  if (const auto* texte = std::get_if<String>(&AValeur)) return ArgFormat(*texte);
  if (const auto* entier = std::get_if<int32_t>(&AValeur)) return ArgFormat(*entier);
  if (const auto* cardinal = std::get_if<uint32_t>(&AValeur))
    return ArgFormat(static_cast<int32_t>(*cardinal));
  if (const auto* booleen = std::get_if<bool>(&AValeur)) return ArgFormat(*booleen);
  // What remains is the status byte, widened so that it is passed as a number and not as a
  // character.
  return ArgFormat(int32_t{std::get<uint8_t>(AValeur)});
}

// Takes the resource, not its text, so the string is loaded at the moment the message is made. The
// arguments must match its placeholders in order and type.
String FormaterMessage(const TChaineRessource& AMessage, std::initializer_list<ArgFormat> AArgs) {
  return Format(ChargerChaine(AMessage), AArgs);
}

}  // namespace

// Rows fill a fixed-size array from the front and leave null names behind, so the first null name
// marks the end. An empty list gives 0, and a full array gives its whole size because the search
// then stops at the end. An attribute placed after a gap would not be counted.
size_t TypeDeclarationEvenementSvcMaj::NbAttributs() const {
  return static_cast<size_t>(
      std::find_if(Attributs.begin(), Attributs.end(),
                   [](const TypeAttributEvenementSvcMaj& A) { return A.Nom == nullptr; }) -
      Attributs.begin());
}

// Converts an attribute's place in the XML order into its place in FChamps. For
// TEvenementInstallationMajeure the attributes are produitmajeur, erreur, chemininstall and the
// fields erreur, produitmajeur, chemininstall: positions 0, 1 and 2 become 1, 0 and 2.
size_t TypeDeclarationEvenementSvcMaj::PositionChamp(size_t APosition) const {
  // A row without a field order has null here, and both orders are then the same.
  if (!OrdreChamps[0]) return APosition;
  const StringView nom = Attributs[APosition].Nom;
  for (size_t i = 0; i < OrdreChamps.size() && OrdreChamps[i]; ++i)
    if (nom == OrdreChamps[i]) return i;
  // A name absent from the field order keeps its own position, which another attribute may already
  // occupy. A row that gives a field order must therefore list all its attributes, as the rows
  // that have one do.
  return APosition;
}

// The span refers to the static table and copies nothing.
std::span<const TypeDeclarationEvenementSvcMaj> DeclarationsEvenementsSvcMaj() {
  return kDeclarationsEvenements;
}

// Searches the rows one after another for the exact class name, case included. An unknown name
// raises an exception, so a caller never receives an empty row; the reference returned points into
// the static table and can be kept.
const TypeDeclarationEvenementSvcMaj& DeclarationEvenementSvcMaj(StringView AClasse) {
  for (const TypeDeclarationEvenementSvcMaj& declaration : kDeclarationsEvenements)
    if (AClasse == declaration.Classe) return declaration;
  throw EArgumentException(u"Evènement inconnu " + String(AClasse));
}

// Creates one field per attribute and gives it its kind's starting value at once, so that the
// object can be formatted or written before anything has been assigned to it.
TEvenementSvcMaj::TEvenementSvcMaj(TCreationVirtuelle ACreation,
                                   const TypeDeclarationEvenementSvcMaj& ADeclaration)
    : TImplemente(ACreation), FDeclaration(ADeclaration) {
  const size_t nombre = FDeclaration.NbAttributs();
  FChamps.resize(nombre);
  // The index runs over attributes while the slot comes from PositionChamp; filling FChamps[i]
  // directly would give fields the wrong type in rows where the orders differ and the kinds are
  // mixed.
  for (size_t i = 0; i < nombre; ++i)
    FChamps[FDeclaration.PositionChamp(i)] = ValeurInitiale(FDeclaration.Attributs[i].Genre);
}

// Returns the field itself, so a caller can assign through it; the value assigned must keep the
// alternative of the attribute's kind. For example "produitmajeur" is attribute 0 but lives in
// FChamps[1]. A misspelt name raises an exception, and for names in the table or in the message
// rules that shows up when the message is made.
TypeValeurChampEvenement& TEvenementSvcMaj::Champ(StringView AAttribut) {
  for (size_t i = 0; i < FChamps.size(); ++i)
    if (AAttribut == FDeclaration.Attributs[i].Nom) return FChamps[FDeclaration.PositionChamp(i)];
  throw EArgumentException(u"Attribut inconnu " + String(AAttribut));
}

const TypeValeurChampEvenement& TEvenementSvcMaj::Champ(StringView AAttribut) const {
  // The cast lets both overloads share one search; that search changes nothing, and the result
  // becomes const again on return.
  return const_cast<TEvenementSvcMaj*>(this)->Champ(AAttribut);
}

// Walks the attributes, not the fields, so the XML keeps the row's order whatever the layout in
// memory. Empty texts and zeros are written too.
void TEvenementSvcMaj::EcrireDansXml(TNoeudXml AElement) {
  for (size_t i = 0; i < FChamps.size(); ++i) {
    const TypeAttributEvenementSvcMaj& attribut = FDeclaration.Attributs[i];
    AElement.SetAttribut(attribut.Nom,
                         ValeurEnTexte(FChamps[FDeclaration.PositionChamp(i)], attribut.Genre));
  }
}

// Attributes are looked up by name, so their order in the element does not matter. Fields are
// replaced one by one: if a conversion raises, those already read keep their new values and the
// others their old ones.
void TEvenementSvcMaj::LireDepuisXml(TNoeudXml AElement) {
  for (size_t i = 0; i < FChamps.size(); ++i) {
    const TypeAttributEvenementSvcMaj& attribut = FDeclaration.Attributs[i];
    FChamps[FDeclaration.PositionChamp(i)] =
        TexteEnValeur(AElement.Attribut(attribut.Nom), attribut);
  }
}

// For text attributes; with an attribute of another kind std::get throws. The const overload of
// Champ is used, and the text is returned as a copy.
String TEvenementSvcMaj::Argument(StringView AAttribut) const {
  return std::get<String>(Champ(AAttribut));
}

// Answers the two simple rules from the row alone and hands the others to MessageSelonRegle. The
// text is composed again at each call from the current fields.
String TEvenementSvcMaj::GetMessage() {
  switch (FDeclaration.Regle) {
    case Fixe:
      return ChargerChaine(*FDeclaration.Message);
    case Formate: {
      std::vector<ArgFormat> arguments;
      // The argument names decide the order, independently of storage:
      // TEvenementPlaceDisponibleInsuffisante holds produit, placelibre, lecteur but passes
      // produit, lecteur, placelibre. Null entries are the unused end of the array and are
      // skipped.
      for (const char16_t* nom : FDeclaration.Arguments)
        if (nom) arguments.push_back(EnArgument(Champ(nom)));
      return Format(ChargerChaine(*FDeclaration.Message), arguments, ParametresRegionaux());
    }
    default:
      return MessageSelonRegle();
  }
}

// Composes the messages whose sentence depends on the field values. The cases name their strings
// directly and do not look at the row's Message, so changing that member for one of these events
// would not alter its text. Status or nature values without a case give an empty message.
String TEvenementSvcMaj::MessageSelonRegle() {
  switch (FDeclaration.Regle) {
    case RelancementServiceNT: {
      const String service = Argument(u"servNT");
      switch (std::get<uint8_t>(Champ(u"statut"))) {
        case SRSW_Succes:
          return FormaterMessage(EvenementsSvcMaj_RS_RelServNT,
                                 {service, ChargerChaine(EvenementsSvcMaj_RS_OperationReussie)});
        case SRSW_Echec:
          // Zero stands for no known reason and falls through to the "raison inconnue" sentence;
          // with 5 the message ends in "impossible (raison 5)". The conversion to signed is needed
          // for "%d".
          if (const uint32_t raison = std::get<uint32_t>(Champ(u"raisonarret")))
            return FormaterMessage(EvenementsSvcMaj_RS_RelServNTRaison,
                                   {service, static_cast<int32_t>(raison)});
          return FormaterMessage(EvenementsSvcMaj_RS_RelServNTEchec,
                                 {service, ChargerChaine(EvenementsSvcMaj_RS_RaisonInconnue)});
        // The one restart outcome that shows the event's message attribute; the others ignore it.
        case SRSW_Exception:
          return FormaterMessage(EvenementsSvcMaj_RS_RelServNTEchec,
                                 {service, Argument(u"message")});
        // Not reported as a failure: it has the same sentence as a success, ending with the remark
        // that the operation is slow.
        case SRSW_DemarrageLongEnCours:
          return FormaterMessage(EvenementsSvcMaj_RS_RelServNT,
                                 {service, ChargerChaine(EvenementsSvcMaj_RS_OperationLongue)});
        default:
          return String();
      }
    }
    // The sentence is the same in the three cases and just the reason changes, so the switch picks
    // the reason and the formatting comes once, after it.
    case EchecArretServiceNT: {
      String raison;
      switch (std::get<uint8_t>(Champ(u"statut"))) {
        case SEASW_Echec:
          raison = ChargerChaine(EvenementsSvcMaj_RS_RaisonInconnue);
          break;
        case SEASW_Exception:
          raison = Argument(u"message");
          break;
        case SEASW_ArretLongEnCours:
          raison = ChargerChaine(EvenementsSvcMaj_RS_OperationLongue);
          break;
        // Returns at once, since going on would produce a sentence with an empty reason.
        default:
          return String();
      }
      return FormaterMessage(EvenementsSvcMaj_RS_EchecServiceNT, {Argument(u"servNT"), raison});
    }
    case ChangementOptions: {
      const String produit = Argument(u"produit");
      // The tests go from general to particular: with majAuto false the event means deactivation,
      // whatever heureFixe and horaire hold, and horaire is read just when both flags are true.
      if (!std::get<bool>(Champ(u"majAuto")))
        return FormaterMessage(EvenementsSvcMaj_RS_OptDesactivation, {produit});
      if (!std::get<bool>(Champ(u"heureFixe")))
        return FormaterMessage(EvenementsSvcMaj_RS_OptAutomatique, {produit});
      const uint32_t horaire = std::get<uint32_t>(Champ(u"horaire"));
      // The time is a count of minutes, split into hours and minutes: 1350 gives 22 and 30, shown
      // as "22:30". The "%.2d" keeps the leading zero, so 125 gives "2:05" and not "2:5".
      return FormaterMessage(EvenementsSvcMaj_RS_OptSilencieuse,
                             {produit, static_cast<int32_t>(horaire / 60),
                              Format(u"%.2d", {static_cast<int32_t>(horaire % 60)})});
    }
    case TelechargementLangue: {
      const String url = Argument(u"url");
      // An ordinary integer attribute, not a status, so the XML holds the number and the meaning
      // of 0, 1 and 2 is set by these cases.
      switch (std::get<int32_t>(Champ(u"natureevenement"))) {
        case 0:
          return FormaterMessage(EvenementsSvcMaj_RS_LangueReussite, {url, Argument(u"fichier")});
        case 1:
          // An empty code means there is none to show; the shorter sentence then avoids ending in
          // "(code )".
          if (const String code = Argument(u"codehttp"); !code.empty())
            return FormaterMessage(EvenementsSvcMaj_RS_LangueEchecCode,
                                   {url, Argument(u"chaineerreur"), code});
          return FormaterMessage(EvenementsSvcMaj_RS_LangueEchec, {url, Argument(u"chaineerreur")});
        case 2:
          return FormaterMessage(EvenementsSvcMaj_RS_LangueErreur, {Argument(u"chaineerreur")});
        default:
          return String();
      }
    }
    case CacheTelechargement: {
      const String exe = Argument(u"exeinstallation");
      // The error text decides the outcome: if it is empty the event reports a success and etape
      // is ignored, otherwise the step, the executable and the error are shown.
      if (const String erreur = Argument(u"erreur"); !erreur.empty())
        return FormaterMessage(EvenementsSvcMaj_RS_CacheEchec,
                               {std::get<int32_t>(Champ(u"etape")), exe, erreur});
      return FormaterMessage(EvenementsSvcMaj_RS_CacheReussite, {exe});
    }
    // One event class covers three moments, told apart by which fields are filled. The error is
    // tested first, so it wins even when a path is present; then a path means success; with
    // neither, as in a newly created event, the message is that of the request.
    case InstallationMajeure: {
      const String produit = Argument(u"produitmajeur");
      if (const String erreur = Argument(u"erreur"); !erreur.empty())
        return FormaterMessage(EvenementsSvcMaj_RS_MajeureEchec, {produit, erreur});
      if (const String chemin = Argument(u"chemininstall"); !chemin.empty())
        return FormaterMessage(EvenementsSvcMaj_RS_MajeureSucces, {produit, chemin});
      return FormaterMessage(EvenementsSvcMaj_RS_MajeureDemande, {produit});
    }
    // GetMessage has already dealt with these two; listing them lets the compiler point out a rule
    // added to the enumeration without a case here.
    case Fixe:
    case Formate:
      break;
  }
  return String();
}

// Runs through the table and calls the function stored in each row, so adding a row also registers
// its class. The static's initialiser runs the loop once, also under simultaneous calls, and runs
// it again at the next call if it threw.
void RecenserEvenementsSvcMaj() {
  static const bool recense = [] {
    for (const TypeDeclarationEvenementSvcMaj& declaration : kDeclarationsEvenements)
      declaration.DeclarerMetaInfo();
    return true;
  }();
  (void)recense;
}
