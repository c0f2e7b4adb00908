/*
 * Traces exceptions, then reports the reportable ones through a throttle. TraiterException
 * classifies, writes the trace, asks the policy and calls the limiter, which either counts the
 * repeat or calls EnvoyerRapport through the function given at construction. The limiter keeps its
 * state in plain fields without a lock, so its calls must stay on one thread.
 */
#include "relay/application/GestionRapportErreurService.h"

#include <unistd.h>

#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Systeme/AdressesCode.h"

namespace {

constexpr int32_t kRepetitionsMax = 1000;
constexpr int64_t kIntervalleRapportsMs = 60 * 60 * 1000;

}  // namespace

void TLimiteurRapportsErreur::Signaler(StringView AClasse, StringView AMessage,
                                       int64_t ADateUTCMs) {
  // A different exception first sends the counted repeats of the previous one, then goes out at
  // once with a count of 1.
  if (!FDejaSignale || AClasse != FClasse || AMessage != FMessage) {
    // The String copies are needed because Envoyer assigns FClasse and FMessage from its views,
    // which must not point into those same strings.
    if (FRepetitions > 0)
      Envoyer(String(FClasse), String(FMessage), FPremiereRepetition, ADateUTCMs, FRepetitions);
    Envoyer(AClasse, AMessage, ADateUTCMs, ADateUTCMs, 1);
    return;
  }
  if (FRepetitions == 0) FPremiereRepetition = ADateUTCMs;
  // Sent at 0 min, repeats at 10 and 20 min are counted; one at 65 min sends 3 occurrences, the
  // first dated 10 min. With 1000 counted, the next repeat sends 1001 whatever the time.
  if (FRepetitions < kRepetitionsMax && ADateUTCMs - FDernierRapport < kIntervalleRapportsMs) {
    ++FRepetitions;
    return;
  }
  Envoyer(AClasse, AMessage, FPremiereRepetition, ADateUTCMs, FRepetitions + 1);
}

void TLimiteurRapportsErreur::Envoyer(StringView AClasse, StringView AMessage,
                                      int64_t APremiereOccurrenceUTCMs, int64_t ADateUTCMs,
                                      int32_t ANombreOccurrences) {
  try {
    FEnvoi(AClasse, AMessage, APremiereOccurrenceUTCMs, ADateUTCMs, ANombreOccurrences);
  } catch (const std::exception&) {  // the exception was traced already
  }
  // Updated even when the send failed, so repeats stay throttled instead of each one trying again.
  FDejaSignale = true;
  FClasse = AClasse;
  FMessage = AMessage;
  FRepetitions = 0;
  FDernierRapport = ADateUTCMs;
}

void EcrireLigneException(StringView ATexte) {
  const std::string ligne = "EXCEPTION : " + EnUtf8(ATexte) + "\n";
  [[maybe_unused]] const ssize_t ecrits = write(STDOUT_FILENO, ligne.data(), ligne.size());
}

TGestionRapportErreurService::TGestionRapportErreurService(
    IBouclePrincipale& ABoucle, const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<ISessionsClientsHttp>& ASessionsHttp, TypeTabClassesExceptions AClassesIgnorees,
    TypeTabClassesExceptions AClassesMessageSimple, IPtr<IAdminJournalEvenement> AJournal,
    IPtr<IStockagePolitiqueRapportErreur> APolitique)
    : TGestionRapportErreur(ABoucle, AInformationApplication, nullptr, nullptr, ASessionsHttp,
                            std::move(AClassesIgnorees), std::move(AClassesMessageSimple)),
      FJournal(std::move(AJournal)),
      FPolitique(std::move(APolitique)),
      FLimiteur([this](StringView AClasse, StringView AMessage, int64_t APremiere, int64_t ADate,
                       int32_t ANombre) {
        EnvoyerRapport(AClasse, AMessage, APremiere, ADate, ANombre, u"", nullptr);
      }) {}

void TGestionRapportErreurService::TraiterException(TObject*, const std::exception& AException) {
  const TypeClassementException classement = Classer(AException);
  // An ignored exception leaves here with neither trace nor report.
  if (classement == TypeClassementException::ceIgnoree) return;
  const String classe = NomClasseException(AException);
  const String message = MessageException(AException);
  const String texte = classe + u" - " + message + u" - " + AdresseExceptionEnTexte();
  // The trace comes before the policy is read, as that read can throw. A null journal only skips
  // this entry.
  if (FJournal) FJournal->AjouterEvenement({u"TRACE"}, 2, texte);
  EcrireLigneException(texte);
  if (classement != TypeClassementException::ceRapport) return;
  try {
    if (FPolitique && FPolitique->GetEnvoiAutomatique())
      FLimiteur.Signaler(classe, message, Horloge().UTCMs());
  } catch (const std::exception&) {  // an unreadable policy sends nothing; the trace is written
  }
}

// Bypasses the limiter and leaves its counters alone: one occurrence, so both dates are the same.
void TGestionRapportErreurService::EnvoyerRapportException(const std::exception& AException,
                                                           int64_t ADateUTCMs,
                                                           StringView ACommentaire,
                                                           const IPtr<IInterface>& AFiche) {
  EnvoyerRapport(NomClasseException(AException), MessageException(AException), ADateUTCMs,
                 ADateUTCMs, 1, ACommentaire, AFiche);
}
