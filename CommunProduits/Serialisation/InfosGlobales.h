#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "CommunProduits/Objets/TypeInfo/Attributs.h"

// Process-wide registries of what each described type gets: its untyped comparer, serialiser and
// text-form class. Each honours the attribute declared on the type, else falls back on a table by
// kind; what it finds for a type (null included) is kept under the type's descriptor.
//
// Thread: any. Each registry's lookups and insertions are guarded by its own lock; the creation
// runs outside it (it may reach other registries), so two threads asking for a new type at once
// may both create, and the first one stored is kept by both.
template <class T, class TRegistre>
class TSingletonInfosGlobales {
 public:
  TSingletonInfosGlobales() = delete;

  // ATaille, the size in bytes of a value, matters to the comparers only.
  static T GetInfo(const TTypeInfo* AType, uint32_t ATaille) {
    {
      std::lock_guard verrou(FVerrou);
      const auto& dictionnaire = Dictionnaire();
      if (auto it = dictionnaire.find(AType); it != dictionnaire.end()) return it->second;
    }
    T info = TRegistre::CreerInfo(AType, ATaille);
    std::lock_guard verrou(FVerrou);
    return Dictionnaire().try_emplace(AType, std::move(info)).first->second;
  }

  // Creates the dictionary with the registry's pre-registered types (the first lookup does it
  // otherwise); the finalisation frees it.
  static void Initialiser() {
    std::lock_guard verrou(FVerrou);
    Dictionnaire();
  }
  static void Finaliser() {
    std::unique_ptr<TDictionnaire> dictionnaire;
    std::lock_guard verrou(FVerrou);
    dictionnaire = std::move(FDictionnaire);
  }

 protected:
  using TDictionnaire = std::unordered_map<const TTypeInfo*, T>;

 private:
  static TDictionnaire& Dictionnaire() {
    if (!FDictionnaire) {
      FDictionnaire = std::make_unique<TDictionnaire>();
      TRegistre::PreEnregistrer(*FDictionnaire);
    }
    return *FDictionnaire;
  }

  inline static std::mutex FVerrou;
  inline static std::unique_ptr<TDictionnaire> FDictionnaire;
};

class TInfosGlobalesComparateurs
    : public TSingletonInfosGlobales<IPtr<IComparateurNonType>, TInfosGlobalesComparateurs> {
 public:
  // DefaultComparer, else by kind and size. Integers compare with their own sign; a Single by its
  // four bytes; a set of a size without a function of its own by a TComparateurEnsemble.
  static IPtr<IComparateurNonType> CreerInfo(const TTypeInfo* AType, uint32_t ATaille);
  static void PreEnregistrer(TDictionnaire& ADictionnaire);
};

class TInfosGlobalesSerialiseurs
    : public TSingletonInfosGlobales<TSerialiseur_, TInfosGlobalesSerialiseurs> {
 public:
  // DefaultSerializer, else by kind; types smaller than the serialiser of their kind keep its form
  // but never touch more bytes than they have.
  static TSerialiseur_ CreerInfo(const TTypeInfo* AType, uint32_t ATaille);
  static void PreEnregistrer(TDictionnaire& ADictionnaire);
};

class TInfosGlobalesStringRepr
    : public TSingletonInfosGlobales<TClassStringReprDecl, TInfosGlobalesStringRepr> {
 public:
  // DefaultStringRepr, else none.
  static TClassStringReprDecl CreerInfo(const TTypeInfo* AType, uint32_t ATaille);
  static void PreEnregistrer(TDictionnaire& ADictionnaire);
};
