#include "CommunProduits/Plateforme/Horloge.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include "CommunProduits/Base/ArithmetiqueSaturee.h"

namespace {

constexpr int64_t kSecondes1601A1970 = kEcartMs1601A1970 / 1000;
constexpr int64_t kSecondesParJour = 86400;

std::atomic<IHorloge*> gHorloge{nullptr};

int64_t LireHorloge(clockid_t AHorloge) {
  timespec t{};
  clock_gettime(AHorloge, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int64_t DivisionPlancher(int64_t AValeur, int64_t ADiviseur) {
  int64_t q = AValeur / ADiviseur;
  return (AValeur % ADiviseur < 0) ? q - 1 : q;
}

struct DecalageLocal {
  int64_t Secondes;
  bool Ete;
};

// Local offset east of UTC at a Unix instant; none beyond the C library's calendar.
DecalageLocal DecalageA(int64_t ASecondesUnix) {
  const time_t t = static_cast<time_t>(ASecondesUnix);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return {0, false};
  return {local.tm_gmtoff, local.tm_isdst > 0};
}

}  // namespace

int64_t THorlogeSysteme::Tick() const { return LireHorloge(CLOCK_BOOTTIME); }

int64_t THorlogeSysteme::UTCMs() const { return LireHorloge(CLOCK_REALTIME) + kEcartMs1601A1970; }

bool THorlogeSysteme::AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) {
  return AEvenement.Attendre(ADelaiMs > 0 ? AjouterSature(ADelaiMs, 1) : 0);
}

int IHorloge::AttendreDescripteurs(pollfd* ADescripteurs, size_t ANombre, int64_t ADelaiMs) {
  const int delai =
      ADelaiMs < 0
          ? -1
          : static_cast<int>(std::min<int64_t>(AjouterSature(ADelaiMs, 1),
                                               std::numeric_limits<int>::max()));
  return poll(ADescripteurs, ANombre, delai);
}

bool THorlogeManuelle::AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) {
  if (FSommeil == TypeSommeilHorlogeManuelle::Bloquant)
    return AttendreBloquant(AEvenement, ADelaiMs);
  {
    std::lock_guard verrou(FVerrouSommeils);
    FSommeils.push_back(ADelaiMs);
  }
  if (AEvenement.Consommer()) return true;
  if (ADelaiMs <= 0) {
    static constexpr char kMessage[] =
        "THorlogeManuelle : sommeil sans limite sur un événement que rien ne signale";
    std::fputs(kMessage, stderr);
    std::fputc('\n', stderr);
    throw ESommeilSansFin{kMessage};
  }
  Avancer(AjouterSature(ADelaiMs, 1));
  return false;
}

bool THorlogeManuelle::AttendreBloquant(TEvenement& AEvenement, int64_t ADelaiMs) {
  TEvenement reveil;
  int64_t echeance;
  {
    std::lock_guard verrou(FVerrouSommeils);
    FSommeils.push_back(ADelaiMs);
    echeance = AjouterSature(FTick.load(), ADelaiMs);
    FReveils.push_back(&reveil);
  }
  bool signale;
  for (;;) {
    signale = AEvenement.AttendreCeluiCiOu(reveil);
    if (signale || (ADelaiMs > 0 && FTick.load() > echeance)) break;
  }
  std::lock_guard verrou(FVerrouSommeils);
  std::erase(FReveils, &reveil);
  return signale;
}

void THorlogeManuelle::Avancer(int64_t AMs) {
  FTick += AMs;
  FUTCMs += AMs;
  std::lock_guard verrou(FVerrouSommeils);
  for (TEvenement* reveil : FReveils) reveil->Signaler();
}

std::vector<int64_t> THorlogeManuelle::Sommeils() const {
  std::lock_guard verrou(FVerrouSommeils);
  return FSommeils;
}

IHorloge& Horloge() {
  if (IHorloge* h = gHorloge.load(std::memory_order_acquire)) return *h;
  // Never destroyed: clocks are read until the very end of the process.
  static IHorloge& systeme = *new THorlogeSysteme;
  return systeme;
}

IHorloge* DefinirHorloge(IHorloge* AHorloge) {
  return gHorloge.exchange(AHorloge, std::memory_order_acq_rel);
}

int64_t UTCMsEnHeureLocale(int64_t AUTCMs) {
  const int64_t secondes = DivisionPlancher(AUTCMs, 1000) - kSecondes1601A1970;
  return AjouterSature(AUTCMs, DecalageA(secondes).Secondes * 1000);
}

int64_t HeureLocaleEnUTCMs(int64_t AHeureLocaleMs) {
  const int64_t locale = DivisionPlancher(AHeureLocaleMs, 1000) - kSecondes1601A1970;
  // The offsets a day before and a day after frame any change of offset at that time.
  const int64_t avant = DecalageA(locale - kSecondesParJour).Secondes;
  const int64_t apres = DecalageA(locale + kSecondesParJour).Secondes;
  const DecalageLocal enAvant = DecalageA(locale - avant);
  const DecalageLocal enApres = DecalageA(locale - apres);
  const bool avantValide = enAvant.Secondes == avant;
  const bool apresValide = enApres.Secondes == apres;
  int64_t decalage = avant;
  if (avantValide && apresValide && avant != apres) {
    // Repeated hour: standard time wins, else the later instant (the smaller offset).
    if (enAvant.Ete != enApres.Ete)
      decalage = enAvant.Ete ? apres : avant;
    else
      decalage = avant < apres ? avant : apres;
  } else if (apresValide && !avantValide) {
    decalage = apres;
  }
  return AjouterSature(AHeureLocaleMs, -decalage * 1000);
}
