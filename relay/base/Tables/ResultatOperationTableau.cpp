/*
 * Collects the outcomes of an operation on many articles and carries them to another copy of the
 * database. Both classes pass each outcome through NoterResultat, which attaches it, has its state
 * noted and raises it if asked. One class keeps lists of failed and cancelled articles with their
 * tables, the other a number and a state per position of a batch. Writing turns article numbers
 * into Idents; reading finds the table by name in the formatter's context and turns the Idents
 * back into numbers.
 */
#include "relay/base/Tables/ResultatOperationTableau.h"

#include <algorithm>

#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/base/Tables/NetXi.h"

namespace {

// The in-memory table of the persisted table the reading context names ANom.
TXiClientServeur_* TableDuContexte(IFormatter& AFormateur, const String& ANom) {
  const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
  TObject* objet = nullptr;
  // The pointer is put back to null on failure, so a missing context, an unknown name and an
  // object of another class all end in the same exception below.
  if (!contexte || !contexte->TryGetObjet(ANom, objet)) objet = nullptr;
  auto* netXi = dynamic_cast<TNetXi*>(objet);
  if (!netXi || !netXi->Table()) throw EInvalidCast(u"Transtypage de classe invalide");
  return netXi->Table();
}

String NomPersistance(TXiClientServeur_* ATable) {
  const IPtr<IPersistanceXi> persistance = ATable ? ATable->GetPersistanceXi() : nullptr;
  return persistance ? persistance->NomPersistance() : String();
}

// One operation's result: nothing for a success (null included); else added below, noted
// (cancellation first) and, unless ASansException, raised as its exception. Whether it succeeded.
template <class FAnnulation, class FEchec>
bool NoterResultat(TResultat& ACible, IResultat* AResultat, bool ASansException,
                   FAnnulation&& ANoterAnnulation, FEchec&& ANoterEchec) {
  if (!AResultat) return true;
  // A collection given itself as the outcome must not become its own sub-result.
  if (AResultat != static_cast<IResultat*>(&ACible)) ACible.AjouterSousResultat(AResultat);
  // Both answers are taken before anything is noted: when AResultat is the collection itself,
  // noting would change what it answers.
  const bool annulation = AResultat->EstAnnulation();
  const bool erreur = AResultat->EstErreur();
  if (!annulation && !erreur) return true;
  // The order matters for the batch by position, where the second note overwrites the first: an
  // outcome that is both ends in Echec. In the list class the number enters both lists, which
  // EstAnnulation relies on.
  if (annulation) ANoterAnnulation();
  if (erreur) {
    ANoterEchec();
    // Raised last, so that the collection is already up to date when the exception leaves. A
    // cancellation that is no error is not raised.
    if (!ASansException) AResultat->CreerException()->Relancer();
  }
  return false;
}

}  // namespace

bool TResultatOperationTableau::Ajouter(IResultat* AResultat, uint32_t ANumero,
                                        bool ASansException) {
  if (!NoterResultat(
          *this, AResultat, ASansException, [&] { NoterAnnulation(ANumero); },
          [&] { NoterEchec(ANumero); }))
    return false;
  NoterSucces();
  return true;
}

bool TResultatOperationTableau::AjouterException(Exception& AException, uint32_t ANumero,
                                                 bool ASansException) {
  IPtr<IResultat> resultat;
  // The carried result can itself be null, hence the second test below, which builds an error from
  // the message. Unless ASansException, Ajouter then raises an exception created from the result,
  // not AException itself.
  if (auto* avecResultat = dynamic_cast<IExceptionAvecResultat*>(&AException))
    resultat = avecResultat->GetResultat();
  if (!resultat) resultat = CreerReference<IErreur, TErreur>(AException.Message());
  Ajouter(resultat.get(), ANumero, ASansException);
  return true;
}

IPtr<IResultat> TResultatOperationTableau::ResultatSiErreur(int32_t AMode) {
  if (AMode == 2 || NombreSousResultats() > 0) return ReferenceVers<IResultat>(this);
  return nullptr;
}

// Numbers and tables are parallel lists: entry i of one belongs to entry i of the other, so the
// two must grow together. SetTableCourante has to be called before the articles of a table are
// noted.
void TResultatOperationTableau::NoterEchec(uint32_t ANumero) {
  FNumerosEchecs.push_back(ANumero);
  FTablesEchecs.push_back(FTableCourante);
}

void TResultatOperationTableau::NoterAnnulation(uint32_t ANumero) {
  FNumerosAnnulations.push_back(ANumero);
  FTablesAnnulations.push_back(FTableCourante);
}

// With failures 4 and 7 and cancellations 4, 7 and 9 the answer is true; a failure 8 that was not
// cancelled makes it false. Cancellations without any failure also give true, as does not hold
// once one success is counted.
bool TResultatOperationTableau::EstAnnulation() {
  if (FNombreSucces != 0 || FNumerosAnnulations.empty()) return false;
  return std::all_of(FNumerosEchecs.begin(), FNumerosEchecs.end(), [&](uint32_t ANumero) {
    return std::find(FNumerosAnnulations.begin(), FNumerosAnnulations.end(), ANumero) !=
           FNumerosAnnulations.end();
  });
}

void TResultatOperationTableau::EcrireArticles(IFormatter& AFormateur,
                                               const std::vector<uint32_t>& ANumeros,
                                               const std::vector<TXiClientServeur_*>& ATables) {
  AFormateur.EcrireEntier32(static_cast<int32_t>(ANumeros.size()));
  for (size_t i = 0; i < ANumeros.size(); ++i) {
    TXiClientServeur_* table = ATables[i];
    AFormateur.EcrireChaine(NomPersistance(table));
    // Stays 0 for an entry noted while no table was current.
    uint32_t ident = 0;
    if (table)
      ident = FToleranceArticlesInexistants ? table->IdentParNumeroArticle(ANumeros[i])
                                            : table->IdentParNumeroArticleExistant(ANumeros[i]);
    AFormateur.EcrireEntier32(static_cast<int32_t>(ident));
  }
}

// Reads entries in the order EcrireArticles writes them, name then Ident, and appends without
// clearing, so it expects a newly created object. The table is looked up for each entry because
// one result may span several tables.
void TResultatOperationTableau::LireArticles(IFormatter& AFormateur,
                                             std::vector<uint32_t>& ANumeros,
                                             std::vector<TXiClientServeur_*>& ATables) {
  const int32_t nombre = AFormateur.LireEntier32();
  // Each entry: a name's count and an Ident.
  VerifierNombreLu(AFormateur, nombre, 8);
  for (int32_t i = 0; i < nombre; ++i) {
    const String nom = AFormateur.LireChaine();
    const auto ident = static_cast<uint32_t>(AFormateur.LireEntier32());
    FTableCourante = TableDuContexte(AFormateur, nom);
    ATables.push_back(FTableCourante);
    ANumeros.push_back(FTableCourante->NumeroArticleParIdentExistant(ident));
  }
}

void TResultatOperationTableau::Serialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier32(FNombreSucces);
  EcrireArticles(AFormateur, FNumerosEchecs, FTablesEchecs);
  EcrireArticles(AFormateur, FNumerosAnnulations, FTablesAnnulations);
}

// The parts are read in the order Serialiser writes them: base class, success count, failures,
// cancellations. A field added on one side needs the same place on the other.
void TResultatOperationTableau::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  FNombreSucces = AFormateur.LireEntier32();
  LireArticles(AFormateur, FNumerosEchecs, FTablesEchecs);
  LireArticles(AFormateur, FNumerosAnnulations, FTablesAnnulations);
}

// A negative ANombre gives an empty batch. With 3, there are three positions at number 0 and state
// NonDefini, so EstErreur answers true until each has received a number.
TResultatOperationTableauAvecIndices::TResultatOperationTableauAvecIndices(
    TXiClientServeur_* ATable, int32_t ANombre)
    : FNumeros(static_cast<size_t>(std::max(ANombre, 0)), 0),
      FEtats(FNumeros.size(), TypeEtatOperation::NonDefini),
      FTable(ATable) {}

bool TResultatOperationTableauAvecIndices::Ajouter(IResultat* AResultat, int32_t AIndice,
                                                   uint32_t ANumero, bool ASansException) {
  if (!NoterResultat(
          *this, AResultat, ASansException, [&] { NoterAnnulation(AIndice); },
          [&] { NoterEchec(AIndice); }))
    return false;
  NoterSucces(AIndice, ANumero);
  return true;
}

IPtr<IResultat> TResultatOperationTableauAvecIndices::ResultatSiErreur(int32_t AMode) {
  if (AMode == 2 || NombreSousResultats() > 0) return ReferenceVers<IResultat>(this);
  return nullptr;
}

void TResultatOperationTableauAvecIndices::NoterSucces(int32_t AIndice, uint32_t ANumero) {
  if (!Valide(AIndice)) return;
  FNumeros[size_t(AIndice)] = ANumero;
  FEtats[size_t(AIndice)] = TypeEtatOperation::Succes;
}

// Only the state changes: a number noted earlier at this position stays.
void TResultatOperationTableauAvecIndices::NoterEchec(int32_t AIndice) {
  if (Valide(AIndice)) FEtats[size_t(AIndice)] = TypeEtatOperation::Echec;
}

void TResultatOperationTableauAvecIndices::NoterAnnulation(int32_t AIndice) {
  if (Valide(AIndice)) FEtats[size_t(AIndice)] = TypeEtatOperation::Annulation;
}

// ANumero is left untouched when the answer is false. Unlike NombreSucces, this does not check
// that the article still exists.
bool TResultatOperationTableauAvecIndices::NumeroCree(int32_t AIndice, uint32_t& ANumero) const {
  if (!Valide(AIndice) || FEtats[size_t(AIndice)] != TypeEtatOperation::Succes) return false;
  ANumero = FNumeros[size_t(AIndice)];
  return true;
}

// Without a table no article exists, so NombreSucces is then 0 whatever the states say.
bool TResultatOperationTableauAvecIndices::Existe(uint32_t ANumero) const {
  return FTable && ANumero != 0 && FTable->ArticleExiste(ANumero);
}

// Recounted at each call, so the answer can fall: five successes give 4 once one of the articles
// is deleted.
int32_t TResultatOperationTableauAvecIndices::NombreSucces() const {
  int32_t nombre = 0;
  for (size_t i = 0; i < FNumeros.size(); ++i)
    if (FEtats[i] == TypeEtatOperation::Succes && Existe(FNumeros[i])) ++nombre;
  return nombre;
}

// Returns positions, not article numbers. With states Succes, Echec, Echec and numbers 12, 0, 15,
// asking for Echec gives only position 1 if article 15 exists.
std::vector<uint32_t> TResultatOperationTableauAvecIndices::Positions(
    TypeEtatOperation AEtat) const {
  std::vector<uint32_t> positions;
  for (size_t i = 0; i < FNumeros.size(); ++i)
    if (FEtats[i] == AEtat && !Existe(FNumeros[i])) positions.push_back(uint32_t(i));
  return positions;
}

// Counts states alone, so it can exceed the size of NumerosEchecs, which leaves out positions
// whose article exists.
int32_t TResultatOperationTableauAvecIndices::NombreEchecs() const {
  return int32_t(std::count(FEtats.begin(), FEtats.end(), TypeEtatOperation::Echec));
}

// Looks at the numbers, not the states: a position still NonDefini is enough. An empty batch is no
// error.
bool TResultatOperationTableauAvecIndices::EstErreur() {
  return std::find(FNumeros.begin(), FNumeros.end(), 0u) != FNumeros.end();
}

// An empty batch answers true, with 0 positions cancelled out of 0.
bool TResultatOperationTableauAvecIndices::EstAnnulation() {
  return NombreSucces() == 0 && size_t(std::count(FEtats.begin(), FEtats.end(),
                                                  TypeEtatOperation::Annulation)) == FEtats.size();
}

// The table's name is written once, ahead of the positions, since they all belong to the same
// table.
void TResultatOperationTableauAvecIndices::Serialiser(IFormatter& AFormateur,
                                                      TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(NomPersistance(FTable));
  AFormateur.EcrireEntier32(static_cast<int32_t>(FNumeros.size()));
  for (size_t i = 0; i < FNumeros.size(); ++i) {
    AFormateur.EcrireEntier32(
        static_cast<int32_t>(FTable ? FTable->IdentParNumeroArticle(FNumeros[i]) : 0));
    AFormateur.EcrireEntier32(static_cast<int32_t>(FEtats[i]));
  }
}

void TResultatOperationTableauAvecIndices::Deserialiser(IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  // Found before the positions are read, because their Idents are looked up in it; an unknown name
  // raises here.
  FTable = TableDuContexte(AFormateur, AFormateur.LireChaine());
  const int32_t nombre = AFormateur.LireEntier32();
  // Each position takes two 32-bit values, hence 8. The check comes before the vectors are sized
  // from a count read in the stream.
  VerifierNombreLu(AFormateur, nombre, 8);
  FNumeros.assign(size_t(nombre), 0);
  FEtats.assign(size_t(nombre), TypeEtatOperation::NonDefini);
  for (size_t i = 0; i < FNumeros.size(); ++i) {
    FNumeros[i] = FTable->NumeroArticleParIdentExistant(uint32_t(AFormateur.LireEntier32()));
    const int32_t etat = AFormateur.LireEntier32();
    // The state is checked before the cast, as the stream could hold any integer. Annulation is
    // the last enumerator; one added after it would need this bound moved.
    if (etat < 0 || etat > int32_t(TypeEtatOperation::Annulation)) ErreurLectureFlux();
    FEtats[i] = static_cast<TypeEtatOperation>(etat);
  }
}
