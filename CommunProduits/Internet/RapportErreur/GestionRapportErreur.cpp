/*
 * Turns exceptions into error reports. The object hooks itself into the main loop for its lifetime
 * and sorts exceptions into simple message, ignored or report. For a report it gathers the
 * application's identity, what the registered suppliers add, and the state of the machine and the
 * connection, then hands one context to a service created for that report. Failures on the way are
 * contained: the two connection lookups turn theirs into text inside the report, and anything else
 * drops the report silently.
 */
#include "CommunProduits/Internet/RapportErreur/GestionRapportErreur.h"

#include <algorithm>
#include <filesystem>

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Internet/RapportErreur/ServiceRapportErreur.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Systeme/AdressesCode.h"
#include "CommunProduits/Securite/Systeme/InfoOS.h"
#include "CommunProduits/Securite/Systeme/Partition.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

// The classes are predicates called on the exception, not names to compare; an empty list matches
// nothing.
bool EstDans(const TypeTabClassesExceptions& AClasses, const std::exception& AException) {
  return std::any_of(AClasses.begin(), AClasses.end(),
                     [&](const TypeClasseException& AClasse) { return AClasse(AException); });
}

String CheminExecutable() {
  std::error_code erreur;
  // With the error code passed, a link that cannot be read gives an empty path instead of an
  // exception.
  return DepuisUtf8(std::filesystem::read_symlink("/proc/self/exe", erreur).string());
}

// The roles of the data server, and of the relay through which a client may reach it.
constexpr int32_t kRoleServeurDonnees = 2;
constexpr int32_t kRoleVevezo = 1;

}  // namespace

void AffecterInformationRapportErreur(TypeTabInformationsRapportErreur& AInformations,
                                      StringView ANom, StringView AValeur) {
  // Replaces the value of the first entry with this name, else appends one, so a list filled
  // through this function alone holds each name once.
  for (TypeInformationRapportErreur& information : AInformations)
    if (information.Nom == ANom) {
      information.Valeur = AValeur;
      return;
    }
  AInformations.push_back({String(ANom), String(AValeur)});
}

String InformationRapportErreur(const TypeTabInformationsRapportErreur& AInformations,
                                StringView ANom) {
  for (const TypeInformationRapportErreur& information : AInformations)
    if (information.Nom == ANom) return information.Valeur;
  // A missing name and an empty value look the same to the caller.
  return {};
}

String CommentaireRapportErreur(StringView ACommentaire, int32_t ANombreOccurrences,
                                int64_t APremiereOccurrenceUTCMs) {
  // A single occurrence adds nothing to the comment. With 3 occurrences and the comment "Texte",
  // the result is "Texte (Cette erreur est apparue 3 fois depuis le ...)", the date being
  // converted from UTC to local time.
  if (ANombreOccurrences <= 1) return String(ACommentaire);
  const String occurrences = Format(
      u"Cette erreur est apparue %d fois depuis le %s",
      {ANombreOccurrences, FormaterHeureLocale(u"dd/mm/yyyy 'à' hh:nn:ss",
                                               UTCMsEnHeureLocale(APremiereOccurrenceUTCMs))});
  if (ACommentaire.empty()) return occurrences;
  return Format(u"%s (%s)", {ACommentaire, occurrences});
}

TGestionRapportErreur::TGestionRapportErreur(
    IBouclePrincipale& ABoucle, const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IFournisseurQuiRapportErreur>& AFournisseurQui,
    const IPtr<IFournisseurConnexionRapportErreur>& AFournisseurConnexion,
    const IPtr<ISessionsClientsHttp>& ASessionsHttp, TypeTabClassesExceptions AClassesIgnorees,
    TypeTabClassesExceptions AClassesMessageSimple)
    : TImplemente(true),
      FBoucle(ABoucle),
      FSessionsHttp(ASessionsHttp),
      FInformationApplication(AInformationApplication),
      FFournisseurQui(AFournisseurQui),
      FFournisseurConnexion(AFournisseurConnexion),
      FFournisseurs(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IFournisseurInformationsRapportErreur>(), geiAbandonner)),
      FClassesIgnorees(std::move(AClassesIgnorees)),
      FClassesMessageSimple(std::move(AClassesMessageSimple)) {
  // The handler captures this and the loop is held by reference: the loop must outlive this
  // object, and the destructor has to take the handler away.
  FBoucle.SetSurException(
      [this](const std::exception& AException) { TraiterException(nullptr, AException); });
}

// Without this the loop would keep a handler that calls into a destroyed object.
TGestionRapportErreur::~TGestionRapportErreur() { FBoucle.SetSurException(nullptr); }

void TGestionRapportErreur::AjouterFournisseur(
    const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) {
  FFournisseurs->Ajouter(AFournisseur);
}

void TGestionRapportErreur::RetirerFournisseur(
    const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) {
  FFournisseurs->Retirer(AFournisseur);
}

TypeClassementException TGestionRapportErreur::Classer(const std::exception& AException) const {
  // The order matters: an exception found in both lists is shown as a simple message, not ignored.
  // One found in neither is reported.
  if (EstDans(FClassesMessageSimple, AException)) return TypeClassementException::ceMessageSimple;
  if (EstDans(FClassesIgnorees, AException)) return TypeClassementException::ceIgnoree;
  return TypeClassementException::ceRapport;
}

void TGestionRapportErreur::EnvoyerRapport(StringView ANomClasse, StringView AMessage,
                                           int64_t APremiereOccurrenceUTCMs, int64_t ADateUTCMs,
                                           int32_t ANombreOccurrences, StringView ACommentaire,
                                           const IPtr<IInterface>& AFiche) {
  // The block covers the whole method, including the creation of the service and the suppliers'
  // calls, because an exception leaving here would be a new error raised while handling another.
  try {
    IInformationApplication& information = *FInformationApplication;
    const auto service = CreerReference<TServiceRapportErreur>(
        *FSessionsHttp, TypeIdentificationRapportErreur{
                            information.GetNomApplication(), information.GetCodeGenreApplication(),
                            CodePaysDistribution(information.GetPaysDistribution()),
                            information.GetVersionApplication(),
                            NomPlateforme(information.GetPlateforme()), AdresseExceptionEnTexte()});

    // Filled by the suppliers before the context is built; the display, the open forms and the
    // monitors are picked out of it by name further down.
    TypeTabInformationsRapportErreur informations;
    FFournisseurs->GetInvocateurDe<IFournisseurInformationsRapportErreur>()->AjouterInformations(
        informations, AFiche);

    TypeContexteRapportErreur contexte;
    contexte.IdClient = IdClient();
    contexte.IdMachine = NomCompletMachine();
    contexte.Os = InfoOSEnTexte();
    contexte.FormatDecimal = ParametresRegionaux().SeparateurDecimal;
    contexte.Admin = EstMembreAdministrateurs();
    contexte.DisqueDistant = TKzPartition::EstDisqueDistant(CheminExecutable());

    // Declared outside the block because the connection mode below may need it. It stays empty
    // when there is no FFournisseurQui or when its call fails.
    String statut;
    if (FFournisseurQui) {
      // Has its own handler so that a failure here costs one field and not the report: the error's
      // message takes the place of TQui.
      try {
        TypeStatutConnexion statutConnexion;
        FFournisseurQui->GetQui(contexte.TQui, statutConnexion);
        statut = LibelleStatutConnexion(statutConnexion);
      } catch (const std::exception& e) {
        contexte.TQui = Format(u"Erreur recuparation infos TQui (%s)", {MessageException(e)});
      }
    }
    if (FFournisseurConnexion) {
      try {
        // The first case that fits wins. A client that finds no interlocutor for the data server
        // is "Deconnecte" without its connection being asked. Next, anything not connected takes
        // the status text obtained above. A connected data server is "Exclusif" even when
        // EstExclusif would say no, and what remains is "ConsultTemporaire".
        if (information.GetGenreApplication() == TypeGenreApplicationVesk::GAI_Client &&
            !GetInterlocuteurParRole(kRoleServeurDonnees, kRoleVevezo))
          contexte.ModeConnexion = u"Deconnecte";
        else if (!FFournisseurConnexion->EstConnecte())
          contexte.ModeConnexion = statut;
        else if (information.GetGenreApplication() ==
                     TypeGenreApplicationVesk::GAI_ServeurDonnees ||
                 FFournisseurConnexion->EstExclusif())
          contexte.ModeConnexion = u"Exclusif";
        else
          contexte.ModeConnexion = u"ConsultTemporaire";
      } catch (const std::exception& e) {
        // As for TQui, the error's message replaces the value and the report goes on.
        contexte.ModeConnexion =
            Format(u"Erreur recuparation infos mode connexion (%s)", {MessageException(e)});
      }
    }

    contexte.NomClasse = ANomClasse;
    contexte.CauseTechnique = AMessage;
    // The repeat count has no field of its own here: it travels inside the comment's text.
    contexte.Commentaire =
        CommentaireRapportErreur(ACommentaire, ANombreOccurrences, APremiereOccurrenceUTCMs);
    contexte.DateMachineUTCMs = ADateUTCMs;
    // A name that no supplier gave leaves its field empty.
    contexte.AffichageCourant = InformationRapportErreur(informations, u"AffichageCourant");
    contexte.FichesOuvertes = InformationRapportErreur(informations, u"FichesOuvertes");
    contexte.Moniteurs = InformationRapportErreur(informations, u"Moniteurs");
    contexte.Debug = OptionsCommunProduits().debug;
    // Comes last, once the context is complete; an exception from the sending is swallowed by the
    // handler below as well.
    service->Envoyer(contexte);
  } catch (...) {
    // A report that cannot be made is lost: reporting an error never makes another.
  }
}
