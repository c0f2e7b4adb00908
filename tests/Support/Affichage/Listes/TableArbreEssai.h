#pragma once

#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"

// A tree table whose questions answer what the test sets, with its nodes named by their caption
// and the check events it heard.
class TTableArbreEssai {
 public:
  TTableArbreEssai() : Table(Creer<TTableAffTreeList>()) {
    Table->SurDeploiement = TSurQuestionNoeud(this, &TTableArbreEssai::QuestionDeploiement);
    Table->SurRepli = TSurQuestionNoeud(this, &TTableArbreEssai::QuestionRepli);
    Table->SurRepliNoeudVide = TSurQuestionNoeud(this, &TTableArbreEssai::QuestionRepliVide);
    Table->SurSuppression = TSurSuppressionNoeuds(this, &TTableArbreEssai::QuestionSuppression);
    Table->SurCoche = TSurCocheNoeud(this, &TTableArbreEssai::Coche);
    Table->SurChangement = [this] { ++Changements; };
  }
  ~TTableArbreEssai() { Detruire(Table); }
  TTableArbreEssai(const TTableArbreEssai&) = delete;
  TTableArbreEssai& operator=(const TTableArbreEssai&) = delete;

  // A default node named ANom, shaped by AForme, under APere (0: the root), last.
  uint32_t Ajouter(uint32_t APere, StringView ANom,
                   const std::function<void(TypeTreeNode&)>& AForme = {}) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(ANom, nullptr);
    if (AForme) AForme(noeud);
    return Table->AjouterNoeud(APere, 3, noeud);
  }
  TypeTreeNode Noeud(uint32_t ANumero) const {
    TypeTreeNode noeud;
    Table->LireNoeud(ANumero, noeud);
    return noeud;
  }
  // The nodes of the display rows, in order.
  std::vector<uint32_t> Lignes() const {
    std::vector<uint32_t> lignes;
    for (int32_t rang = 1; rang <= Table->GetNombreLignes(); ++rang)
      lignes.push_back(Table->GetNumeroDuRang(rang));
    return lignes;
  }
  std::vector<uint32_t> Fils(uint32_t ANumero) const {
    const TypeTreeNode noeud = ANumero ? Noeud(ANumero) : Table->GetRacine();
    return {noeud.NumerosFils.begin(), noeud.NumerosFils.end()};
  }

  bool AccepterDeploiement = true;
  bool AccepterRepli = true;
  bool AccepterRepliVide = true;
  bool AccepterSuppression = true;
  // Called by the deploy question, before its answer: a lazy node's loading.
  std::function<void(uint32_t)> AuDeploiement;
  // Called by the check event with the record it receives.
  std::function<void(uint32_t, TypeTreeNode&)> ACoche;
  struct TypeCocheEntendue {
    uint32_t Numero;
    bool Checked;
    TypeCheckContext Contexte;
  };
  std::vector<TypeCocheEntendue> Coches;
  std::vector<uint32_t> Suppressions;
  int32_t Changements = 0;
  int32_t QuestionsRepliVide = 0;
  TTableAffTreeList* Table;

 private:
  void QuestionDeploiement(TObject*, uint32_t ANumero, const TypeTreeNode&, bool& AAccepter) {
    if (AuDeploiement) AuDeploiement(ANumero);
    AAccepter = AccepterDeploiement;
  }
  void QuestionRepli(TObject*, uint32_t, const TypeTreeNode&, bool& AAccepter) {
    AAccepter = AccepterRepli;
  }
  void QuestionRepliVide(TObject*, uint32_t, const TypeTreeNode&, bool& AAccepter) {
    ++QuestionsRepliVide;
    AAccepter = AccepterRepliVide;
  }
  void QuestionSuppression(TObject*, const std::vector<uint32_t>& ANumeros, bool& AAccepter) {
    Suppressions = ANumeros;
    AAccepter = AccepterSuppression;
  }
  void Coche(TObject*, uint32_t ANumero, TypeTreeNode& ANoeud, TypeCheckContext AContexte) {
    Coches.push_back({ANumero, ANoeud.Checked, AContexte});
    if (ACoche) ACoche(ANumero, ANoeud);
  }
};
