#pragma once

#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"  // TAlignment
#include "CommunProduits/Affichage/Plateforme/EditionsTexte.h"

// The single-line edit: the text controls' editing (EditionsTexte.h) over a text field of the
// toolkit. A password edit (PasswordChar not 0) hides its text and never lets it out: copy, cut and
// drag are refused, and nothing of it is traced.
//
// Thread: main thread.

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TZoneLigne;  // the toolkit's field, inside the layer

class TCustomEdit : public TCustomEditionTexte {
 public:
  KZ_CLASSE(TCustomEdit, TCustomEditionTexte)
  TCustomEdit(TCleComposant ACle, TComponent* AOwner);
  ~TCustomEdit() override;

  // Text longer already is cut.
  void SetMaxLength(int32_t AMaxLength) override;
  char16_t GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t APasswordChar);
  TEditCharCase GetCharCase() const { return FCharCase; }
  // Turns the text already there too.
  void SetCharCase(TEditCharCase ACharCase);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AAlignment);
  const String& GetTextHint() const { return FTextHint; }
  void SetTextHint(StringView ATextHint);
  bool AutoSelect = true;    // all selected when the focus comes
  bool NumbersOnly = false;  // characters other than digits are refused

 protected:
  void WndProc(TMessage& AMessage) override;
  TZoneTexte* CreerZone(THoteFenetre& AHote) override;
  void AppliquerProprietes() override;
  void AppliquerApparence() override;
  bool Secret() const override { return FPasswordChar; }
  // A single line takes the first line of what is pasted.
  String TexteColle(String ATexte) const override;
  void Saisir(StringView ATexte) override;

 private:
  TZoneLigne& Ligne();
  void AppliquerLongueur();
  void AppliquerEcho();

  char16_t FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  TAlignment FAlignment = taLeftJustify;
  String FTextHint;
};

class TEdit : public TCustomEdit {
 public:
  KZ_CLASSE(TEdit, TCustomEdit)
  using TCustomEdit::TCustomEdit;
};
