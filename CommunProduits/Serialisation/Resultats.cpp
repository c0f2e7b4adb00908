/*
 * Gives results their tree behaviour, their conversion to exceptions and their stream format. Each
 * result keeps references to its direct sub-results, and deeper levels are reached by recursion.
 * Writing and reading mirror each other: a class handles its parent's part first, then its own
 * fields, so a change to one side must be made to the other.
 */
#include "CommunProduits/Serialisation/Resultats.h"

namespace {

// Pre-order walk: for a root holding A (with child A1) and B, the list receives A, A1, B.
void AjouterDescendants(IResultat& AResultat, std::vector<IPtr<IResultat>>& ADescendants) {
  for (IPtr<IResultat>& sousResultat : AResultat.GetSousResultats()) {
    ADescendants.push_back(sousResultat);
    AjouterDescendants(*sousResultat, ADescendants);
  }
}

}  // namespace

std::vector<IPtr<IResultat>> TResultat::GetTousLesSousResultats() {
  std::vector<IPtr<IResultat>> descendants;
  AjouterDescendants(*this, descendants);
  return descendants;
}

std::unique_ptr<EResultat> TResultat::CreerException() {
  auto resultat = ReferenceVers<IResultat>(this);
  // Only this result's own answer picks the class; a cancellation among its sub-results still
  // gives a plain EResultat.
  if (EstAnnulation()) return std::make_unique<EResultatAnnulation>(std::move(resultat));
  return std::make_unique<EResultat>(std::move(resultat));
}

void TResultat::AjouterSousResultat(IResultat* AResultat) {
  if (AResultat) FSousResultats.emplace_back(AResultat);
}

void TResultat::AjouterA(IResultat* AResultat) {
  if (AResultat) AResultat->AjouterSousResultat(this);
}

void TResultat::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireEntier(NombreSousResultats());
  for (const IPtr<IResultat>& sousResultat : FSousResultats)
    AFormateur.EcrireObjetInterface(sousResultat.get(), AFormat);
}

void TResultat::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  const int32_t nombre = AFormateur.LireEntier();
  // An object that is not a result becomes null and is ignored, yet it has been read, so the next
  // read starts at the right place.
  for (int32_t i = 0; i < nombre; ++i)
    AjouterSousResultat(Supports<IResultat>(AFormateur.LireObjetInterface(AFormat)).get());
}

void TErreur_::AjouterAResultat(IPtr<IResultat>& AResultat, const String& AMessage) {
  // IResultat is inherited both through TResultat and through IErreur; the cast picks one of them,
  // as a direct conversion would be ambiguous.
  AjouterSousEntete(static_cast<TResultat*>(this), AResultat, [&] { return AMessage; });
}

void TErreur::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur_::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FMessage);
}

void TErreur::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur_::Deserialiser(AFormateur, AFormat);
  FMessage = AFormateur.LireChaine();
}

// The base is initialised before FResultat, so the message is taken before AResultat is moved
// from.
EResultat::EResultat(IPtr<IResultat> AResultat)
    : EExceptionSerialisable(AResultat ? AResultat->GetMessage() : String()),
      FResultat(std::move(AResultat)) {}

bool EResultat::TrouverInterface(const TGUID& AIid, void** AObjet) {
  if (AIid == IExceptionAvecResultat::IID) {
    *AObjet = static_cast<IExceptionAvecResultat*>(this);
    return true;
  }
  return EExceptionSerialisable::TrouverInterface(AIid, AObjet);
}

void EResultat::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireObjetInterface(FResultat.get(), AFormat);
}

void EResultat::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FResultat = Supports<IResultat>(AFormateur.LireObjetInterface(AFormat));
  // The result's message replaces the one just read by the base class.
  if (FResultat) SetMessage(FResultat->GetMessage());
}

void EnregistrerMetaInfoResultats() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultat>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultatAnnulation>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TErreur>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TErreurAnnulation>();
}
