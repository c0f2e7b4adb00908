/*
 * Gathers the outcome of an operation on several articles: a success count, and the numbers of the
 * failed and cancelled ones, kept beside the table current when they were noted. Ajouter sorts a
 * result into these; AjouterException first turns an exception into a result. When serialised, a
 * number travels as a table name and an Ident, which the reader maps back to its own number
 * through the context's objects.
 */
#include "relay/base/ResultatOperationTableau.h"

#include <algorithm>

#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/base/NetXi.h"

// A null result counts as a success. A result that is both cancelled and in error goes into both
// lists.
bool TResultatOperationTableau::Ajouter(IResultat* AResultat, uint32_t ANumero,
                                        bool ASansException) {
  if (AResultat) {
    // Keeps this object from becoming its own sub-result; its state is still read below.
    if (AResultat != static_cast<IResultat*>(this)) AjouterSousResultat(AResultat);
    const bool annulation = AResultat->EstAnnulation();
    const bool erreur = AResultat->EstErreur();
    if (annulation || erreur) {
      if (annulation) NoterAnnulation(ANumero);
      if (erreur) {
        NoterEchec(ANumero);
        // Raised once the sub-result and the number are stored, so a caller that catches it still
        // finds the failure here.
        if (!ASansException) AResultat->CreerException()->Relancer();
      }
      return false;
    }
  }
  NoterSucces();
  return true;
}

bool TResultatOperationTableau::AjouterException(Exception& AException, uint32_t ANumero,
                                                 bool ASansException) {
  IPtr<IResultat> resultat;
  if (auto* avecResultat = dynamic_cast<IExceptionAvecResultat*>(&AException))
    resultat = avecResultat->GetResultat();
  if (!resultat) resultat = CreerReference<IErreur, TErreur>(AException.Message());
  // The return of Ajouter is dropped: the true below does not mean that the article succeeded.
  Ajouter(resultat.get(), ANumero, ASansException);
  return true;
}

IPtr<IResultat> TResultatOperationTableau::ResultatSiErreur(int32_t AMode) {
  // Sub-results decide, not failures: a single successful non-null result is enough.
  if (AMode == 2 || NombreSousResultats() > 0) return ReferenceVers<IResultat>(this);
  return nullptr;
}

void TResultatOperationTableau::NoterEchec(uint32_t ANumero) {
  // Both lists grow together, since EcrireArticles pairs number and table by index.
  FNumerosEchecs.push_back(ANumero);
  FTablesEchecs.push_back(FTableCourante);
}

void TResultatOperationTableau::NoterAnnulation(uint32_t ANumero) {
  FNumerosAnnulations.push_back(ANumero);
  FTablesAnnulations.push_back(FTableCourante);
}

bool TResultatOperationTableau::EstAnnulation() {
  if (FNombreSucces != 0 || FNumerosAnnulations.empty()) return false;
  // Failures {7} with cancellations {7, 9} give true; failures {7, 8} with cancellations {7} give
  // false, because 8 was not cancelled.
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
    const IPtr<IPersistanceXi> persistance = table ? table->GetPersistanceXi() : nullptr;
    AFormateur.EcrireChaine(persistance ? persistance->NomPersistance() : String());
    uint32_t ident = 0;
    // An entry without a table is still written, with Ident 0, so that the count above stays
    // right.
    if (table)
      ident = FToleranceArticlesInexistants ? table->IdentParNumeroArticle(ANumeros[i])
                                            : table->IdentParNumeroArticleExistant(ANumeros[i]);
    AFormateur.EcrireEntier32(static_cast<int32_t>(ident));
  }
}

void TResultatOperationTableau::LireArticles(IFormatter& AFormateur,
                                             std::vector<uint32_t>& ANumeros,
                                             std::vector<TXiClientServeur_*>& ATables) {
  const int32_t nombre = AFormateur.LireEntier32();
  // Each entry: a name's count and an Ident.
  VerifierNombreLu(AFormateur, nombre, 8);
  const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
  for (int32_t i = 0; i < nombre; ++i) {
    const String nom = AFormateur.LireChaine();
    const auto ident = static_cast<uint32_t>(AFormateur.LireEntier32());
    TObject* objet = nullptr;
    // A missing context, an unknown name and an object of another class all end in the
    // EInvalidCast below.
    if (!contexte || !contexte->TryGetObjet(nom, objet)) objet = nullptr;
    auto* netXi = dynamic_cast<TNetXi*>(objet);
    if (!netXi || !netXi->Table()) throw EInvalidCast(u"Transtypage de classe invalide");
    FTableCourante = netXi->Table();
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

void TResultatOperationTableau::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  FNombreSucces = AFormateur.LireEntier32();
  // Must follow the order of Serialiser: failures, then cancellations.
  LireArticles(AFormateur, FNumerosEchecs, FTablesEchecs);
  LireArticles(AFormateur, FNumerosAnnulations, FTablesAnnulations);
}
