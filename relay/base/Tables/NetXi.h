#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "relay/base/Tables/NetTable.h"

class TBaseXi;
class TDictionnaireConvertisseurs;
class TNetXi;

// A conversion's error that drops the article it was reading, silently.
class IAbandonLectureArticle : public IInterface {
 public:
  static constexpr TGUID IID{"{4400596D-8305-4A5E-9609-E67E28546F7B}"};
  using Parent = IInterface;
};

class TErreurAbandonLectureArticle : public TImplemente<TErreur, IAbandonLectureArticle> {
 public:
  KZ_OBJET_SERIALISABLE(TErreurAbandonLectureArticle, TErreur)
  using TImplemente::TImplemente;
};

// Told after each creation, modification or deletion made through a table's persistence.
class INotificationModificationNetXi : public IInterface {
 public:
  static constexpr TGUID IID{"{5A09C8A5-0945-4BAF-BBAA-1D004065CD98}"};
  using Parent = IInterface;

  virtual void SurModification(TNetXi& ATable) = 0;
};

// An action run on each article just read, once a conversion has activated it (Activer). Owned by
// its table.
class TActionPostLectureArticle : public TObject {
 public:
  KZ_CLASSE(TActionPostLectureArticle, TObject)

  explicit TActionPostLectureArticle(TBaseXi* ABaseXi) : FBaseXi(ABaseXi) {}

  void Init() { FActif = false; }
  void Activer() { FActif = true; }
  bool Actif() const { return FActif; }
  // Nothing when inactive; an exception becomes "Exception TActionPostLectureArticle.DoExecuter"
  // followed by its message.
  IPtr<IResultat> DoExecuter(uint32_t ANumero);

 protected:
  virtual IPtr<IResultat> Executer(uint32_t ANumero) = 0;
  TBaseXi* BaseXi() const { return FBaseXi; }

 private:
  bool FActif = false;
  TBaseXi* FBaseXi;
};

// The persisted form of one in-memory table: its block of the file (FormatFichierNet.h), 8 bytes
// (the table's last Ident, the count N), then N entries, each "ArTi" and the article's file record,
// or "AnEc" for an article that is not written (a local Ident), the record clear or ciphered as
// TCustomNetTable writes it.
//
// It is also the in-memory table's persistence (IPersistanceXi), attached at construction unless
// the database is a working copy: changes made through it are noted (NoterCreation...: the
// transactional subclass records them) and told to the notifier. Counted; the in-memory table
// holds it while attached, and the table and the database outlive it.
class TNetXi : public TImplemente<TCustomNetTable, IPersistanceXi> {
 public:
  KZ_CLASSE(TNetXi, TCustomNetTable)

  // Errors kept per read of the block; later ones are dropped.
  static constexpr int32_t kNombreMaxErreursLecture = 1000;

  // ATable may be null: the block then has no entry, and entries read are dropped. ABaseXi (the
  // in-memory table's base) and ANotification may be null.
  TNetXi(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
         IPtr<ISerialisateurParametre> ASerialisateur, IPtr<IChiffreurBase> AChiffreur,
         bool AChiffree, TypeSensibiliteDonnees ASensibilite, TBaseXi* ABaseXi = nullptr,
         IPtr<INotificationModificationNetXi> ANotification = nullptr);

  // The in-memory table lets go of its persistence, if it is this one.
  void DetacherPersistance();

  // IPersistanceXi. Refusals raise the table's result (TResultatBaseCreationImpossible...), with
  // the refusing hook's class name as detail when a hook refused.
  uint32_t CreerArticle(void* AContenu) override;
  bool ModifierArticle(uint32_t ANumero, void* AContenu) override;
  bool SupprimerArticles(std::span<const uint32_t> ANumeros) override;
  String NomPersistance() override { return GetNomDonnee(); }

  // Fills AEnregistrement (a buffer of CreerEnregistrement) from the article ANumero, a
  // conversion error ignored: its Ident, 0 when no article has the number.
  uint32_t EnregistrementArticle(uint32_t ANumero, TConteneurParametre& AEnregistrement);

  // Replay of article commands: AEnregistrement is the command's file record, AMode 0 a creation
  // and 1 a modification. A modification of an Ident no article has does nothing.
  IPtr<IResultat> RejouerCommandeArticle(const void* AEnregistrement, int32_t AMode,
                                         uint32_t AIdent);
  IPtr<IResultat> RejouerSuppressionArticles(std::span<const uint32_t> ANumeros);

  // The database's converters, while a file older than the program is read; null otherwise.
  void SetConvertisseurs(TDictionnaireConvertisseurs* AConvertisseurs) {
    FConvertisseurs = AConvertisseurs;
  }
  TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs; }

  // For the record conversions of table classes: a stored ciphered value brought under the
  // in-memory table's cipher (ChainesChiffrees.h), and their errors under the table's headings.
  TypeChaineChiffree LireChaineChiffree(const TypeNetChaineChiffree& AValeur);
  TypeChaineChiffreeSensible LireChaineChiffreeSensible(
      const TypeNetChaineChiffreeSensible& AValeur, bool ASourceSensible);
  // "Erreur conversion désérialisation %s (%s)" (name, class of the in-memory table) and
  // "Erreur conversion sérialisation %s", AMessage below.
  void ErreurConversionDeserialisation(IPtr<IResultat>& AResultat, const String& AMessage);
  void ErreurConversionSerialisation(IPtr<IResultat>& AResultat, const String& AMessage);
  // "Article inexistant %s (%s)".
  String MessageArticleInexistant();
  // The in-memory table's class name, empty without one.
  String NomClasseXi() const { return FTable ? FTable->ClassName() : String(); }

  // Run on every article read, in this order.
  void AjouterActionPostLecture(TPossede<TActionPostLectureArticle> AAction) {
    FActionsPostLecture.push_back(std::move(AAction));
  }

  TXiClientServeur_* Table() const { return FTable; }
  int32_t NombreArticles() const { return FTable ? FTable->NombreArticles() : 0; }

  // An article command runs on this table (ExecuterSurTable); other commands do nothing.
  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override;

 protected:
  ~TNetXi() override = default;

  // Hooks around the changes made through the persistence; empty here.
  virtual void AvantCreation(const void* AContenu, uint32_t AIdent);
  virtual void ApresCreation(uint32_t ANumero);
  virtual void AvantModification(uint32_t ANumero, const void* AContenu);
  virtual void ApresModification(uint32_t ANumero);
  virtual void AvantSuppression(std::span<const uint32_t> ANumeros);
  virtual void ApresSuppression(std::span<const uint32_t> ANumeros);
  // The recording of changes: the transactional subclass's; nothing here.
  virtual void NoterCreation(uint32_t ANumero);
  virtual void NoterModification(uint32_t ANumero);
  virtual void NoterSuppression(std::span<const uint32_t> ANumeros);

  IPtr<IResultat> EcrireEntete(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> EcrireDonnees(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> LireEntete(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> LireDonnees(IBinaryFormatter& AFormateur) override;
  // The in-memory base's initial articles of the table (prepared only in a read with
  // correction), then the converters' post-table pass.
  IPtr<IResultat> ApresLecture(IBinaryFormatter& AFormateur) override;

 private:
  IPtr<IResultat> EcrireArticle(IBinaryFormatter& AFormateur, uint32_t ANumero);
  IPtr<IResultat> LireArticle(IBinaryFormatter& AFormateur);
  IPtr<IResultat> AjouterArticleLu(void* AContenu);
  IPtr<IResultat> ExecuterActionsPostLecture(uint32_t ANumero, void* AContenu);
  bool EnLecture() const;
  void Notifier();
  // The detail of a refusal: the refusing hook's class name, if a hook refused.
  String DetailRefus() const;

  TXiClientServeur_* FTable;
  TBaseXi* FBaseXi;
  IPtr<INotificationModificationNetXi> FNotification;
  TDictionnaireConvertisseurs* FConvertisseurs = nullptr;
  std::vector<TPossede<TActionPostLectureArticle>> FActionsPostLecture;
  int32_t FNombreArticles = 0;
};
