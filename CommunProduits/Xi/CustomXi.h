#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Conteneurs/AllocateurRawObjects.h"
#include "CommunProduits/Objets/Conteneurs/CollectionTransactionnelle.h"
#include "CommunProduits/Objets/Conteneurs/EnsembleTransactionnel.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"
#include "CommunProduits/Xi/ArticleXi.h"
#include "CommunProduits/Xi/HookXi.h"

class TIndexCreation_;
class TInfosChamps;
class TInfosTransaction;
class TCustomXi;

// An article named by a number that the table does not hold.
class EExceptionArticleInexistant : public Exception {
 public:
  EExceptionArticleInexistant(const TCustomXi* ATable, uint32_t ANumero);
  String NomClasse() const override { return u"EExceptionArticleInexistant"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionArticleInexistant>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }

  const TCustomXi* Table() const { return FTable; }
  uint32_t Numero() const { return FNumero; }

 private:
  const TCustomXi* FTable;
  uint32_t FNumero;
};

// Slot s holds the article numbered base + s + 1, or null for a deleted number.
using TListeArticlesXi = TCollection_Transactionnelle<TArticleXi_*>;

// The state of a table that a transaction level saves and a rollback takes back (CopierEtat).
struct TEtatXi {
  TInfosTransaction* FInfosTransaction = nullptr;  // innermost materialised level
  int32_t FProfondeurTransaction = 0;              // levels opened and not yet materialised
  int32_t FNbArticles = 0;
  uint32_t FBaseNumeros = 0;
};

// What a materialised level keeps: the table's state from before it and, per observer in order,
// what its OuvrirTransactionHook returned.
struct TSauvegardeXi {
  // Tables that extend it are freed through it.
  TSauvegardeXi() = default;
  TSauvegardeXi(TSauvegardeXi&&) = default;
  TSauvegardeXi& operator=(TSauvegardeXi&&) = default;
  virtual ~TSauvegardeXi() = default;

  TEtatXi Etat;
  std::vector<std::unique_ptr<TObject>> Hooks;
};

// How GetArticle answers for an absent number.
enum TypeModeGetArticle : int32_t {
  gaNil = 0,
  gaException = 1,
  gaArticleVide = 2,
  gaArticleVideBis = 3
};

// In-memory table of numbered records of one type (the articles). Numbers are given at addition
// and reused after deletion; observers hear of every change and may refuse it; transactions nest
// and roll back; sorted views are observers (IndexComparaison.h).
//
// Thread: one thread uses a table, its observers, views and transactions; nothing is locked.
class TCustomXi : public TObjetInterfacable {
 public:
  KZ_CLASSE(TCustomXi, TObjetInterfacable)

  explicit TCustomXi(const TypeDescriptionContenu& ADescription);

  // Numbering and reading (storage).
  TArticleXi_* GetArticle(uint32_t ANumero, int32_t AMode) const;
  bool ArticleExiste(uint32_t ANumero) const;
  // Copies the article's content (the default content for an absent number); false when absent.
  bool LireArticle(uint32_t ANumero, void* ATampon) const;
  void* AdresseContenu(TArticleXi_* AArticle) const {
    return reinterpret_cast<char*>(AArticle) + FDescription.OffsetContenu;
  }
  // Content of a live article, without checks.
  void* ContenuNumero(uint32_t ANumero) const {
    return AdresseContenu(FArticles.Item(static_cast<int32_t>(ANumero - FEtat.FBaseNumeros - 1)));
  }
  // Null for a null table or an absent article.
  static void* ContenuArticle(const TCustomXi* ATable, uint32_t ANumero);
  static uint32_t NumeroDeContenu(const void* AContenu) {
    return reinterpret_cast<const TArticleXi_*>(static_cast<const char*>(AContenu) -
                                                sizeof(TArticleXi_))
        ->FNumero;
  }
  uint32_t ProchainNumero() const;
  static int32_t NombreArticles(const TCustomXi* ATable) {
    return ATable ? ATable->FEtat.FNbArticles : 0;
  }
  int32_t NombreArticles() const { return FEtat.FNbArticles; }
  std::vector<uint32_t> GetNumerosArticles() const;
  uint32_t BaseNumeros() const { return FEtat.FBaseNumeros; }
  const TypeDescriptionContenu& Description() const { return FDescription; }
  TArticleXi_* ArticleVide() const { return FArticleVide; }

  // Scratch contents of the table's type; zero-filled (default) when AVider.
  void* AllouerBufferTmp(bool AVider);
  void LibererBufferTmp(void* ATampon, bool AFinaliser);

  // Field descriptions of the content type, built on first use.
  TInfosChamps* InfosChamps();
  // The serialiser of the content type, built from its description on first use.
  const IPtr<ISerialisateurParametre>& SerialisateurArticles();
  virtual bool VerifierValeurs(const void* AData, TInfosChamps* AChamps, int32_t ALimite);
  virtual void RemplirContenuParDefaut(void* ADest);
  void ContenuParDefaut(void* ADest) { RemplirContenuParDefaut(ADest); }

  // Observers and changes.
  void AjouterHook(THookXi* AHook);
  void RetirerHook(THookXi* AHook);
  const TypeListe<THookXi*>& Hooks() const { return FHooks; }
  // The new number, 0 when an observer refused.
  uint32_t AjouterArticle(const void* AContenu);
  // The same, AContenu moved into the article: observers see it before, valid but unspecified
  // after.
  uint32_t AjouterArticleDeplace(void* AContenu);
  virtual bool ModifierArticle(uint32_t ANumero, const void* AContenu);
  virtual bool SupprimerArticles(std::span<const uint32_t> ANumeros);
  bool SupprimerArticle(uint32_t ANumero) { return SupprimerArticles({&ANumero, 1}); }
  virtual void Vider();
  virtual bool PeutModifier(uint32_t ANumero);
  virtual bool PeutSupprimer(uint32_t ANumero);
  virtual bool AutorisationTable();
  THookXi* HookRefus() const { return FHookRefus; }
  int32_t Resultat() const { return FResultat; }
  TIndexCreation_* IndexCreation() const;

  // Transactions.
  virtual TCustomXi* DebutTransaction();
  virtual void ValiderTransaction();
  virtual void AnnulerTransaction();
  bool EnTransaction() const {
    return FEtat.FProfondeurTransaction != 0 || FEtat.FInfosTransaction;
  }
  void Materialiser();
  TInfosTransaction* InfosTransaction() const { return FEtat.FInfosTransaction; }
  // The database layer's commit and rollback that also drop its reference.
  static void ValiderEtOublier(TCustomXi*& ATable);
  static void AnnulerEtOublier(TCustomXi*& ATable);

  // Numbering base of the tables created next; tests start from a known counter.
  static void ReinitialiserCompteurBases();

 protected:
  ~TCustomXi() override;

  // The saved state of a level, and taking it back on rollback. Tables that add state of their
  // own extend both.
  virtual std::unique_ptr<TSauvegardeXi> Sauvegarder() const;
  virtual void CopierEtat(const TSauvegardeXi& ASource);

  TypeDescriptionContenu FDescription;
  TEtatXi FEtat;

 private:
  friend class TInfosTransaction;
  friend class TIndexCreation_;

  static uint32_t NouvelleBase();
  uint32_t Ajouter(const void* AContenu, bool ADeplacer);
  // AContenu copied, or moved when ADeplacer (it is then the caller's modifiable content).
  TArticleXi_* CreerArticle(uint32_t ANumero, const void* AContenu, bool ADeplacer);
  // Outside a transaction the article goes back to its allocator; inside one, to the level.
  void LibererArticle(TArticleXi_* AArticle);
  void DetruireArticle(TArticleXi_* AArticle);
  void DetruireBackup(TArticleXi_* ABackup);
  void OuvrirNiveau();
  int32_t NbLibres() const { return FNumerosLibres.Count(); }

  std::unique_ptr<TAllocateurRawObjects> FAllocBackups;
  std::unique_ptr<TAllocateurRawObjects> FAllocArticles;
  std::unique_ptr<TAllocateurRawObjects> FAllocTampons;
  TypeListe<THookXi*> FHooks;
  TListeArticlesXi FArticles;
  TArticleXi_* FArticleVide = nullptr;
  TEnsemble_Transactionnel FNumerosLibres;
  std::unique_ptr<TInfosChamps> FInfosChamps;
  IPtr<ISerialisateurParametre> FSerialisateurArticles;
  TPossede<TIndexCreation_> FIndexCreation;
  THookXi* FHookRefus = nullptr;
  int32_t FResultat = 0;
};
