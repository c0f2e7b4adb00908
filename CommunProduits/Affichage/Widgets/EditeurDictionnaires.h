#pragma once

#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"

// The editor of the users' spelling dictionaries, one per language the spell checker knows (each
// reloaded from its file when the editor is made): the user picks one, adds, modifies or deletes
// its words (a word differing from another by its case only is refused), and "&Valider" writes
// every dictionary changed, its "#LID" line first when it had one; "&Annuler" writes nothing.
// Insert, Delete and F2 act as their buttons, Ctrl+A selects every word. Main thread.
class TFormEditCustomDicts : public TKzSkinForm {
 public:
  KZ_CLASSE(TFormEditCustomDicts, TKzSkinForm)
  TFormEditCustomDicts(TCleComposant ACle, TComponent* AOwner);

  // The current dictionary, the service's; null when none.
  TFileDicObj* GetDictionnaireCourant() const { return FDictionnaireCourant; }

  TKzSkinPanel* PanelObject = nullptr;
  TKzLabel* LblDictNames = nullptr;
  TKzComboBox* CBDictNames = nullptr;
  TKzListBox* LBWords = nullptr;
  TKzSkinPanel* PanelCmd = nullptr;
  TKzButton* BtnAdd = nullptr;
  TKzButton* BtnMod = nullptr;
  TKzButton* BtnDel = nullptr;
  TKzSkinPanel* PanelBtns = nullptr;
  TKzButton* BtnOK = nullptr;
  TKzButton* BtnCancel = nullptr;

  void CBDictNamesChange(TObject* ASender);
  void LBWordsClick(TObject* ASender);
  void BtnAddClick(TObject* ASender);
  void BtnModClick(TObject* ASender);
  void BtnDelClick(TObject* ASender);
  void BtnOKClick(TObject* ASender);

 protected:
  void InitialiserFiche() override;
  void ApresCreation() override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzSkinPanel* Panneau(TAlign AAlign);
  TKzButton* Bouton(TWinControl* AParent, StringView ACaption, TAlign AAlign, TNotifyEvent AClic);
  void RemplirDictionnaires();
  void MettreAJourBoutons();
  // The word's line in the current dictionary, case ignored; -1 when absent.
  int32_t IndexMot(StringView AMot) const;

  // Held so that the dictionaries it owns outlive the editor.
  IPtr<IVeskSpellChecker> FService;
  std::vector<TFileDicObj*> FDictionnaires;  // the combo's rows, in order
  TFileDicObj* FDictionnaireCourant = nullptr;
};

// The editor made over AOwner, shown modally and freed; true when it was validated.
bool EditerDictionnairesPersonnalises(TComponent* AOwner);
