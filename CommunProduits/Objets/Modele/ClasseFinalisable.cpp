#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

#include <cstddef>

namespace {

using Liste = std::vector<TypeClasseFinalisable>;

// A finaliser that keeps registering classes must not make shutdown loop forever.
constexpr int kReenregistrementsMax = 100;

Liste& ListePrecoce() {
  static Liste liste;
  return liste;
}

Liste& ListeTardive() {
  static Liste liste;
  return liste;
}

Liste& ListeThread() {
  thread_local Liste liste;
  return liste;
}

void FinaliserListe(Liste& AListe) {
  int reenregistrements = 0;
  while (!AListe.empty()) {
    const TypeClasseFinalisable classe = AListe.back();
    AListe.pop_back();
    const std::size_t position = AListe.size();
    try {
      classe();
    } catch (...) {
      // A failing finaliser must not keep the others from running.
    }
    if (AListe.size() > position && ++reenregistrements > kReenregistrementsMax) return;
  }
}

}  // namespace

void TClasseFinalisable::EnregistrerPourFinalisation(TypeClasseFinalisable AClasse,
                                                     TypeGenreClasseFinalisable AGenre) {
  switch (AGenre) {
    case cfFinalisationPrecoce:
      ListePrecoce().push_back(AClasse);
      break;
    case cfFinalisationTardive:
      ListeTardive().push_back(AClasse);
      break;
    case cfFinalisationThread:
      ListeThread().push_back(AClasse);
      break;
  }
}

void TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable AGenre) {
  if (AGenre != cfFinalisationThread) FinaliserListe(ListePrecoce());
  FinaliserListe(ListeThread());
  if (AGenre == cfFinalisationTardive) FinaliserListe(ListeTardive());
}

void TClasseFinalisable::LibererListes() {
  Liste().swap(ListePrecoce());
  Liste().swap(ListeTardive());
  Liste().swap(ListeThread());
}
