#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Editions.h"

// An edit for whole numbers, right-aligned: each typed character is checked against the digits,
// the sign rule and the length its limits allow (lengths, not values: with limits 0..100, "999"
// passes; EstDansLimites is for callers), and refused with a beep. It can show an indefinite
// text instead of a number, kept when the field is left. Main thread.
class TKzEditEntier : public TCustomEdit {
 public:
  KZ_CLASSE(TKzEditEntier, TCustomEdit)
  TKzEditEntier(TCleComposant ACle, TComponent* AOwner);

  int32_t GetValeur() const { return FValeur; }
  // The value and its decimal text.
  void AffecterValeur(int32_t AValeur);
  // Negatives are refused whatever AAutoriserNegatif says when AMin >= 0 and there are limits.
  void DefinirLimites(bool AAutoriserNegatif, int32_t AMin, int32_t AMax);
  // Limits exist when they differ.
  bool ALimites() const { return FMinimum != FMaximum; }
  bool EstDansLimites() const;
  // A non-empty ATexte becomes the indefinite text; the value becomes 0.
  void AfficherIndefini(StringView ATexte = u"");
  // Case ignored.
  bool EstIndefini() const;
  bool EstVide() const { return GetText().empty(); }
  // An emptied text is then accepted and sets the value to 0.
  bool IndefiniAutorise = false;

 protected:
  void WndProc(TMessage& AMessage) override;
  void KeyPress(char16_t& AKey) override;
  void Change() override;

 private:
  void EcrireTexte(StringView ATexte);
  bool LongueurAcceptee(StringView ATexte) const;
  bool CaractereAutorise(char16_t ACaractere);
  bool TexteAccepte(char16_t ACaractere);

  int32_t FValeur = 0;
  int32_t FMinimum = 0;
  int32_t FMaximum = 0;
  bool FNegatifsAutorises = false;
  String FTexteIndefini = u"XXX";
  // While the control writes its own text: its change handling does nothing.
  bool FMiseAJour = false;
};
