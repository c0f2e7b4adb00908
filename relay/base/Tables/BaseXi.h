#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"
#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"
#include "CommunProduits/Xi/SerialisateurNumeroArticleDeClasse.h"
#include "relay/base/Parametres/ParametresBase.h"
#include "relay/base/Tables/ArticlesInitiaux.h"
#include "relay/base/Tables/ObjetsTransactionnels.h"
#include "relay/base/Tables/Publisher.h"
#include "relay/base/Tables/XiClientServeur.h"

class TBaseXi;
class TPublisherBaseXi;

// A transaction of a database object: nested under the one that was current when it began, ended
// by one Commit or Rollback.
class ITransactionBase : public IInterface {
 public:
  static constexpr TGUID IID{"{74971933-46B2-426F-8A67-2ADF27A9B759}"};
  using Parent = IInterface;

  // 0 for an outermost transaction.
  virtual int32_t Niveau() = 0;
  virtual void Rollback() = 0;
  virtual void Commit() = 0;
  // A new transaction of the same base, which becomes the child.
  virtual void DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) = 0;
  virtual IPtr<ITransactionBase> GetTransactionParente() = 0;
  virtual bool EstSimulation() = 0;
};

// The transaction manager of a database: the database object with transactions implements it.
class IBaseTrans : public IInterface {
 public:
  static constexpr TGUID IID{"{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}"};
  using Parent = IInterface;

  virtual void DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) = 0;
  virtual IPtr<ITransactionBase> GetTransactionCourante() = 0;
  // Kept only when it is an ITransactionBase, else null.
  virtual void SetTransactionCourante(const IPtr<IInterface>& ATransaction) = 0;
  // While true the publisher sends nothing.
  virtual bool ModificationsSimulees() = 0;
  virtual TPublisherBaseXi* GetGestionnaireEvenements() = 0;
};

// One operation on a table, told before and after it is applied. Codes: 1 before a creation
// (numbers {0}, the content), 2 after it (the new number), 3 before a modification (the number,
// the new content), 4 after it (the number), 5 before a deletion (the numbers), 6 after it (the
// deleted numbers).
struct TypeOperationXi {
  uint8_t Code = 0;
  TXiClientServeur_* Table = nullptr;
  std::vector<uint32_t> Numeros;
  std::vector<const void*> Contenus;
};
using TypeCallbackNotificationXi = TDelegue<void(TypeOperationXi& AOperation)>;

// The database's publisher: base-parameter events and the operations on its tables, which the
// subscribers of a table hear before those of every table. Owned by its database.
class TPublisherBaseXi : public TPublisherParametresBase {
 public:
  explicit TPublisherBaseXi(TBaseXi& ABase) : FBase(ABase) {}

  // The transaction manager's answer; false without one.
  bool NotificationsSuspendues() override;
  // Also silences the operations on tables (the event "XICS"), nested.
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
  // Nothing while suspended; a subscriber's exception of the platform's family is discarded.
  void NotifierParametreBase(const TObject& AParametreBase, TypeOperation AOperation,
                             StringView ANomParametre, void* AArg) override;

  // ATable null: every table. False when the list already holds it.
  bool Abonner(TypeCallbackNotificationXi ACallback, TXiClientServeur_* ATable);
  // False when absent; a list left empty goes.
  bool Desabonner(TypeCallbackNotificationXi ACallback, TXiClientServeur_* ATable);
  // Nothing while suspended or inhibited; a subscriber's exception of the platform's family is
  // discarded and the next one is called.
  void NotifierOperationXi(TXiClientServeur_* ATable, uint8_t ACode,
                           std::span<const uint32_t> ANumeros,
                           std::span<const void* const> AContenus);

 private:
  TBaseXi& FBase;
  int32_t FNiveauInhibition = 0;
  std::map<TXiClientServeur_*, std::vector<TypeCallbackNotificationXi>> FAbonnes;
};

// Base of the query objects that present tables for display. Owned by their database.
class TRequetesXi : public TObjetInterfacable {
 public:
  KZ_CLASSE(TRequetesXi, TObjetInterfacable)

  TRequetesXi() : TObjetInterfacable(false) {}

  virtual void SetExtensions(TDictionnaireExtensions* ADictionnaire) {
    FExtensions = ADictionnaire;
  }
  void SetChiffreur(IPtr<IChiffreurBase> AChiffreur) { FChiffreur = std::move(AChiffreur); }
  void SetAssocGenres(TAssocParGenreValeurEtTable* AAssoc) { FAssocGenres = AAssoc; }
  // What the query object brings to the database's transactions; none here.
  virtual std::vector<TObjetTransactionnel*> ObjetsTransactionnels() { return {}; }

  IPtr<IFournisseurChiffreurs> GetFournisseurChiffreurs() const;
  // With the writing normal cipher, under which values in memory are.
  String DechiffrerChaine(const TypeChaineChiffree& AChaine) const;

 protected:
  TDictionnaireExtensions* FExtensions = nullptr;
  IPtr<IChiffreurBase> FChiffreur;
  TAssocParGenreValeurEtTable* FAssocGenres = nullptr;
};

// One transaction of the whole database: one per table, in table order, and the transactional
// objects. Move-only; a transaction neither committed nor rolled back is forgotten, not undone.
struct TypeTransactionBaseXi {
  TypeTransactionBaseXi() = default;
  TypeTransactionBaseXi(TypeTransactionBaseXi&&) = default;
  TypeTransactionBaseXi& operator=(TypeTransactionBaseXi&&) = default;

  void Valider();
  void Annuler();
  void Oublier();

  std::vector<TCustomXi*> Tables;
  TListeObjetsTransactionnels* Objets = nullptr;
};

// The in-memory side of a database: its tables by class and what they share (services, cipher,
// kinds, query objects, objects by class, transactional objects, publisher). A concrete database
// derives from it and creates its tables; it is complete once CreerBaseXi returns. Thread: the
// one that creates it.
class TBaseXi : public TBaseNumerosArticles {
 public:
  KZ_CLASSE(TBaseXi, TBaseNumerosArticles)

  TBaseXi(uint32_t ANumeroBase, String ANom);
  ~TBaseXi() override;
  TBaseXi(const TBaseXi&) = delete;
  TBaseXi& operator=(const TBaseXi&) = delete;

  // Set-up steps after construction, in this order (CreerBaseXi).
  virtual void Initialiser() {}
  virtual void CreerTables() = 0;
  virtual void AssocierGenres() {}
  virtual void CreerRequetes() {}
  virtual void CreerRequetesAffichage() {}
  // Hooks of the database object.
  virtual void ApresVidage() {}
  virtual void ApresLecture() {}
  virtual void SetEtatChargement(int32_t AEtat) { FEtatChargement = AEtat; }
  virtual void ApresCreationBase() {}
  virtual std::vector<const TClasse*> ClassesAPurger() { return {}; }
  // Deletes the articles of ClassesAPurger that nothing holds; a refused deletion is skipped.
  virtual void PurgerArticlesNonReferences();

  // Owns the table; a second table of one class raises EListError "Doublons non autorisés".
  template <class T>
  T* AjouterTable(TPossede<T> ATable) {
    T* table = ATable.get();
    AjouterTable_(TPossede<TXiClientServeur_>(std::move(ATable)));
    return table;
  }
  template <class T>
  T* AjouterRequetes(TPossede<T> ARequetes) {
    T* requetes = ARequetes.get();
    AjouterRequetes_(TPossede<TRequetesXi>(std::move(ARequetes)));
    return requetes;
  }
  void AjouterObjetsTransactionnels(std::span<TObjetTransactionnel* const> AObjets);
  // Owns the set.
  TParametresBase* AjouterParametresBase(TPossede<TParametresBase> AParametres) {
    FParametres.push_back(std::move(AParametres));
    return FParametres.back().get();
  }
  const std::vector<TPossede<TParametresBase>>& ParametresBase() const { return FParametres; }

  int32_t NombreTables() const { return static_cast<int32_t>(FTables.size()); }
  TXiClientServeur_* Tables(int32_t AIndice) const { return FTables.at(size_t(AIndice)).get(); }
  // Null for a class without table.
  TXiClientServeur_* TableDeClasse(const TClasse& AClasse) const;
  template <class T>
  T* TableDeClasse() const {
    return static_cast<T*>(TableDeClasse(T::Classe()));
  }
  uint32_t IdentParNumeroArticle(const TClasse& ATable, uint32_t ANumero) override;
  uint32_t NumeroArticleParIdent(const TClasse& ATable, uint32_t AIdent) override;

  // Initial articles. A class registered twice raises EListError "Doublons non autorisés"; the
  // manager receives the current provider.
  void AjouterGestionnaireArticlesInitiaux(const TClasse& AClasse,
                                           IPtr<IGestionnaireArticlesInitiaux> AGestionnaire);
  // Given to every manager, now and later; null clears it.
  void SetFournisseurArticlesInitiaux(IPtr<IInterface> AFournisseur);
  // For the table of AClasse (null: every table, in order): a pass of its manager, whose
  // exceptions are discarded. During a read, the tables that gained articles are noted.
  void CreerArticlesInitiaux(const TClasse* AClasse, bool ASansCreation);

  void PreparerReferencements();
  void RestreindreReferencements();
  void ViderTables();

  void EnregistrerObjet(const TClasse& AClasse, TObject* AObjet, bool ATenirObjet) {
    FObjetsParClasse.EnregistrerObjet(AClasse, AObjet, ATenirObjet);
  }
  void DeEnregistrerObjet(const TClasse& AClasse, bool ALibererSiProprietaire) {
    FObjetsParClasse.DeEnregistrerObjet(AClasse, ALibererSiProprietaire);
  }
  const TDictionnaireObjetParClasse& ObjetsParClasse() const { return FObjetsParClasse; }

  // Among the interlocutor's service proxies; false without interlocutor.
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) const;
  // EProxyNonRecense_GraveNePasIgnorer "Service non recensé %s" when it fails.
  IPtr<IInterface> GetService(const TGUID& AGuid) const;

  TDictionnaireExtensions& Extensions() { return FExtensions; }
  const IPtr<TChiffreurBase>& Chiffreur() const { return FChiffreur; }
  TAssocParGenreValeurEtTable& AssocGenres() { return FAssocGenres; }
  TPublisherBaseXi& Publisher() { return *FPublisher; }
  TListeObjetsTransactionnels& ObjetsTransactionnels() { return FObjetsTransactionnels; }
  int32_t EtatChargement() const { return FEtatChargement; }
  const String& Nom() const { return FNom; }
  uint32_t NumeroBase() const { return FNumeroBase; }
  const String& Identifiant() const { return FIdentifiant; }
  const IPtr<IBaseTrans>& BaseTrans() const { return FBaseTrans; }
  // The dispatcher of its endpoint's notifications; null while none is bound.
  TGestionnaireInvocateursMultiples* GestionnaireInvocateurs() const {
    return FGestionnaireInvocateurs;
  }

 private:
  template <class T, class... A>
  friend TPossede<T> CreerBaseXi(A&&... AArguments);
  friend struct TSetupBaseXi;

  void ApresConstruction();
  // Debug builds check that the database stays on the thread that made it.
  bool SurThreadProprietaire() const { return std::this_thread::get_id() == FThread; }
  void AjouterTable_(TPossede<TXiClientServeur_> ATable);
  void AjouterRequetes_(TPossede<TRequetesXi> ARequetes);

  std::thread::id FThread = std::this_thread::get_id();
  IPtr<IInterlocuteur> FInterlocuteur;
  TDictionnaireExtensions FExtensions;
  TDictionnaireObjetParClasse FObjetsParClasse{true};
  std::map<const TClasse*, IPtr<IGestionnaireArticlesInitiaux>> FGestionnairesArticlesInitiaux;
  std::map<const TClasse*, TXiClientServeur_*> FTablesParClasse;
  int32_t FEtatChargement = 0;
  IPtr<IInterface> FFournisseurArticlesInitiaux;
  String FNom;
  uint32_t FNumeroBase;
  String FIdentifiant;
  IPtr<IBaseTrans> FBaseTrans;
  TListeObjetsTransactionnels FObjetsTransactionnels;
  std::vector<TPossede<TParametresBase>> FParametres;
  std::vector<TPossede<TXiClientServeur_>> FTables;
  std::vector<TPossede<TRequetesXi>> FRequetes;
  TAssocParGenreValeurEtTable FAssocGenres;
  std::unique_ptr<TPublisherBaseXi> FPublisher;
  TGestionnaireInvocateursMultiples* FGestionnaireInvocateurs = nullptr;
  IPtr<TChiffreurBase> FChiffreur;
};

// Makes a database and runs its set-up steps, so that they use the overrides of T.
template <class T, class... A>
TPossede<T> CreerBaseXi(A&&... AArguments) {
  TPossede<T> base = CreerPossede<T>(std::forward<A>(AArguments)...);
  static_cast<TBaseXi*>(base.get())->ApresConstruction();
  return base;
}

// What the database object sets in a database of tables.
struct TSetupBaseXi {
  static void SetIdentifiant(TBaseXi& ABase, String AIdentifiant) {
    ABase.FIdentifiant = std::move(AIdentifiant);
  }
  static void SetBaseTrans(TBaseXi& ABase, IPtr<IBaseTrans> ABaseTrans) {
    ABase.FBaseTrans = std::move(ABaseTrans);
  }
  // Null values detach. AGestionnaireInvocateurs is not owned.
  static void SetInterlocuteur(TBaseXi& ABase, IPtr<IInterlocuteur> AInterlocuteur,
                               TGestionnaireInvocateursMultiples* AGestionnaireInvocateurs) {
    ABase.FInterlocuteur = std::move(AInterlocuteur);
    ABase.FGestionnaireInvocateurs = AGestionnaireInvocateurs;
  }
  // Opens a transaction on every table, in order, then on the transactional objects.
  static void DemarrerTransaction(TypeTransactionBaseXi& ATransaction, TBaseXi& ABase);
};
