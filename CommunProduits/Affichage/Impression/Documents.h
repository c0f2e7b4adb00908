#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Impression/Destinataires.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

// The documents that a run's pages form: the pages filed under one name make one document. Main
// thread.

struct TPage {
  int32_t FNumeroPage = 0;  // 1-based, within the run
  TPrinterOrientation FOrientation = poPortrait;
};

// Pages sorted by number, one entry per number. Copies share the storage until one of them
// changes it.
struct TypeEnsemblePages : TBaseTableauCompte<TPage, TypeEnsemblePages> {
  // False when a page of that number is already there.
  bool Ajouter(TPage APage);
  bool Contient(int32_t ANumeroPage) const;
  // The storage stays.
  void Vider() { Nombre = 0; }
  bool EstVide() const { return Nombre == 0; }
  // From -Nombre to Nombre - 1, -1 being the last page; ERangeError outside.
  const TPage& GetItem(int32_t APosition) const;

 private:
  // True with the position of that number, else false with the position to insert it at.
  bool Chercher(int32_t ANumeroPage, int32_t& APosition) const;
};

using TypeListeDestinataires = TypeListe<TypeDestinataireImpressionCourrier>;

// The pages of one name, with the sources they came from and the recipients of the last page.
class TDocument {
 public:
  // The identity is kept unless it is the empty GUID.
  explicit TDocument(const TGUID& AIdSource);
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  void AddGuid(const TGUID& AIdSource) { FIdsSource.Ajouter(AIdSource); }
  // False when the page was already there.
  bool AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation) {
    return FPages.Ajouter({ANumeroPage, AOrientation});
  }
  // The name as a file name: ASCII, without the characters that a path forbids;
  // "DocumentSansNom" when nothing is left, or only "." or "..".
  String NomEnAscii() const;

  const String& GetNom() const { return FNom; }
  bool GetAvecCadreAdresse() const { return FAvecCadreAdresse; }
  const TypeEnsemblePages& GetPages() const { return FPages; }
  const TypeEnsemble<TGUID>& GetIdsSource() const { return FIdsSource; }
  const TypeListeDestinataires& GetDestinataires() const { return FDestinataires; }

 private:
  friend class TListeDocuments;

  String FNom;  // trimmed; never empty once filed
  bool FAvecCadreAdresse = false;
  TypeEnsemblePages FPages;
  TypeEnsemble<TGUID> FIdsSource;
  TypeListeDestinataires FDestinataires;  // those given with the last page filed
};

// The documents of a run in the order of their first page, and one document holding every page.
class TListeDocuments {
 public:
  TListeDocuments();
  ~TListeDocuments();
  TListeDocuments(const TListeDocuments&) = delete;
  TListeDocuments& operator=(const TListeDocuments&) = delete;

  // Frees the documents; the single document stays the same object, without pages.
  void Clear();
  // Files a page under its trimmed name ("DocumentSansNom" when blank); names differing in case
  // are different documents. False, and nothing changes, when the number was already filed.
  bool AjouterPage(StringView ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation,
                   bool AAvecCadreAdresse, const TypeListeDestinataires& ADestinataires,
                   const TGUID& AIdSource);

  int32_t NombrePagesTotal() const;
  // The page count of the last document, 0 without documents.
  int32_t NombrePagesDocumentCourant() const;
  int32_t Count() const { return static_cast<int32_t>(FListeDocuments.size()); }
  // The document at a 0-based position, null outside.
  TDocument* GetValeur(int32_t APosition) const;
  TDocument& GetDocumentUnique() const { return *FDocumentUnique; }
  // 1 once a page was filed, 0 after Clear.
  int32_t GetNumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t GetNumeroDernierePage() const { return FNumeroDernierePage; }

 private:
  std::vector<std::unique_ptr<TDocument>> FListeDocuments;
  std::unique_ptr<TDocument> FDocumentUnique;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};
