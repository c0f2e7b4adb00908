#include "CommunProduits/Xi/HookXi.h"

#include "CommunProduits/Xi/CustomXi.h"

bool THookXi::AvantAjout(uint32_t, const void*) { return true; }
void THookXi::ApresAjout(uint32_t) {}
bool THookXi::AvantModification(uint32_t, const void*, const void*) { return true; }
void THookXi::ApresModification(uint32_t) {}
bool THookXi::AvantSuppression(std::span<const uint32_t>) { return true; }
void THookXi::Suppression(std::span<const uint32_t>) {}
void THookXi::ApresSuppression(std::span<const uint32_t>) {}
void THookXi::Vidage() {}
bool THookXi::CorrigerDoublon(void*) { return false; }

String TIndexXi::ToString() const {
  if (!FObjetPossede) return ClassName();
  return ClassName() + u" " + FObjetPossede->ToString();
}

TIterateurXi::TIterateurXi(TIndexXi* AVue) : FVue(AVue) {
  FVue->Premier(FRang, FCurseur, FMarque, FNumero);
}

bool TIterateurXi::MoveNext() {
  if (FPremier) {
    FPremier = false;
    return FNumero != 0 && FVue->Table()->ArticleExiste(FNumero);
  }
  FVue->Suivant(FRang, FCurseur, FMarque, FNumero);
  return FNumero != 0;
}
