#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Possede.h"

// Objects by string key, keys unique and in ordinal order (case-sensitive), optionally owning the
// objects and optionally keeping a second order by object (by address). The database object keeps
// its persisted tables by name in one. Thread: its owner's.
class TAssociationStringObject {
 public:
  // AProprietaire: the association frees the objects it drops. Without AOrdreParValeur one owned
  // object must not be held under two keys (checked in debug builds).
  TAssociationStringObject(bool AProprietaire, bool AOrdreParValeur)
      : FProprietaire(AProprietaire), FOrdreParValeur(AOrdreParValeur) {}
  ~TAssociationStringObject() { Vider(); }
  TAssociationStringObject(const TAssociationStringObject&) = delete;
  TAssociationStringObject& operator=(const TAssociationStringObject&) = delete;

  // Associates AValeur with ACle; null removes the key (freeing its object when owned and held
  // under no other key). An owned object replaced under its key is not freed here but handed back
  // to the caller; otherwise the result is empty.
  [[nodiscard]] TObjetPossede Affecter(const String& ACle, TObject* AValeur);
  // Null when the key is absent.
  TObject* Valeur(StringView ACle) const;
  int32_t Nombre() const { return static_cast<int32_t>(FOrdreCles.size()); }

  // The keys in order; false at the end, with an empty key.
  bool PremiereCle(String& ACle);
  bool CleSuivante(String& ACle);
  // The distinct objects in address order; false at the end, with null.
  bool PremiereValeur(TObject*& AValeur);
  bool ValeurSuivante(TObject*& AValeur);

  // Frees the owned objects, each once, and makes every slot free.
  void Vider();

  // Slots used so far, free ones included (slots are reused, last freed first).
  int32_t NombreSlots() const { return static_cast<int32_t>(FPaires.size()); }

 private:
  struct TypePaire {
    String Cle;
    TObject* Valeur = nullptr;
  };

  // Position in FOrdreCles of the key, or where it would go.
  size_t PositionCle(StringView ACle) const;
  size_t PositionValeur(const TypePaire& APaire) const;
  void InsererOrdreValeurs(int32_t ASlot);
  void RetirerOrdreValeurs(int32_t ASlot);
  bool ValeurEncoreTenue(const TObject* AValeur) const;
  static void Liberer(TObject* AValeur) { TObjetPossede libere(AValeur); }

  bool FProprietaire;
  bool FOrdreParValeur;
  std::vector<TypePaire> FPaires;
  std::vector<int32_t> FLibres;
  std::vector<int32_t> FOrdreCles;
  std::vector<int32_t> FOrdreValeurs;
  int32_t FCurseurCle = -1;
  int32_t FCurseurValeur = -1;
  std::vector<TObject*> FValeursParcourues;
};
