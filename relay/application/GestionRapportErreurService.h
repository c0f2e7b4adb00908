#pragma once

// The relay's handling of what escapes its main loop: every exception is traced ("EXCEPTION : "
// on standard output, which journald keeps) and, when the error-report policy allows it, reported
// through a throttle on repeats. Thread: main thread.

#include <cstdint>
#include <functional>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Internet/RapportErreur/GestionRapportErreur.h"
#include "relay/application/PolitiqueRapportErreur.h"

// Repeats of the last reported exception (same class name and message) are counted, not sent:
// the next report, after 60 minutes, at the 1001st repeat, or before another exception's, covers
// them from the first one counted. Instants are UTC ms of Horloge().
class TLimiteurRapportsErreur {
 public:
  using TypeEnvoi =
      std::function<void(StringView AClasse, StringView AMessage, int64_t APremiereOccurrenceUTCMs,
                         int64_t ADateUTCMs, int32_t ANombreOccurrences)>;
  explicit TLimiteurRapportsErreur(TypeEnvoi AEnvoi) : FEnvoi(std::move(AEnvoi)) {}

  void Signaler(StringView AClasse, StringView AMessage, int64_t ADateUTCMs);

 private:
  void Envoyer(StringView AClasse, StringView AMessage, int64_t APremiereOccurrenceUTCMs,
               int64_t ADateUTCMs, int32_t ANombreOccurrences);

  TypeEnvoi FEnvoi;
  bool FDejaSignale = false;
  String FClasse;
  String FMessage;
  int32_t FRepetitions = 0;
  int64_t FDernierRapport = 0;
  int64_t FPremiereRepetition = 0;
};

// "EXCEPTION : <class> - <message> - <address>" as one write on standard output.
void EcrireLigneException(StringView ATexte);

class TGestionRapportErreurService final : public TGestionRapportErreur {
 public:
  KZ_CLASSE(TGestionRapportErreurService, TGestionRapportErreur)
  TGestionRapportErreurService(IBouclePrincipale& ABoucle,
                               const IPtr<IInformationApplication>& AInformationApplication,
                               const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                               TypeTabClassesExceptions AClassesIgnorees,
                               TypeTabClassesExceptions AClassesMessageSimple,
                               IPtr<IAdminJournalEvenement> AJournal,
                               IPtr<IStockagePolitiqueRapportErreur> APolitique);

  void TraiterException(TObject* ASender, const std::exception& AException) override;

 protected:
  void EnvoyerRapportException(const std::exception& AException, int64_t ADateUTCMs,
                               StringView ACommentaire, const IPtr<IInterface>& AFiche) override;

 private:
  IPtr<IAdminJournalEvenement> FJournal;
  IPtr<IStockagePolitiqueRapportErreur> FPolitique;
  TLimiteurRapportsErreur FLimiteur;
};
