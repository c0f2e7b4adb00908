#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Xi/Xi.h"

// An Xi table that is also a list's data adapter: a tree of articles through a parent field, with
// cumul, deployable, deployed and visible fields; a display order (the visible articles by a rank
// field the rankings write); sorting on two list columns; deployment. Every change of the table
// reaches the bound list's change handler through the adapter's own observer.
//
// The selection can be kept by reference: the values of declared Cardinal fields that name an
// article durably, given back to the list as rows after each re-sort or deletion.
//
// The adapter is freed by its owner (Detruire); a bound list is told first and unbinds. Main
// thread.
class TXiTableAffListe_ : public TImplemente<TCustomXi, IInterfaceurListe, IGetCustomXi> {
 public:
  KZ_CLASSE(TXiTableAffListe_, TCustomXi)
  explicit TXiTableAffListe_(const TypeDescriptionContenu& ADescription);

  // Field names of the table's record; an empty or unknown name, or one of the wrong type
  // (Cardinal for the parent, Boolean for the flags), leaves its role unset.
  void DeclarerChampsArborescence(StringView AParent, StringView ACumul, StringView ADeployable,
                                  StringView ADeploye, StringView ARang, StringView AVisible);
  // Ranks every article again; the display order follows.
  void Retrier();
  void RecalculerVisibles();
  // Criterion by criterion, a column that answers and does not find the articles equal decides,
  // times its direction; else the default order (column -2).
  virtual int ComparerPourTri(const void* AArticle1, const void* AArticle2);
  // The article shown at a data row (from 1), 0 when none.
  uint32_t GetNumeroDuRang(int32_t ARang);
  int32_t RangDansTriCourant(uint32_t ANumero);
  int32_t GetNombreLignes();
  bool EstDeploye(const void* AArticle) const;
  int8_t GetSensTri(int32_t ACritere) const { return ACritere == 1 ? FSens1 : FSens2; }
  int32_t NombreFils(uint32_t ANumero);
  // Cardinal fields; an unknown name or another type is left out.
  void DeclarerChampsReference(const std::vector<String>& ANoms);
  // 0: the list's own rows; 1: the kept references as rows; 2: the same, forgetting the
  // references whose article is no longer shown.
  void AppliquerSelection(int32_t AMode);
  // The articles by parent, made on first use.
  TIndexComparaison_* GetOrdreParParent();
  // Deployable only through the deployable field (the selection lists' adapters).
  void SetDeployableSelectionSeule(bool AValeur) { FDeployableSelectionSeule = AValeur; }
  bool AvecChampCumul() const { return FChampCumul != nullptr; }

  virtual void SurListeColonnes(const std::vector<String>&) {}
  // Before articles are deleted and, for all of them, when the table is emptied.
  virtual void LibererArticles(std::span<const uint32_t>) {}
  virtual bool EstVisible(uint32_t ANumero);
  virtual bool FiltreLigne(const void* AArticle) = 0;
  virtual bool EstDeployable(uint32_t ANumero, const void* AArticle);
  virtual void ApresDeploiement(uint32_t, const void*, bool) {}
  virtual void RemplirInfosCumul(TypeInfoCumul&, uint32_t, const void*) {}
  // False when the column does not order the articles.
  virtual bool ComparerColonne(const void* AArticle1, const void* AArticle2, int32_t ACol,
                               int& AResult) = 0;

  // IInterfaceurListe
  void GetSensTris(int8_t& ASens1, int8_t& ASens2) override;
  void SetSensTris(int8_t ASens1, int8_t ASens2) override;
  void GetColonnesTris(int32_t& AColonne1, int32_t& AColonne2) override;
  void SetColonnesTris(int32_t AColonne1, int32_t AColonne2) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, bool& ASelectionDonnee,
                       std::vector<uint32_t>& ARangsSelection) override;
  bool DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                       bool& ASelectionDonnee, std::vector<uint32_t>& ARangsSelection) override;
  bool DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                    std::vector<uint32_t>& ARangsSelection) override;
  bool EstToutDeploye() override;
  void GetFils(std::vector<uint32_t>& ANumeros, uint32_t ANumero, bool ADirectsSeulement,
               bool ATrier) override;
  uint32_t GetPere(uint32_t ANumero) override;
  bool AFils(uint32_t ANumero) override;
  bool ArticleExiste(uint32_t ANumero) override { return TCustomXi::ArticleExiste(ANumero); }
  TIndexComparaison_* GetOrdreAffichage() override { return FOrdreAffichage; }
  void SetOrdreAffichage(TIndexComparaison_* AOrdre) override { FOrdreAffichage = AOrdre; }
  bool GetArborescent() override { return FArborescent; }
  void SetArborescent(bool AArborescent) override;
  TSurModificationListe GetSurModification() override { return FSurModification; }
  void SetSurModification(TSurModificationListe A) override { FSurModification = A; }
  TSurDestructionInterfaceur GetSurDestruction() override { return FSurDestruction; }
  void SetSurDestruction(TSurDestructionInterfaceur A) override { FSurDestruction = A; }
  TSurListeColonnes GetSurListeColonnes() override { return FSurListeColonnes; }
  void SetSurListeColonnes(TSurListeColonnes A) override { FSurListeColonnes = A; }
  IPtr<IDrawControlManager> GetDrawControlManager() override { return FDrawControlManager; }
  void SetDrawControlManager(const IPtr<IDrawControlManager>& A) override {
    FDrawControlManager = A;
  }
  void RemplacerSelection(const std::vector<uint32_t>& ARangs) override;
  void AjouterSelection(uint32_t ARang) override;
  void RetirerSelection(uint32_t ARang) override;
  void ReappliquerSelection() override { AppliquerSelection(2); }
  IPtr<ISelectionManagerListe> GetSelectionManager() override { return FSelectionManager; }
  void SetSelectionManager(const IPtr<ISelectionManagerListe>& A) override {
    FSelectionManager = A;
  }
  bool AvecSelectionParReference() override { return !FChampsReference.empty(); }
  String GetNomClasse() override { return ClassName(); }
  // IGetCustomXi
  TCustomXi* GetCustomXi() override { return this; }

 protected:
  ~TXiTableAffListe_() override;
  void AvantDestruction() override;

 private:
  class THookXiModification;
  friend class THookXiModification;

  uint32_t Parent(const void* AArticle) const;
  bool Booleen(const TInfoChamp* AChamp, const void* AArticle) const;
  // True when the deployed state changed (observers may refuse).
  bool ChangerDeploiement(uint32_t ANumero, bool ADeployer);
  void Annoncer(std::span<const uint32_t> ANumeros, int32_t AHigh, int32_t AKind);
  using TReference = std::vector<uint32_t>;
  // Empty when the article does not exist or no reference field is declared.
  TReference ReferenceDe(uint32_t ANumero) const;
  uint32_t ArticleDeReference(const TReference& AReference);
  // The reference orderings, made on first use: one per reference field, then one over all of
  // them and the rank field.
  TIndexComparaison_* OrdreReference(size_t AIndex);
  // Deploys, in parent order, the ancestors of the selected articles.
  void DeployerAncetresSelection();
  bool EcrireDeploye(uint32_t ANumero, const void* AArticle, bool ADeployer, void* ATampon);
  // The children of APere in the parent ordering.
  std::vector<uint32_t> Enfants(uint32_t APere);
  // Recomputes the visible fields without deploying the selection's ancestors.
  void RecalculerVisiblesGardes();

  THookXiModification* FHook = nullptr;
  const TInfoChamp* FChampParent = nullptr;
  const TInfoChamp* FChampCumul = nullptr;
  const TInfoChamp* FChampDeployable = nullptr;
  const TInfoChamp* FChampDeploye = nullptr;
  const TInfoChamp* FChampRang = nullptr;
  const TInfoChamp* FChampVisible = nullptr;
  IPtr<IMajChampBool> FMajVisibles;
  IPtr<IChampTri> FTriPlat;
  IPtr<IChampTri> FTriArbre;
  TIndexComparaison_* FOrdreAffichage = nullptr;
  bool FArborescent = false;
  int8_t FSens1 = 1, FSens2 = 1;
  int32_t FColonne1 = -1, FColonne2 = -1;
  TSurModificationListe FSurModification;
  TSurDestructionInterfaceur FSurDestruction;
  TSurListeColonnes FSurListeColonnes;
  IPtr<IDrawControlManager> FDrawControlManager;
  IPtr<ISelectionManagerListe> FSelectionManager;
  std::vector<const TInfoChamp*> FChampsReference;
  std::set<TReference> FReferencesSelection;
  // Scratch contents: the deployed copy, the parent key, the reference key.
  void* FTampons[3] = {nullptr, nullptr, nullptr};
  TIndexComparaison_* FOrdreParParent = nullptr;
  std::vector<TIndexComparaison_*> FOrdresReference;
  // Set while the selection's ancestors need no deploying.
  bool FGardeVisibilite = false;
  bool FDeployableSelectionSeule = false;
};

// A screen's work on its list's table by records T.
template <class T>
class ITableAff : public IInterface {
 public:
  static constexpr TGUID IID{"{7ABAE126-A6D6-4CA5-8006-CA44173344DC}"};
  using Parent = IInterface;

  // A new sorted view on the named fields, of the articles AFiltre selects (AUnique: one article
  // per key).
  virtual TIndexComparaison_* CreerOrdre(bool AUnique, std::span<const String> AChamps,
                                         StringView AFiltre) = 0;
  virtual TIndexComparaison_* GetOrdreAffichage() = 0;
  // False, and AArticle nil, when the article does not exist.
  virtual bool TrouverArticle(uint32_t ANumero, TArticleXi_*& AArticle) = 0;
  // 0 when refused.
  virtual uint32_t AjouterArticle(const T& AContenu) = 0;
  virtual bool ModifierArticle(uint32_t ANumero, const T& AContenu) = 0;
  virtual void SupprimerArticle(uint32_t ANumero) = 0;
  // In number order.
  virtual std::vector<uint32_t> GetNumerosArticles() = 0;
  virtual void Vider() = 0;
};

// The adapter over records T: a screen's adapter overrides the typed filter and comparisons.
template <class T>
class TXiTableAffListe : public TImplemente<TXiTableAffListe_, ITableAff<T>> {
 public:
  KZ_CLASSE(TXiTableAffListe, TXiTableAffListe_)
  using TCustomXi::AjouterArticle;
  using TCustomXi::ModifierArticle;
  TXiTableAffListe()
      : TImplemente<TXiTableAffListe_, ITableAff<T>>(TArticle<T>::DecrireContenu()) {}

  // ITableAff<T>
  TIndexComparaison_* CreerOrdre(bool AUnique, std::span<const String> AChamps,
                                 StringView AFiltre) override {
    return DeclarerIndexChampsXi(this, AUnique, AChamps, AFiltre);
  }
  TIndexComparaison_* GetOrdreAffichage() override {
    return TXiTableAffListe_::GetOrdreAffichage();
  }
  bool TrouverArticle(uint32_t ANumero, TArticleXi_*& AArticle) override {
    AArticle = this->GetArticle(ANumero, gaNil);
    return AArticle != nullptr;
  }
  uint32_t AjouterArticle(const T& AContenu) override {
    return TCustomXi::AjouterArticle(&AContenu);
  }
  bool ModifierArticle(uint32_t ANumero, const T& AContenu) override {
    return TCustomXi::ModifierArticle(ANumero, static_cast<const void*>(&AContenu));
  }
  // The selection drops the article's reference (the observer's re-selection).
  void SupprimerArticle(uint32_t ANumero) override { TCustomXi::SupprimerArticle(ANumero); }
  std::vector<uint32_t> GetNumerosArticles() override { return TCustomXi::GetNumerosArticles(); }
  void Vider() override { TCustomXi::Vider(); }
  const T* Contenu(uint32_t ANumero) const {
    return static_cast<const T*>(TXiTableAffListe_::ContenuArticle(this, ANumero));
  }

  virtual bool FiltreLigneT(const T&) { return true; }
  virtual bool ComparerColonneT(const T&, const T&, int32_t, int&) { return false; }
  void RemplirContenuParDefaut(void* ADest) override { *static_cast<T*>(ADest) = T{}; }

  bool FiltreLigne(const void* AArticle) final {
    return FiltreLigneT(*static_cast<const T*>(AArticle));
  }
  bool ComparerColonne(const void* A, const void* B, int32_t ACol, int& AResult) final {
    return ComparerColonneT(*static_cast<const T*>(A), *static_cast<const T*>(B), ACol, AResult);
  }

 protected:
  ~TXiTableAffListe() override = default;
};
