/*
 * Supplies the default answers of a selection list's content for screens that do not override
 * them. No state is kept here: each answer comes from the frame passed in, its options or the line
 * sets received. Several defaults go through other virtual methods, so overriding
 * AutoriserSelection, AvecCoche or GetTexteCellule also changes checking, the title box or the
 * hints.
 */
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"

#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Application/MessageSimple.h"

int32_t TContenuSelec::GetNombreLignes(TListeSelec* AListe) { return AListe->GetNombreLignes(); }

void TContenuSelec::CocherLignes(TListeSelec* AListe, TypeEtatCoche AEtat,
                                 const TypeLignesSelec& ALignes) {
  for (int32_t ligne : ALignes) {
    bool accepter = AutoriserSelection(AListe, ligne, -1);
    // The request hook receives the first answer by reference and has the last word: it can refuse
    // an allowed line or accept a refused one.
    SurDemandeSelection(AListe, ligne, -1, accepter);
    if (accepter) AListe->SetEtatCoche(ligne, AEtat, 0, true);
  }
}

TypeEtatCoche TContenuSelec::GetEtatCocheTitre(TListeSelec* AListe) {
  return AListe->GetEtatCocheGenerale();
}

// Chooses the lines from the title box's current state. Any state outside the three cases leaves
// ALignes as the caller passed it, yet still returns true.
bool TContenuSelec::GetLignesCocheTitre(TListeSelec* AListe, TypeEtatCoche AEtatTitre,
                                        TypeLignesSelec& ALignes) {
  if (AListe->GetOptions().Contient(cSelecSansCocheGenerale) || !AvecCoche(-1)) return false;
  // Editable lines come first, then the checked lines that cannot be edited, so these keep their
  // place in the result.
  const auto editablesPuisCocheesFigees = [&] {
    TypeLignesSelec lignes = AListe->GetLignesCochesEditables();
    for (int32_t ligne : AListe->GetLignesCocheesNonEditables()) lignes.push_back(ligne);
    return lignes;
  };
  switch (AEtatTitre) {
    case cEtatDecoche:
      // The lines that were checked initially take priority; the full set serves only when there
      // were none.
      ALignes = AListe->GetLignesDEtatCocheInitial(cEtatCoche);
      if (ALignes.empty()) ALignes = editablesPuisCocheesFigees();
      break;
    case cEtatCoche:
      ALignes = AListe->GetLignesCocheesNonEditables();
      break;
    case cEtatMixte:
      ALignes = editablesPuisCocheesFigees();
      break;
    default:
      break;
  }
  return true;
}

void TContenuSelec::SurDeploiement(TListeSelec* AListe, int32_t, bool ADeployer) {
  if (!ADeployer && AListe->GetOptions().Contient(cSelecSelectionCellule)) {
    AListe->ViderCellulesSelectionnees();
  }
}

void TContenuSelec::SurSuppressionRefusee(TListeSelec*, const TypeLignesSelec&) {
  InformationSimple(u"La sélection ne peut pas être supprimée.", u"Suppression impossible !");
}

bool TContenuSelec::ValiderSurDoubleClic(TListeSelec* AListe) {
  // Exactly one checked line and no unchecked one: with two checked lines, or one of each, the
  // double click does not validate.
  return AListe->GetEnsembleCochees().size() == 1 && AListe->GetEnsembleDecochees().empty();
}

bool TContenuSelec::AutoriserSuppression(TListeSelec* AListe, const TypeLignesSelec&,
                                         String& AMessage) {
  AMessage.clear();
  const TypeOptionsListeSelec options = AListe->GetOptions();
  return options.Contient(cSelecSupprPoubelle) || options.Contient(cSelecSupprAvecInfoFantome) ||
         options.Contient(cSelecSupprSansInfoFantome);
}

bool TContenuSelec::AutoriserGlisser(TListeSelec* AListe, TDragControlVesk*,
                                     const TypeCoordListeSelec&) {
  return AListe->GetOptions().Contient(cSelecSupprAvecInfoFantome);
}

String TContenuSelec::GetHintCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                     bool& AForcer) {
  AForcer = false;
  if (ACol == -1) return {};
  // Negative lines are title rows, so the line number itself is passed on as the title row.
  if (ALigne < 0) return GetTexteTitre(AListe, ACol, ALigne);
  return GetTexteCellule(AListe, ACol, ALigne);
}

int32_t TContenuSelec::GetHauteurLigne(TListeSelec* AListe, int32_t) {
  return AListe->GetHauteurLigneDefaut();
}

bool TContenuSelec::AutoriserValidation(TListeSelec*, const TypeLignesSelec& ALignesCochees,
                                        const TypeLignesSelec& ALignesDecochees) {
  return !ALignesCochees.empty() || !ALignesDecochees.empty();
}
