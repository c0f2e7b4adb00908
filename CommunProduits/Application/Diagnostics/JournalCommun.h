#pragma once

#include "CommunProduits/Application/Diagnostics/CustomJournal.h"

// The journal of the relay and its services ("BlacklistageServeur", "DebugDeconnexions", user
// sessions): one file per day ("2026-12-13.log") or month ("2026-12.log") of local time, lines
// optionally stamped, optional control lines when switched on or off. Created inactive.
class TJournalHttpPeriodiqueSimple : public TCustomJournal {
 public:
  KZ_CLASSE(TJournalHttpPeriodiqueSimple, TCustomJournal)

  static constexpr uint8_t kSansHorodatage = 0;
  static constexpr uint8_t kHorodatageLocal = 1;  // "dd/mm/yyyy hh:nn:ss:zzz"
  static constexpr uint8_t kHorodatageIso8601 = 2;

  TJournalHttpPeriodiqueSimple(StringView ANom, StringView AModele, bool ALibererAZero,
                               bool AQuotidien, uint8_t AModePrefixe, bool ATracesControle,
                               int32_t ATailleMaxMo, bool AIndicateurAdministration,
                               StringView ASuffixeControle);

  void TracerLigne(StringView ATexte) override;
  // A change writes "Trace activée" or "Trace désactivée" and the suffix, when asked for.
  void SetActif(bool AActif) override;
  String GetTypeContenu() override { return u"text/plain"; }
  String GetNomFichierCourant() override;

 protected:
  ~TJournalHttpPeriodiqueSimple() override = default;

 private:
  uint8_t FModePrefixe;
  bool FTracesControle;
  bool FQuotidien;
  String FSuffixeControle;
  // The path of the local day FJourChemin (days since 1601), computed once a day.
  int64_t FJourChemin = -1;
  String FChemin;
};
