#include "CommunProduits/Communication/Intermediaires/TrameCedable.h"

#include "CommunProduits/Communication/Interlocuteurs/RemiseFinale.h"

namespace {

thread_local const TTrameCedable* GTrameCourante = nullptr;

}  // namespace

TTrameCedable::TTrameCedable(TBytes& ATrame, std::span<const uint8_t> ADonnees)
    : FTrame(ATrame), FDonnees(ADonnees), FPrecedente(GTrameCourante) {
  GTrameCourante = this;
}

TTrameCedable::~TTrameCedable() { GTrameCourante = FPrecedente; }

TBytes* TTrameCedable::Trame(std::span<const uint8_t> ADonnees) {
  const TTrameCedable* offre = GTrameCourante;
  // A frame moved away is empty: its payload is no longer in it.
  if (!offre || offre->FTrame.empty() || ADonnees.data() != offre->FDonnees.data() ||
      ADonnees.size() != offre->FDonnees.size() || !TRemiseFinale::Autorisee(ADonnees))
    return nullptr;
  return &offre->FTrame;
}
