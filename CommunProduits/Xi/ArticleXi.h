#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "CommunProduits/Objets/Conteneurs/AllocateurRawObjects.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/OperationsValeur.h"

// Header of an article object; the content follows it at OffsetContenu.
struct TArticleXi_ {
  int32_t FEtatTransaction = 0;  // transaction stamp; -1 once released
  uint32_t FNumero = 0;
  TArticleXi_* FLienBackup = nullptr;  // in a backup copy: the article it saves
};
static_assert(sizeof(TArticleXi_) == 16, "the content follows the header at offset 16");

// What a table knows of its content type: size, copy, reset and the placement of article objects
// and scratch contents in the block allocators.
struct TypeDescriptionContenu {
  const TTypeInfo* TypeInfo = nullptr;
  // The content type's value operations, for its serialiser.
  const TOperationsValeur* OperationsValeur = nullptr;
  bool Gere = false;  // copies need more than a byte move
  bool DestructeurNecessaire = false;
  int32_t OffsetContenu = 0;
  int32_t TailleContenu = 0;
  void (*ProcCopie)(const void* ASource, void* ADest) = nullptr;
  // The source is left valid but unspecified.
  void (*ProcDeplacement)(void* ASource, void* ADest) = nullptr;
  // Resets a content to the default value of the type.
  void (*ProcRaz)(void* ADest) = nullptr;
  TypeOperationsObjet OperationsArticle{};
  TypeOperationsObjet OperationsContenu{};
  // Construct an empty article or content in raw storage.
  void (*ConstruireArticle)(void* AArticle) = nullptr;
  void (*ConstruireContenu)(void* AContenu) = nullptr;
};

// The article of a table of records T.
template <class T>
struct TArticle : TArticleXi_ {
  static_assert(alignof(T) <= 8, "articles live in 8-aligned block elements");
  T Contenu{};

  static TypeDescriptionContenu DecrireContenu() {
    TypeDescriptionContenu d;
    d.TypeInfo = &TypeInfoDe<T>();
    d.OperationsValeur = &KOperationsValeur<T>;
    d.Gere = !std::is_trivially_copyable_v<T>;
    d.DestructeurNecessaire = false;
    d.OffsetContenu = static_cast<int32_t>(sizeof(TArticleXi_));
    d.TailleContenu = static_cast<int32_t>(sizeof(T));
    d.ProcCopie = [](const void* ASource, void* ADest) {
      *static_cast<T*>(ADest) = *static_cast<const T*>(ASource);
    };
    d.ProcDeplacement = [](void* ASource, void* ADest) {
      *static_cast<T*>(ADest) = std::move(*static_cast<T*>(ASource));
    };
    d.ProcRaz = [](void* ADest) { *static_cast<T*>(ADest) = T{}; };
    d.OperationsArticle = OperationsObjet<TArticle>();
    d.OperationsContenu = OperationsObjet<T>();
    d.ConstruireArticle = [](void* AArticle) { new (AArticle) TArticle(); };
    d.ConstruireContenu = [](void* AContenu) { new (AContenu) T(); };
    return d;
  }
};
