#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Affichage/Widgets/InstanciateurDialogueOrthographe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// The full spelling dialog: a copy of the user's text in a spell-checking edit, the suggestions
// for the current error and the buttons to apply one, ignore or add the word, and to reach the
// dictionaries. It walks from error to error until none is left and gives the corrected text
// back. Mode 0 stays hidden until an error shows (and closes by itself on a text without error);
// mode 1 shows at once. Main thread.

// Posted to itself at each activation.
inline constexpr UINT WM_ACTIVATION_ORTHOGRAPHE = WM_USER + 256;

class TFormSpellRichEdit : public TImplemente<TKzSkinForm, ISpellRichEditDialog> {
 public:
  KZ_CLASSE(TFormSpellRichEdit, TKzSkinForm)
  TFormSpellRichEdit(TCleComposant ACle, TComponent* AOwner,
                     const TParametresDialogueOrthographe& AParametres);

  // ISpellRichEditDialog
  void SetTexte(StringView ATexte) override;
  String GetTexte() override;
  bool EstModifie() override;
  void SetLongueurMaxSouple(int32_t AValeur) override;

  // The marker of the repeated word's row.
  static constexpr intptr_t kMarqueurDoublon = 2;

  TKzSkinPanel* PanelButtons = nullptr;
  TKzSkinPanel* PanelBoutonAlRight = nullptr;
  TKzSkinPanel* PanelBoutonAlClient = nullptr;
  TKzSkinPanel* PanelAlClient = nullptr;
  TKzSkinPanel* PanelAlRight = nullptr;
  TKzButton* BtnFermer = nullptr;
  TKzFlatBoutonImage* BtnDicos = nullptr;
  TKzFlatBoutonImage* BtnLangues = nullptr;
  TKzLabel* LblNotFoundText = nullptr;
  TKzSpellRichEdit* RichEditCorrecteurSaisie = nullptr;
  TKzLabel* LblSuggestions = nullptr;
  TKzListBox* ListboxSuggestions = nullptr;
  TKzButton* BtnAppliquerCorrection = nullptr;
  TKzButton* BtnIgnoreAll = nullptr;
  TKzButton* BtnAdd = nullptr;
  TTimer* NextTimer = nullptr;

  // The steps, also reached by the controls' events.
  void Suivant();
  void AppliquerCorrection();
  void BtnFermerClick(TObject* ASender);
  void BtnAppliquerCorrectionClick(TObject* ASender);
  void BtnIgnoreAllClick(TObject* ASender);
  void BtnAddClick(TObject* ASender);
  void BtnDicosClick(TObject* ASender);
  void BtnLanguesClick(TObject* ASender);
  void NextTimerTimer(TObject* ASender);
  void ListboxSuggestionsDrawItem(TWinControl* AControl, int32_t AIndex, TRect ARect,
                                  TOwnerDrawState AState);
  // The edit's events: a change, a mouse release (after a double click or not), a key's release
  // (an arrow's shows the suggestions of the selection).
  void EditionChange(TObject* ASender);
  void EditionRelachee(TObject* ASender, bool AApresDoubleClic);
  void ToucheRelachee(TObject* ASender, uint16_t& AKey, TShiftState AShift);

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  void Programmer(uint32_t AIntervalle);
  void AfficherGenre(uint32_t AGenre);
  void ViderSuggestions();

  TRect FRectAncre;
  TAlignment FAlignH;
  TVerticalAlignment FAlignV;
  TAutoriserFermetureDialogue FAutoriserFermeture;
  TNotifyEvent FErreurAffichee;
  uint8_t FMode;
  bool FPlace = false;
};

// The creator the maker of InstanciateurDialogueOrthographe.h is given: this dialog.
TCustomForm* CreerFormSpellRichEdit(const TParametresDialogueOrthographe& AParametres);
