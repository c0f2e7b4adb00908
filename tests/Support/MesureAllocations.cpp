#include "tests/Support/MesureAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size and whether it was counted, in a head that keeps the alignment of
// malloc, so that a counted block freed on any thread, or after the measure, is taken back.
struct alignas(alignof(std::max_align_t)) TEnTeteBloc {
  size_t Taille;
  bool Compte;
};

thread_local bool GMesure = false;
thread_local size_t GPlusGrande = 0;
thread_local size_t GPic = 0;
std::atomic<std::ptrdiff_t> GEnCours{0};

}  // namespace

void* operator new(size_t ATaille) {
  auto* enTete = static_cast<TEnTeteBloc*>(std::malloc(sizeof(TEnTeteBloc) + ATaille));
  if (!enTete) throw std::bad_alloc();
  enTete->Taille = ATaille;
  enTete->Compte = GMesure;
  if (GMesure) {
    if (ATaille > GPlusGrande) GPlusGrande = ATaille;
    const std::ptrdiff_t enCours = GEnCours.fetch_add(static_cast<std::ptrdiff_t>(ATaille)) +
                                   static_cast<std::ptrdiff_t>(ATaille);
    if (enCours > 0 && static_cast<size_t>(enCours) > GPic) GPic = static_cast<size_t>(enCours);
  }
  return enTete + 1;
}

void operator delete(void* APointeur) noexcept {
  if (!APointeur) return;
  auto* enTete = static_cast<TEnTeteBloc*>(APointeur) - 1;
  if (enTete->Compte) GEnCours.fetch_sub(static_cast<std::ptrdiff_t>(enTete->Taille));
  std::free(enTete);
}

void operator delete(void* APointeur, size_t) noexcept { operator delete(APointeur); }

void MesurerAllocations(TMesureAllocations& AMesure, const std::function<void()>& AAction) {
  struct TFin {
    TMesureAllocations& Mesure;
    ~TFin() {
      GMesure = false;
      Mesure = {GPlusGrande, GPic};
    }
  } fin{AMesure};
  GPlusGrande = 0;
  GPic = 0;
  GEnCours = 0;
  GMesure = true;
  AAction();
}
