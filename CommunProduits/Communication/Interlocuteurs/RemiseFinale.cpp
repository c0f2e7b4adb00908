/*
 * Keeps a per-thread chain of nested scopes: construction makes one current, destruction restores
 * the one before, and the query compares address and length, not content, so an equal copy is
 * refused.
 */
#include "CommunProduits/Communication/Interlocuteurs/RemiseFinale.h"

namespace {

thread_local const TRemiseFinale* GRemiseCourante = nullptr;

}  // namespace

TRemiseFinale::TRemiseFinale(std::span<const uint8_t> AMessage)
    : FMessage(AMessage), FPrecedente(GRemiseCourante) {
  GRemiseCourante = this;
}

TRemiseFinale::~TRemiseFinale() { GRemiseCourante = FPrecedente; }

bool TRemiseFinale::Autorisee(std::span<const uint8_t> AMessage) {
  const TRemiseFinale* remise = GRemiseCourante;
  return remise && remise->FMessage.data() == AMessage.data() &&
         remise->FMessage.size() == AMessage.size();
}
