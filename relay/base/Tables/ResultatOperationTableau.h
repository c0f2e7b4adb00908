#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Serialisation/Resultats.h"

class TXiClientServeur_;

// The result of one operation applied to many articles, filled article by article: successes
// counted, failures and cancellations noted with their table and number (a cancellation is noted
// as a failure too). It travels naming each article by its table's persistence name and its
// Ident, so that the receiving side finds the same articles in its own copy of the database,
// through the persisted tables of the formatter's context.
class TResultatOperationTableau : public TResultat {
 public:
  KZ_OBJET_SERIALISABLE(TResultatOperationTableau, TResultat)

  TResultatOperationTableau() = default;
  explicit TResultatOperationTableau(TCreationVirtuelle) {}

  // Null counts as a success. An error or a cancellation is added below, noted (cancellation
  // first) and, unless ASansException, raised as its exception. Whether it was a success.
  bool Ajouter(IResultat* AResultat, uint32_t ANumero, bool ASansException);
  // The exception's own result when it carries one, else an error of its message.
  bool AjouterException(Exception& AException, uint32_t ANumero, bool ASansException);
  // Itself when asked with mode 2 or when it holds sub-results, else null.
  IPtr<IResultat> ResultatSiErreur(int32_t AMode);

  void NoterSucces() { ++FNombreSucces; }
  void NoterEchec(uint32_t ANumero);
  void NoterAnnulation(uint32_t ANumero);
  void SetTableCourante(TXiClientServeur_* ATable) { FTableCourante = ATable; }
  // While writing, a gone article travels as Ident 0 instead of raising.
  void SetToleranceArticlesInexistants(bool AValeur) { FToleranceArticlesInexistants = AValeur; }

  int32_t NombreSucces() const { return FNombreSucces; }
  int32_t NombreEchecs() const { return static_cast<int32_t>(FNumerosEchecs.size()); }
  const std::vector<uint32_t>& NumerosEchecs() const { return FNumerosEchecs; }
  const std::vector<uint32_t>& NumerosAnnulations() const { return FNumerosAnnulations; }
  const std::vector<TXiClientServeur_*>& TablesEchecs() const { return FTablesEchecs; }
  const std::vector<TXiClientServeur_*>& TablesAnnulations() const { return FTablesAnnulations; }

  // An error with any failure; a cancellation without success when every failure is a
  // cancellation.
  bool EstErreur() override { return !FNumerosEchecs.empty(); }
  bool EstAnnulation() override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  void EcrireArticles(IFormatter& AFormateur, const std::vector<uint32_t>& ANumeros,
                      const std::vector<TXiClientServeur_*>& ATables);
  void LireArticles(IFormatter& AFormateur, std::vector<uint32_t>& ANumeros,
                    std::vector<TXiClientServeur_*>& ATables);

  int32_t FNombreSucces = 0;
  std::vector<uint32_t> FNumerosEchecs;
  std::vector<uint32_t> FNumerosAnnulations;
  std::vector<TXiClientServeur_*> FTablesEchecs;  // not owned
  std::vector<TXiClientServeur_*> FTablesAnnulations;
  TXiClientServeur_* FTableCourante = nullptr;
  bool FToleranceArticlesInexistants = false;
};

enum class TypeEtatOperation : uint8_t { NonDefini, Succes, Echec, Annulation };

// The result of a batch of creations in one table, one position per requested creation: the
// number created there and the state of each. What it answers is read from the table as it
// stands: a position counts as created while its article exists. It travels as the table's
// persistence name, then each position's Ident (0 for none) and state.
class TResultatOperationTableauAvecIndices : public TResultat {
 public:
  KZ_OBJET_SERIALISABLE(TResultatOperationTableauAvecIndices, TResultat)

  explicit TResultatOperationTableauAvecIndices(TCreationVirtuelle) {}
  TResultatOperationTableauAvecIndices(TXiClientServeur_* ATable, int32_t ANombre);

  // As TResultatOperationTableau's, on the position AIndice: a cancellation leaves Annulation
  // only when it is no error.
  bool Ajouter(IResultat* AResultat, int32_t AIndice, uint32_t ANumero, bool ASansException);
  IPtr<IResultat> ResultatSiErreur(int32_t AMode);
  // A position past the last is ignored.
  void NoterSucces(int32_t AIndice, uint32_t ANumero);
  void NoterEchec(int32_t AIndice);
  void NoterAnnulation(int32_t AIndice);
  bool NumeroCree(int32_t AIndice, uint32_t& ANumero) const;

  // Positions in Succes whose article still exists.
  int32_t NombreSucces() const;
  // The positions (from 0) in Echec, or in Annulation, whose number designates no article.
  std::vector<uint32_t> NumerosEchecs() const { return Positions(TypeEtatOperation::Echec); }
  std::vector<uint32_t> NumerosAnnulations() const {
    return Positions(TypeEtatOperation::Annulation);
  }
  int32_t NombreEchecs() const;

  // An error while some position holds no number; a cancellation when nothing counts as created
  // and every position is cancelled.
  bool EstErreur() override;
  bool EstAnnulation() override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  bool Valide(int32_t AIndice) const {
    return AIndice >= 0 && static_cast<size_t>(AIndice) < FNumeros.size();
  }
  bool Existe(uint32_t ANumero) const;
  std::vector<uint32_t> Positions(TypeEtatOperation AEtat) const;

  std::vector<uint32_t> FNumeros;
  std::vector<TypeEtatOperation> FEtats;
  TXiClientServeur_* FTable = nullptr;  // not owned
};
