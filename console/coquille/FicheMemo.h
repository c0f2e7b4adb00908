#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// "Mémo": a multi-line text with spelling check asked for in a resizable modal form ("Valider",
// "Annuler"), its label above, a help line in italics below. Main thread.
class TFicheMemo : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheMemo, TKzSkinForm)
  TFicheMemo(TCleComposant ACle, TComponent* AOwner);

  // True, with ATexte replaced by the memo's text and AModifie telling whether it differs, only
  // when the user validates; otherwise ATexte is left as it was. AMaxLength 0 sets no limit;
  // read only unless AModifiable (nothing to validate then); without AEntreeRetourLigne Enter
  // validates, Shift + Enter breaks the line, and the help line says so.
  static bool Saisir(StringView ATitre, StringView ALibelle, int32_t AMaxLength, String& ATexte,
                     bool AModifiable, StringView AAide, bool AEntreeRetourLigne, bool& AModifie);
  static bool Saisir(StringView ATitre, StringView ALibelle, int32_t AMaxLength, String& ATexte,
                     bool AModifiable, StringView AAide, bool AEntreeRetourLigne);

  // The form filled for Saisir, before it shows; the title row only with a label.
  void Preparer(StringView ATitre, StringView ALibelle, int32_t AMaxLength, StringView ATexte,
                bool AModifiable, StringView AAide, bool AEntreeRetourLigne);
  bool GetEntreeRetourLigne() const { return FEntreeRetourLigne; }

  void FormCanResize(TObject* ASender, int32_t& ANewWidth, int32_t& ANewHeight, bool& AResize);

  TKzSkinPanel* PanelTitreEtMemo = nullptr;
  TKzSkinPanel* PanelTitre = nullptr;
  TKzLabel* LabelMemo = nullptr;
  TKzSpellRichEdit* MemoTexte = nullptr;
  TKzLabel* LabelRetourALaLigne = nullptr;
  TKzSkinPanel* PanelMilieu = nullptr;
  TKzSkinPanel* PanelBas = nullptr;
  TKzButton* BtnAnnule = nullptr;
  TKzButton* BtnValider = nullptr;

 protected:
  void InitialiserFiche() override;
  void WndProc(TMessage& AMessage) override;

 private:
  // The focus on the memo as the form shows, or on "Annuler" for a read-only text.
  void FormShow();

  bool FEntreeRetourLigne = false;
};
