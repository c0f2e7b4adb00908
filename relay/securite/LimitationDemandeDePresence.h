#pragma once

// The limits of presence requests on the local network: how many the relay answers per second and
// how long it stays silent after a saturation, the admission rule the UDP responder applies before
// each answer, and the table of saturation instants that the console and the report show.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Xi/Xi.h"

struct TypeEvenementLimitationDemandeDePresence {
  TDateTime HeureEvenement;
};
KZ_DECRIRE_ENREGISTREMENT(TypeEvenementLimitationDemandeDePresence, KZ_CHAMP(HeureEvenement))

// One unique order on the instant, most recent first.
class TXiEvenementLimitationDemandeDePresence final
    : public TXi<TypeEvenementLimitationDemandeDePresence> {
 public:
  KZ_CLASSE(TXiEvenementLimitationDemandeDePresence, TXi)
  TXiEvenementLimitationDemandeDePresence();

  std::vector<uint32_t> NumerosRecentsDabord() { return FOrdre->TousLesNumeros(); }

 private:
  TIndexComparaison_* FOrdre;
};

// Whether a presence request gets an answer. Runs on the UDP thread; the limits are written by the
// main thread. Without a rule one spoofed datagram of 8 bytes would bring a victim several hundred
// bytes, so:
// - a datagram shorter than the header, without it, or from port 0 gets nothing and is not counted;
// - counted datagrams of one second of the tick past the limit start a silence of the delay (0:
//   the rest of that second), and each start is told to SurSaturation;
// - one source (an IPv4 address, an IPv6 /64) gets at most kReponsesParSource answers a second,
//   and at most kSourcesParSeconde sources are counted in one second.
class TAdmissionSignalerPresence {
 public:
  static constexpr uint32_t kReponsesParSource = 2;
  static constexpr size_t kSourcesParSeconde = 4096;

  explicit TAdmissionSignalerPresence(std::function<void(int64_t ATick)> ASurSaturation)
      : FSurSaturation(std::move(ASurSaturation)) {}

  // Main thread.
  void SetLimites(uint32_t ANombreParSeconde, uint32_t ADelaiSecondes) {
    FNombreParSeconde.store(ANombreParSeconde, std::memory_order_relaxed);
    FDelaiSecondes.store(ADelaiSecondes, std::memory_order_relaxed);
  }
  // UDP thread. ASource: the sender's address bytes (4 or 16).
  bool Admettre(std::span<const uint8_t> ADatagramme, const TBytes& ASource, uint16_t APort,
                int64_t ATick);

 private:
  std::atomic<uint32_t> FNombreParSeconde{5};
  std::atomic<uint32_t> FDelaiSecondes{10};
  const std::function<void(int64_t)> FSurSaturation;
  // The UDP thread's own.
  int64_t FSeconde = -1;
  uint32_t FNombreDansSeconde = 0;
  int64_t FFinLimitation = 0;  // tick; nothing is answered before it
  std::unordered_map<uint64_t, uint32_t> FReponsesParSource;
};

// Owned by the connection-security object; application thread, except the admission above.
class TLimitationDemandeDePresence {
 public:
  // The table keeps this many instants, the most recent.
  static constexpr int32_t kNombreMaxEvenements = 1000;

  TLimitationDemandeDePresence();
  ~TLimitationDemandeDePresence();
  TLimitationDemandeDePresence(const TLimitationDemandeDePresence&) = delete;
  TLimitationDemandeDePresence& operator=(const TLimitationDemandeDePresence&) = delete;

  uint32_t GetNombreSignalerPresenceParSecondeMaximum() const { return FNombreParSecondeMaximum; }
  uint32_t GetDelaiLimitationEnSecondes() const { return FDelaiLimitationEnSecondes; }
  void SetLimites(uint32_t ANombreParSeconde, uint32_t ADelaiSecondes);

  // Records a saturation instant (a second one at the same instant is one row).
  void AjouterEvenementLimitation(TDateTime AHeure);
  // Most recent first.
  std::vector<double> ListeEvenementsLimitationDemandeDePresence();
  // The report's block; empty without an instant.
  String ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence();

  // Its saturations are recorded in the table through the main thread.
  TAdmissionSignalerPresence& Admission() { return FAdmission; }

 private:
  uint32_t FNombreParSecondeMaximum = 5;
  uint32_t FDelaiLimitationEnSecondes = 10;
  TPossede<TXiEvenementLimitationDemandeDePresence> FTable;
  // Read and cleared on the main thread only: a saturation posted after the end finds null.
  std::shared_ptr<TLimitationDemandeDePresence*> FVivant;
  TAdmissionSignalerPresence FAdmission;
};
