#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Selection/FicheCPChoixColonne.h"

// The column chooser with, above its lists, one number selector per utility of dynamic columns
// (a family of columns whose number the user chooses): raising a number adds the utility's
// columns for it on the side the utility says, lowering it takes them out. A cancelled dialog
// puts every utility back in the state it had when the chooser was made. Main thread.
class TFicheCPChoixColonneDynamique : public TFicheCPChoixColonne {
 public:
  KZ_CLASSE(TFicheCPChoixColonneDynamique, TFicheCPChoixColonne)
  // Each utility is asked to keep its state (Memoriser).
  TFicheCPChoixColonneDynamique(
      TCleComposant ACle, TComponent* AOwner,
      std::vector<IPtr<IUtilitaireAffichageColonneDynamique>> AUtilitaires);

  TKzSkinPanel* GetPanelSelecteurs() const { return FPanelSelecteurs; }

  // Every utility, in order, back to its kept state.
  void RestaurerUtilitaires(TObject* ASender);
  // A selector's combo: its Tag is the utility's index.
  void SurChangementNombre(TObject* ASender);
  // Any end but mrOk restores the utilities, the close box and Escape as "Annuler" does.
  int32_t ShowModal() override;

 protected:
  void DoCreate() override;

 private:
  // The rows of the utilities that have a caption; their total height with their margins.
  int32_t ConstruireSelecteurs();

  std::vector<IPtr<IUtilitaireAffichageColonneDynamique>> FUtilitaires;
  TKzSkinPanel* FPanelSelecteurs = nullptr;  // owned by the form
  bool FUtilitairesRestaures = false;
};
