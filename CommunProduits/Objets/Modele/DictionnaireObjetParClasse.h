#pragma once

#include <unordered_map>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"

// One object per class, some owned (freed by the registry, last registered first). No lock.
class TDictionnaireObjetParClasse {
 public:
  explicit TDictionnaireObjetParClasse(bool AGetPermissif) : FGetPermissif(AGetPermissif) {}
  TDictionnaireObjetParClasse(const TDictionnaireObjetParClasse&) = delete;
  TDictionnaireObjetParClasse& operator=(const TDictionnaireObjetParClasse&) = delete;
  ~TDictionnaireObjetParClasse();

  // A class already registered raises EListError and changes nothing.
  void EnregistrerObjet(const TClasse& AClasse, TObject* AObjet, bool ATenirObjet);
  bool TryGet_(const TClasse& AClassType, TObject*& AObjet) const;
  // Raises "Classe non recensée %s" for a missing class unless either permission is given.
  TObject* Get_(const TClasse& AClassType, bool AGetPermissif = false) const;
  void DeEnregistrerObjet(const TClasse& AClasse, bool ALibererSiProprietaire);
  void Vider();

  template <class T>
  T* Get(bool AGetPermissif = false) const {
    return static_cast<T*>(Get_(T::Classe(), AGetPermissif));
  }
  template <class T>
  void EnregistrerObjet(T* AObjet, bool ATenirObjet) {
    EnregistrerObjet(T::Classe(), AObjet, ATenirObjet);
  }

 private:
  std::unordered_map<const TClasse*, TObject*> FDictionnaire;
  std::vector<const TClasse*> FLiberationListeClass;
  bool FGetPermissif;
};
