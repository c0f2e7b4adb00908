#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Flow control of one communication thread's channels: the bytes each channel has waiting to be
// written, and the channels whose reads are paused. While a channel is over its cap, the senders
// of the frames routed to it stop reading (TCP then pushes back on their peers) until it falls to
// half its cap or closes. The thread closes a channel that stays over its cap too long: its peer
// stopped reading.
//
// Thread: any; one lock guards the counts, another the wake-up. Pauses are counted, and a resume may arrive before
// its pause: the two come from different threads.
class TControleFluxCanaux {
 public:
  // ACapacite in bytes. A message larger than it is still counted whole: the cap pauses senders,
  // it never splits nor refuses a message.
  explicit TControleFluxCanaux(size_t ACapacite) : FCapacite(ACapacite) {}

  size_t Capacite() const { return FCapacite; }

  // The channel's thread: what its write queue gains (true when the channel is then over its cap)
  // and loses. Losses of a forgotten channel are ignored.
  bool Ajouter(uint64_t ACanal, size_t AOctets);
  void Retirer(uint64_t ACanal, size_t AOctets);
  size_t OctetsEnAttente(uint64_t ACanal) const;

  // While ACanal is over its cap, pauses the reads of ACanalSource (of ASource's thread) until
  // ACanal falls to half its cap or closes; true then. One pause per source and channel.
  bool SuspendreSource(uint64_t ACanal, const std::shared_ptr<TControleFluxCanaux>& ASource,
                       uint64_t ACanalSource);

  void Suspendre(uint64_t ACanal);
  // The last resume of a channel wakes the thread to read again.
  void Reprendre(uint64_t ACanal);
  bool LectureSuspendue(uint64_t ACanal) const;

  // The channel closed: the sources it paused resume, and its counts go.
  void Oublier(uint64_t ACanal);

  // The channels over their cap without a break since ATick or before.
  std::vector<uint64_t> SaturesDepuis(int64_t ATick) const;
  bool AucunSature() const;

  // Asks the thread to read again the channels no longer paused. Called outside the counts' lock
  // but under a lock of its own, which a change of it waits for: the thread it wakes may be going.
  // Null: the thread is gone.
  void SetReveil(std::function<void()> AReveil);

 private:
  struct TSourceSuspendue {
    std::shared_ptr<TControleFluxCanaux> Controle;
    uint64_t Canal;
  };
  struct TEtatCanal {
    size_t Octets = 0;
    int64_t DebutSaturation = 0;  // 0: at or under the cap
    int32_t Suspensions = 0;
    std::vector<TSourceSuspendue> Sources;
  };

  static void ReprendreSources(const std::vector<TSourceSuspendue>& ASources);
  void EffacerSiInutile(std::unordered_map<uint64_t, TEtatCanal>::iterator AEtat);

  const size_t FCapacite;
  mutable std::mutex FVerrou;
  std::unordered_map<uint64_t, TEtatCanal> FCanaux;
  std::mutex FVerrouReveil;
  std::function<void()> FReveil;
};

// What the application thread is reading now: the channel whose received frame is being routed,
// so that a hop toward a channel over its cap pauses the right reads. One per thread, nested.
class TReceptionEnCours {
 public:
  TReceptionEnCours(std::shared_ptr<TControleFluxCanaux> AControle, uint64_t ACanal);
  ~TReceptionEnCours();
  TReceptionEnCours(const TReceptionEnCours&) = delete;
  TReceptionEnCours& operator=(const TReceptionEnCours&) = delete;

  // Null outside any reception.
  static const TReceptionEnCours* Courante();
  const std::shared_ptr<TControleFluxCanaux>& Controle() const { return FControle; }
  uint64_t Canal() const { return FCanal; }

 private:
  const std::shared_ptr<TControleFluxCanaux> FControle;
  const uint64_t FCanal;
  const TReceptionEnCours* const FPrecedente;
};
