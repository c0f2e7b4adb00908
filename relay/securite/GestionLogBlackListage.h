#pragma once

// The periodic connection-security report: at the level's period, an HTML snapshot of the
// presence saturations and of the blacklist (which purges it) is appended to the day's file
// "<journals>/<name>/yyyy-mm-dd.log", UTF-8, its header written only into an empty file. The
// files are also offered as a statistics log. Thread: the application's (a loop timer).

#include <cstdint>

#include "CommunProduits/Execution/TimerBoucle.h"
#include "relay/journaux/FournisseurLogStatistiques.h"
#include "relay/journaux/JournalJsonStats.h"
#include "relay/securite/BlackListageClientServeur.h"
#include "relay/securite/LimitationDemandeDePresence.h"

class TGestionLogBlackListage final
    : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques> {
 public:
  KZ_CLASSE(TGestionLogBlackListage, TObjetInterfacable)
  static constexpr int64_t kIntervalleParDefaut = 1800000;
  static constexpr int64_t kIntervalleNiveau4 = 600000;

  // AMoteur and ALimitation outlive this object. The timer starts disabled.
  TGestionLogBlackListage(TBlackListageClientServeur& AMoteur,
                          TLimitationDemandeDePresence& ALimitation, StringView ADossierJournaux,
                          StringView ANomRapport);

  // Level 1: no report; 2 and 3: every 30 minutes; 4: every 10 minutes; others: unchanged.
  void AdapterMinuterie(int32_t ANiveau);
  // A file that cannot be created or opened raises the platform's file error: the next tick
  // tries again.
  void EcrireRapport();
  const TTimerBoucle& Minuterie() const { return FMinuterie; }

  // The day's file of today less ANbJours days, existing or not.
  std::vector<String> GetFichiers(StringView AParametre, int32_t ANbJours) override;
  String GetCategorie() override { return u"ConnexionsTCP"; }

 private:
  String Fichier(TDateTime AJour) const;

  TBlackListageClientServeur& FMoteur;
  TLimitationDemandeDePresence& FLimitation;
  const String FDossier;
  TTimerBoucle FMinuterie;
};
