#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/Xi/CustomXi.h"
#include "CommunProduits/Xi/IndexComparaison.h"
#include "relay/base/Fichier/ChainesChiffrees.h"
#include "relay/base/Tables/Referencements.h"

// What a table expects of its persistence: creations, modifications and deletions go through it
// so that they are recorded as commands. Contents come back as stored.
class IPersistanceXi : public IInterface {
 public:
  static constexpr TGUID IID{"{138BD8AB-C48E-4CFB-A310-A11BED962A40}"};
  using Parent = IInterface;

  // Gives the content the next Ident, adds the article and records it; the new number.
  virtual uint32_t CreerArticle(void* AContenu) = 0;
  virtual bool ModifierArticle(uint32_t ANumero, void* AContenu) = 0;
  virtual bool SupprimerArticles(std::span<const uint32_t> ANumeros) = 0;
  virtual String NomPersistance() = 0;
};

class IXiClientServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{A2413BD6-3364-4962-806E-9F975AB2BE78}"};
  using Parent = IInterface;

  virtual IPtr<IPersistanceXi> GetPersistanceXi() = 0;
  // Null detaches.
  virtual void SetPersistanceXi(IPtr<IPersistanceXi> APersistance) = 0;
};

// Refusals of a table's controlled changes. Each leaves the table unchanged.
KZ_DECLARER_EXCEPTION(EOperationImpossibleCS, Exception);
KZ_DECLARER_EXCEPTION(EExceptionModificationIdent, Exception);
KZ_DECLARER_EXCEPTION(EExceptionModificationImpossible, EOperationImpossibleCS);
KZ_DECLARER_EXCEPTION(EExceptionCreationImpossible, EOperationImpossibleCS);

// A changed reference field whose new value is not valid. The references belong to their table.
class EExceptionReferencementInvalide : public EOperationImpossibleCS {
 public:
  // "Erreur de référencement", with the library option debug followed by the references' texts.
  explicit EExceptionReferencementInvalide(std::vector<TReferencement*> AReferencements);
  String NomClasse() const override { return u"EExceptionReferencementInvalide"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionReferencementInvalide>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }

  const std::vector<TReferencement*>& Referencements() const { return FReferencements; }

 private:
  std::vector<TReferencement*> FReferencements;
};

// The deletion of an article still held. With the library option debug the message names each
// holding reference with the holders' numbers, and those references are kept; else none is.
class EExceptionReferencementArticleSurSuppression : public EOperationImpossibleCS {
 public:
  EExceptionReferencementArticleSurSuppression(TXiClientServeur_* ATable, uint32_t ANumeroArticle,
                                               std::span<TReferencement* const> AReferencants);
  String NomClasse() const override { return u"EExceptionReferencementArticleSurSuppression"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionReferencementArticleSurSuppression>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }

  const std::vector<TReferencement*>& Referencements() const { return FReferencements; }
  TXiClientServeur_* Table() const { return FTable; }
  uint32_t NumeroArticle() const { return FNumeroArticle; }

 private:
  std::vector<TReferencement*> FReferencements;
  TXiClientServeur_* FTable;
  uint32_t FNumeroArticle;
};

// "Erreur : création de l'article impossible", with debug followed by "\n\r" and the table's text.
EExceptionCreationImpossible CreationImpossible(TCustomXi& ATable);

// What a controlled modification may change besides plain fields.
enum TypeOptionsModificationCS : uint8_t {
  omcAucune = 0,
  omcVerifierReferences = 1,  // a reference field, to a valid value
  omcIdentModifiable = 2      // the Ident; no caller of this system passes it
};

enum class TypeSensibiliteDonnees : uint8_t { SD_Normale, SD_Sensible };

class TXiClientServeur_;

// Sorts the ciphered strings of a table with the database's writing cipher of its sensitivity:
// values in memory are under the writing ciphers, and the reading ones are dropped after a read.
class TComparateurChaineChiffreeXi : public TComparateurChaineChiffree_ {
 public:
  KZ_CLASSE(TComparateurChaineChiffreeXi, TComparateurChaineChiffree_)
  // ATable is not counted: the table owns its field descriptions, which hold this comparer.
  TComparateurChaineChiffreeXi(TXiClientServeur_* ATable, TypeSensibiliteDonnees ASensibilite)
      : FXi(ATable), FSensibiliteDonnees(ASensibilite) {}

  IPtr<IChiffreur> Chiffreur() override;

 private:
  TXiClientServeur_* FXi;
  TypeSensibiliteDonnees FSensibiliteDonnees;
};

// A table of the object database: the articles of TCustomXi with a persistent Ident (the Cardinal
// field named "Ident"; 0 means none) found through a sorted view, references to other tables
// checked on modification and deletion, an attached persistence that records the changes, and
// the database's cipher. Article numbers are slots of this copy of the database; Idents are what
// the file, the commands and the other copies name articles by.
//
// Made by CreerTableXi (two phases: the Ident view and the comparers come from the derived
// class's overrides). Owned by its database, which sets it up. Thread: the database's.
class TXiClientServeur_ : public TImplemente<TCustomXi, IXiClientServeur> {
 public:
  KZ_CLASSE(TXiClientServeur_, TCustomXi)

  explicit TXiClientServeur_(const TypeDescriptionContenu& ADescription);

  // Set-up by the database, in this order.
  virtual void SetExtensions(TDictionnaireExtensions* ADictionnaire) {
    FExtensions = ADictionnaire;
  }
  void SetChiffreur(IPtr<IChiffreurBase> AChiffreur) { FChiffreur = std::move(AChiffreur); }
  void SetAssocGenres(TAssocParGenreValeurEtTable* AAssoc) { FAssocGenres = AAssoc; }
  // Each table class declares its references (inherited first), once every table exists.
  virtual void DeclarerReferencements() {}
  // Each table class restricts its references by kind (inherited first), once the kinds are
  // associated.
  virtual void RestreindreReferencements() {}

  const TClasse& ClasseTable() const { return ClasseType(); }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }
  TAssocParGenreValeurEtTable* AssocGenres() const { return FAssocGenres; }
  const IPtr<IChiffreurBase>& Chiffreur() const { return FChiffreur; }

  IPtr<IPersistanceXi> GetPersistanceXi() override { return FPersistance; }
  void SetPersistanceXi(IPtr<IPersistanceXi> APersistance) override {
    FPersistance = std::move(APersistance);
  }

  // The Ident view's kind: 0 none, 1 unique, 2 non-unique.
  virtual int32_t ModeVueIdent() { return 1; }
  // Null when the table has no Ident field.
  virtual TIndexComparaison_* CreerVueIdent(bool AUnique) = 0;

  // Idents: each answers 0 when the table has no Ident view.
  const TInfoChamp* ChampIdent() const { return FChampIdent; }
  uint32_t IdentDeContenu(const void* AContenu) const;
  void SetIdentContenu(void* AContenu, uint32_t AIdent) const;
  uint32_t NumeroArticleParIdent(uint32_t AIdent);
  uint32_t IdentParNumeroArticle(uint32_t ANumero) const;
  // 0 for 0; EExceptionArticleInexistant when nothing is found.
  uint32_t NumeroArticleParIdentExistant(uint32_t AIdent);
  uint32_t IdentParNumeroArticleExistant(uint32_t ANumero) const;
  // The next Ident, 1 first; a rolled-back transaction takes the counter back.
  uint32_t IdentSuivant();
  uint32_t DernierIdent() const { return FDernierIdent; }
  void SetDernierIdent(uint32_t AIdent);
  // All numbers in increasing Ident order; empty without Ident view.
  std::vector<uint32_t> NumerosParIdent();
  // Idents above 4294767295: local articles, which are never written.
  static bool EstIdentLocal(uint32_t AIdent) { return AIdent > 4294767295u; }

  // The controlled modification: raises on every refusal; through the persistence when one is
  // attached. AContenu comes back as stored.
  bool Modifier(uint32_t ANumero, void* AContenu);
  // The controlled deletion: raises when an article is still held.
  bool Supprimer(std::span<const uint32_t> ANumeros);
  // ControlerModification, then the base's modification; false when either refuses.
  bool ModifierArticleControle(uint32_t ANumero, const void* AContenu,
                               TypeOptionsModificationCS AOptions);
  bool ControlerModification(uint32_t ANumero, const void* AContenu,
                             TypeOptionsModificationCS AOptions);
  void VerifierModification(uint32_t ANumero, const void* AContenu);
  void VerifierSuppression(std::span<const uint32_t> ANumeros);
  // Through the references that point here; an article holding itself is not counted.
  bool EstReference(uint32_t ANumero);
  int32_t NombreReferences(uint32_t ANumero);
  // A modification through the base class changes neither a reference field nor the Ident.
  bool ModifierArticle(uint32_t ANumero, const void* AContenu) override;
  // Also the references declared on the considered fields (see the library options
  // xi.autoriseZeroDansMasqueRecherche and xi.autoriseErreurGenreDansMasqueRecherche).
  bool VerifierValeurs(const void* AData, TInfosChamps* AChamps, int32_t ALimite) override;

  // References. A name with "[*]" declares one per element of an array field named by an
  // enumeration.
  void DeclarerReferencement(StringView ANomChamp, TXiClientServeur_* ATableDest,
                             bool ANullAutorise);
  void DeclarerReferencementParGenre(const TTypeInfo& ATypeGenre, StringView ANomChamp,
                                     StringView ANomChampGenre, bool ANullAutorise);
  template <class TGenre>
  void DeclarerReferencementParGenre(StringView ANomChamp, StringView ANomChampGenre,
                                     bool ANullAutorise) {
    DeclarerReferencementParGenre(TypeInfoDe<TGenre>(), ANomChamp, ANomChampGenre, ANullAutorise);
  }
  // "Reference champ invalide : " or "Referencement non declare sur champ : " and the name.
  void DefinirGenresAutorises(StringView ANomChamp, std::span<const uint8_t> AGenres);
  template <class TGenre>
  void DefinirGenresAutorises(StringView ANomChamp, std::initializer_list<TGenre> AGenres) {
    std::vector<uint8_t> genres;
    for (TGenre genre : AGenres) genres.push_back(TAssocParGenreValeurEtTable::OrdinalGenre(genre));
    DefinirGenresAutorises(ANomChamp, genres);
  }
  void AjouterReferencement(std::unique_ptr<TReferencement> AReferencement);
  void AjouterReferencant(TReferencement* AReferencement);
  void RetirerReferencant(TReferencement* AReferencement);
  const std::vector<std::unique_ptr<TReferencement>>& Referencements() const {
    return FReferencements;
  }
  const std::vector<TReferencement*>& Referencants() const { return FReferencants; }
  // A view of every article led by AChamps (in any order): the first unique one, else the first
  // one, else a new non-unique one.
  TIndexComparaison_* VueSurChamps(std::span<const TInfoChamp* const> AChamps);

  // Ciphered strings, under the database's writing ciphers.
  IPtr<IFournisseurChiffreurs> GetFournisseurChiffreurs() const;
  void ChiffrerChaine(TypeChaineChiffree& AResultat, StringView ATexte);
  void ChiffrerChaineSensible(TypeChaineChiffreeSensible& AResultat, StringView ATexte);
  String DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AChaine);
  // Null without cipher.
  IPtr<IChiffreur> ChiffreurDeSensibilite(TypeSensibiliteDonnees ASensibilite) const;

  // Conversions while a file is read or written. A failure is added to AErreurs under the heading
  // "Erreur conversion désérialisation %s" (or sérialisation) with AContexte's class name, "Table
  // obsolète et supprimée" without context.
  uint32_t ConvertirIdentEnNumero(uint32_t AIdent, bool AObligatoire, const TCustomXi* AContexte,
                                  IPtr<IResultat>& AErreurs, bool AAvecDefaut = false,
                                  uint32_t ADefaut = 0);
  static uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ATable, uint32_t ANumero,
                                         bool AObligatoire, const TCustomXi* AContexte,
                                         IPtr<IResultat>& AErreurs, bool AAvecDefaut = false,
                                         uint32_t ADefaut = 0);

 protected:
  // The after-construction steps: the Ident view the table asks for, and the comparers of its
  // ciphered string fields.
  virtual void ApresConstruction();
  // A view of every article on one Cardinal field, compared directly (the view on the field's
  // name would compare the same through the field comparers); null for a null field.
  TIndexComparaison_* CreerVueSurCardinal(const TInfoChamp* AChamp, bool AUnique);

  // The counter of Idents is part of the state a transaction level saves.
  struct TSauvegardeXiClientServeur : TSauvegardeXi {
    explicit TSauvegardeXiClientServeur(TSauvegardeXi&& ABase) : TSauvegardeXi(std::move(ABase)) {}
    uint32_t DernierIdent = 0;
  };
  std::unique_ptr<TSauvegardeXi> Sauvegarder() const override;
  void CopierEtat(const TSauvegardeXi& ASource) override;

 private:
  template <class T, class... A>
  friend TPossede<T> CreerTableXi(A&&... AArguments);

  int32_t FPositionIdent = -1;
  uint32_t FDernierIdent = 0;
  TIndexComparaison_* FVueIdent = nullptr;
  TAssocParGenreValeurEtTable* FAssocGenres = nullptr;
  std::vector<std::unique_ptr<TReferencement>> FReferencements;
  std::vector<TReferencement*> FReferencants;
  TDictionnaireExtensions* FExtensions = nullptr;
  IPtr<IChiffreurBase> FChiffreur;
  IPtr<IPersistanceXi> FPersistance;
  const TInfoChamp* FChampIdent = nullptr;
};

// Makes a table and runs its after-construction steps, so that they use the overrides of T.
template <class T, class... A>
TPossede<T> CreerTableXi(A&&... AArguments) {
  TPossede<T> table = CreerPossede<T>(std::forward<A>(AArguments)...);
  static_cast<TXiClientServeur_*>(table.get())->ApresConstruction();
  return table;
}
