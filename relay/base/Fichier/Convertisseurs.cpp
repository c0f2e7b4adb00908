/*
 * Keeps named converters and per-table converters, and runs them after a read. Adding a named
 * converter also notes its name for the post-read pass when it supports that interface; table
 * converters are grouped by class. Both passes go through Executer, so a converter that raises an
 * Exception adds an error to the caller's result and the next one still runs.
 */
#include "relay/base/Fichier/Convertisseurs.h"

#include "relay/base/Erreurs/AccumulationErreurs.h"

namespace {

// AExecuter's result, or its exception's message as an error.
template <class F>
IPtr<IResultat> Executer(F&& AExecuter) {
  try {
    return AExecuter();
  } catch (const Exception& e) {
    return CreerReference<IErreur, TErreur>(e.Message());
  }
}

}  // namespace

bool TDictionnaireConvertisseurs::AjouterConvertisseur(const String& ANom,
                                                       IPtr<IInterface> AConvertisseur) {
  if (FDictionnaire.contains(ANom)) return false;
  // Tested before the move below, which empties AConvertisseur. The separate list of names keeps
  // the order of addition, which the map, sorted by name, would lose.
  const bool postLecture = Supports<IConvertisseurPostLecture>(AConvertisseur) != nullptr;
  FDictionnaire.emplace(ANom, std::move(AConvertisseur));
  if (postLecture) FListeConvertisseursPostLecture.push_back(ANom);
  return true;
}

void TDictionnaireConvertisseurs::AjouterConvertisseurPostTable(
    const TClasse& AClasseTable, IPtr<IConvertisseurPostTable> AConvertisseur) {
  // The key is the address of the class object, so TraiterPostTable must be given that same object
  // to find these converters.
  FConvertisseursPostTable[&AClasseTable].push_back(std::move(AConvertisseur));
}

IInterface* TDictionnaireConvertisseurs::Convertisseur(const String& ANom) const {
  // The pointer returned is borrowed: the dictionary keeps the reference.
  const auto trouve = FDictionnaire.find(ANom);
  return trouve == FDictionnaire.end() ? nullptr : trouve->second.get();
}

void TDictionnaireConvertisseurs::TraiterPostLecture(IPtr<IResultat>& AResultat) {
  for (const String& nom : FListeConvertisseursPostLecture) {
    const IPtr<IConvertisseurPostLecture> convertisseur =
        Supports<IConvertisseurPostLecture>(FDictionnaire[nom]);
    if (!convertisseur) continue;
    AccumulerErreur(Executer([&] { return convertisseur->TraiterPostLecture(); }).get(), AResultat,
                    kTitreConvertisseursPostLecture);
  }
}

void TDictionnaireConvertisseurs::TraiterPostTable(IPtr<IResultat>& AResultat,
                                                   const TClasse& AClasseTable) {
  const auto trouves = FConvertisseursPostTable.find(&AClasseTable);
  if (trouves == FConvertisseursPostTable.end()) return;
  for (const IPtr<IConvertisseurPostTable>& convertisseur : trouves->second)
    AccumulerErreur(Executer([&] { return convertisseur->TraiterPostTable(AClasseTable); }).get(),
                    AResultat, u"Erreurs");
}
