// The check rules of the tree table's nodes: radio siblings, groups of check boxes, parents linked
// to their children, and the enabled states an unchecked node imposes on its descendants. Every
// nested call may write nodes, so each step reads again what it needs.

#include <unordered_set>

#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"

void TTableAffTreeList::EcrireCoche(uint32_t ANumero, TypeTreeNode& ANoeud,
                                    TypeCheckContext AContexte) {
  Ecrire(ANumero, ANoeud);
  if (SurCoche) SurCoche(this, ANumero, ANoeud, AContexte);
}

void TTableAffTreeList::Cocher(uint32_t ANumero, bool AChecked, TypeCheckContext AContexte) {
  // Read in place first: a refresh asks every node, most of them without a check.
  const TypeTreeNode* stocke = Noeud(ANumero);
  if (!stocke || stocke->CheckType == ncNone || stocke->LockEnableCheck) return;
  TypeTreeNode noeud = *stocke;
  const bool ancien = noeud.Checked;
  const TypeNodeCheck type = noeud.CheckType;
  const TypeChildCheckCtrls controles = noeud.CheckCtrls;
  const uint32_t numeroPere = noeud.NumeroPere;
  noeud.Checked = AChecked;
  EcrireCoche(ANumero, noeud, AContexte);
  if (controles.Contient(ccDisableCascade)) CocherEnCascade(ANumero, AChecked);
  if (type == ncRadio) {
    CocherRadio(ANumero, AChecked, ancien, AContexte);
    return;
  }
  if (!AChecked) CocherGroupe(ANumero);
  if (AContexte == ccUserAction && controles.Contient(ccCheckedLink)) {
    // The node's state now: the group may just have checked it again.
    const TypeTreeNode* actuel = Noeud(ANumero);
    const bool etat = actuel ? actuel->Checked : AChecked;
    const std::vector<uint32_t> fils =
        actuel ? std::vector<uint32_t>(actuel->NumerosFils.begin(), actuel->NumerosFils.end())
               : std::vector<uint32_t>{};
    for (const uint32_t enfant : fils)
      if (const TypeTreeNode* noeudFils = Noeud(enfant); noeudFils && !noeudFils->LockEnableCheck)
        Cocher(enfant, etat, ccUserAction);
  }
  const TypeTreeNode* pere = Noeud(numeroPere);
  if (pere && pere->CheckCtrls.Contient(ccCheckedLink)) CocherLienMontant(numeroPere, AContexte);
}

void TTableAffTreeList::CocherRadio(uint32_t ANumero, bool AChecked, bool AAncien,
                                    TypeCheckContext AContexte) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
  if (!pere) return;
  const std::vector<uint32_t> freres(pere->NumerosFils.begin(), pere->NumerosFils.end());
  uint32_t premier = 0;
  std::vector<uint32_t> coches;
  for (const uint32_t frere : freres) {
    const TypeTreeNode* radio = Noeud(frere);
    if (!radio || radio->CheckType != ncRadio) continue;
    if (premier == 0) premier = frere;
    if (radio->Checked) coches.push_back(frere);
  }
  if (coches.empty()) {
    // A radio group is never emptied: the node checked before stays, else the first one.
    const uint32_t garde = AAncien ? ANumero : premier;
    TypeTreeNode radio;
    if (!LireNoeud(garde, radio)) return;
    const bool cascade = radio.CheckCtrls.Contient(ccDisableCascade);
    radio.Checked = true;
    EcrireCoche(garde, radio, AContexte);
    // Its descendants follow its final state, as the next full refresh would make them.
    if (cascade) CocherEnCascade(garde, true);
    return;
  }
  for (const uint32_t coche : coches) {
    if (coche == (AChecked ? ANumero : coches.front())) continue;
    TypeTreeNode radio;
    if (!LireNoeud(coche, radio)) continue;
    const bool cascade = radio.CheckCtrls.Contient(ccDisableCascade);
    radio.Checked = false;
    EcrireCoche(coche, radio, AContexte);
    if (cascade) CocherEnCascade(coche, false);
  }
}

void TTableAffTreeList::CocherGroupe(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud || noeud->GroupIndex < 0) return;
  const int32_t groupe = noeud->GroupIndex;
  const TypeTreeNode* pere = NoeudOuRacine(noeud->NumeroPere);
  if (!pere) return;
  uint32_t premier = 0;
  for (const uint32_t frere : pere->NumerosFils) {
    const TypeTreeNode* membre = Noeud(frere);
    if (!membre || membre->GroupIndex != groupe) continue;
    if (membre->Checked) return;
    if (premier == 0) premier = frere;
  }
  if (premier != 0) Cocher(premier, true, ccConstraints);
}

void TTableAffTreeList::CocherLienMontant(uint32_t APere, TypeCheckContext AContexte) {
  uint32_t numero = APere;
  for (int32_t reste = NombreArticles(); numero != 0 && reste > 0; --reste) {
    TypeTreeNode ancetre;
    if (!LireNoeud(numero, ancetre)) return;
    bool filsCoche = false;
    for (const uint32_t enfant : ancetre.NumerosFils) {
      const TypeTreeNode* fils = Noeud(enfant);
      if (fils && (fils->CheckType == ncCheck || fils->CheckType == ncToggle) && fils->Checked) {
        filsCoche = true;
        break;
      }
    }
    if (filsCoche != ancetre.Checked) {
      const bool cascade = ancetre.CheckCtrls.Contient(ccDisableCascade);
      ancetre.Checked = filsCoche;
      EcrireCoche(numero, ancetre, AContexte);
      // A handler that puts the state back stops the walk here.
      if (ancetre.Checked != filsCoche) return;
      if (cascade) CocherEnCascade(numero, filsCoche);
    }
    numero = ancetre.NumeroPere;
  }
}

void TTableAffTreeList::CocherEnCascade(uint32_t ANumero, bool AChecked) {
  std::unordered_set<uint32_t> vus{ANumero};
  std::vector<uint32_t> pile{ANumero};
  while (!pile.empty()) {
    const uint32_t numeroPere = pile.back();
    pile.pop_back();
    const TypeTreeNode* pere = Noeud(numeroPere);
    if (!pere) continue;
    // The parent as written by the step above.
    const bool active = pere->Enabled && AChecked && (pere->CheckType == ncNone || pere->Checked);
    const std::vector<uint32_t> fils(pere->NumerosFils.begin(), pere->NumerosFils.end());
    for (auto it = fils.rbegin(); it != fils.rend(); ++it) {
      TypeTreeNode enfant;
      if (!vus.insert(*it).second || !LireNoeud(*it, enfant)) continue;
      const bool enabled = active && !enfant.LockEnableCheck;
      if (enfant.Enabled != enabled) {
        enfant.Enabled = enabled;
        Ecrire(*it, enfant);
      }
      pile.push_back(*it);
    }
  }
}
