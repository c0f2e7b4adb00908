/*
 * Declares the common base of the two drawn controls and what sets them apart: a click inverts the
 * check box but can only check the radio button. The base holds the state and text style and calls
 * DessinerCase from its Paint, while the derived classes supply the height and the look of the
 * box.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"

// Check box and radio button look-alikes with their caption. Main thread.

class TDrawCBRB : public TDrawControl {
 public:
  KZ_CLASSE(TDrawCBRB, TDrawControl)
  using TDrawControl::TDrawControl;

  bool GetChecked() const { return FCoche; }
  // Only stores the value; repainting is left to the caller, unlike in the radio button's
  // override.
  virtual void SetChecked(bool AValeur) { FCoche = AValeur; }
  void SetStyleTexte(TFontStyles AStyle) { FStyleTexte = AStyle; }

  int32_t GetPreferredWidth() override;

 protected:
  // Paint calls this only when a current canvas exists, so an override may use it directly.
  virtual void DessinerCase(const TRect& ARect, const TypeEtatControle& AEtat) = 0;
  void MesurerTexte() override;
  void Paint() override;

  bool FCoche = false;
  TFontStyles FStyleTexte = 0;
};

class TDrawCheckbox : public TDrawCBRB {
 public:
  KZ_CLASSE(TDrawCheckbox, TDrawCBRB)
  using TDrawCBRB::TDrawCBRB;

  int32_t GetHeight() override;

 protected:
  void DessinerCase(const TRect& ARect, const TypeEtatControle& AEtat) override;
  void AvantClic() override { SetChecked(!FCoche); }
};

class TDrawRadioButton : public TDrawCBRB {
 public:
  KZ_CLASSE(TDrawRadioButton, TDrawCBRB)
  using TDrawCBRB::TDrawCBRB;

  // Told to OnChange when assigned, which then repaints; else repainted.
  void SetChecked(bool AValeur) override;
  // The host hears the state again.
  void SetGroupe(int32_t AGroupe);
  // Nothing in this class unchecks the other buttons of the same group; that is left to whoever
  // handles OnChange.
  int32_t GetGroupe() const { return FGroupe; }
  int32_t GetHeight() override;

  TNotifyEvent OnChange;

 protected:
  void DessinerCase(const TRect& ARect, const TypeEtatControle& AEtat) override;
  // Clicking a checked button leaves it checked, yet OnChange is raised again.
  void AvantClic() override { SetChecked(true); }

 private:
  int32_t FGroupe = 0;
};
