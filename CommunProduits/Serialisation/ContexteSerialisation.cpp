#include "CommunProduits/Serialisation/ContexteSerialisation.h"

namespace {

[[noreturn]] void ElementIntrouvable() { throw Exception(u"Élément introuvable"); }

}  // namespace

TObject* TContexteSerialisation::GetObjet(const String& ANom) {
  TObject* objet = nullptr;
  if (!TryGetObjet(ANom, objet)) ElementIntrouvable();
  return objet;
}

void TContexteSerialisation::SetObjet(const String& ANom, TObject* AObjet) {
  if (AObjet)
    FObjets[ANom] = AObjet;
  else
    FObjets.erase(ANom);
}

IPtr<IInterface> TContexteSerialisation::GetInterface(const String& ANom) {
  IPtr<IInterface> valeur;
  if (!TryGetInterface(ANom, valeur)) ElementIntrouvable();
  return valeur;
}

void TContexteSerialisation::SetInterface(const String& ANom, IInterface* AValeur) {
  if (AValeur)
    FInterfaces[ANom] = IPtr<IInterface>(AValeur);
  else
    FInterfaces.erase(ANom);
}

bool TContexteSerialisation::TryGetObjet(const String& ANom, TObject*& AObjet) {
  auto it = FObjets.find(ANom);
  if (it != FObjets.end()) {
    AObjet = it->second;
    return true;
  }
  if (FParent) return FParent->TryGetObjet(ANom, AObjet);
  AObjet = nullptr;
  return false;
}

bool TContexteSerialisation::TryGetInterface(const String& ANom, IPtr<IInterface>& AValeur) {
  auto it = FInterfaces.find(ANom);
  if (it != FInterfaces.end()) {
    AValeur = it->second;
    return true;
  }
  if (FParent) return FParent->TryGetInterface(ANom, AValeur);
  AValeur = nullptr;
  return false;
}
