#include "CommunProduits/Objets/Modele/CycleDeVie.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Temps/Heures.h"

namespace {

TypeProcedureInitialisation GInitialisationDifferee = nullptr;

void InitialiserModuleObjets() { TCustomTime::InitialiserParametres(); }

void FinaliserModuleObjets() {
  TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  TClasseFinalisable::LibererListes();
  TTamponEvaluationsDebogueur::Detruire();
}

}  // namespace

const TModule ModuleObjets{"Objets", &InitialiserModuleObjets, &FinaliserModuleObjets};

TypeProcedureInitialisation InstallerInitialisationDifferee(TypeProcedureInitialisation AProcedure) {
  return std::exchange(GInitialisationDifferee, AProcedure);
}

void ExecuterInitialisationDifferee() {
  if (TypeProcedureInitialisation procedure = std::exchange(GInitialisationDifferee, nullptr))
    procedure();
}

void FinaliserPhasePrecoce() { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

std::mutex TTamponEvaluationsDebogueur::FVerrou;
std::map<int32_t, String> TTamponEvaluationsDebogueur::FEvaluations;
int32_t TTamponEvaluationsDebogueur::FDernierNumero = 0;
bool TTamponEvaluationsDebogueur::FDetruit = false;

int32_t TTamponEvaluationsDebogueur::AjouterEvaluation(const String& AEvaluation) {
  if (AEvaluation.empty()) return 0;
  std::lock_guard verrou(FVerrou);
  if (FDetruit) throw Exception(u"Le tampon d'évaluations a déjà été détruit.");
  const int32_t numero = ++FDernierNumero;
  FEvaluations.emplace(numero, AEvaluation);
  return numero;
}

String TTamponEvaluationsDebogueur::GetEvaluation(int32_t ANumero) {
  if (ANumero == 0) return String();
  std::lock_guard verrou(FVerrou);
  if (FDetruit) throw Exception(u"Le tampon d'évaluations a déjà été détruit.");
  auto it = FEvaluations.find(ANumero);
  if (it == FEvaluations.end()) throw EListError(u"Élément introuvable");
  return it->second;
}

int32_t TTamponEvaluationsDebogueur::TailleEvaluation(int32_t ANumero) {
  const String texte = GetEvaluation(ANumero);
  return static_cast<int32_t>(texte.size() + std::count(texte.begin(), texte.end(), u'\'') + 2);
}

void TTamponEvaluationsDebogueur::Detruire() {
  std::lock_guard verrou(FVerrou);
  FEvaluations.clear();
  FDetruit = true;
}
