#pragma once

#include "CommunProduits/Affichage/Controles/BoutonsGroupe.h"
#include "CommunProduits/Affichage/Controles/CasesDessinees.h"
#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Controles/ControlesPicto.h"
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"
#include "CommunProduits/Affichage/Controles/ZoneClicTransparente.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

class THtmlDocument;

// The draw controls of a list's cells, one class per kind, so that the list and its host know by
// class a control that belongs to a cell. Each is made with the base draw control's arguments (the
// list, the frame's canvas, the list's own canvas for the hot state, the overlay mode) and stays
// hidden until the list paints a cell that uses it. Owned by the list. Main thread.

// Marks a cell's picture for the paint procedures; no method of its own.
class ICellImage : public IInterface {
 public:
  static constexpr TGUID IID{"{494F3CD1-65C5-499A-BDF0-0565C8972947}"};
  using Parent = IInterface;
};

class TCellImage : public TImplemente<TDrawImage, ICellImage> {
 public:
  KZ_CLASSE(TCellImage, TDrawImage)
  using TImplemente::TImplemente;
};

class TCellGroupedButton : public TDrawGroupButtons {
 public:
  KZ_CLASSE(TCellGroupedButton, TDrawGroupButtons)
  using TDrawGroupButtons::TDrawGroupButtons;
};

class TCellCheckbox : public TDrawCheckbox {
 public:
  KZ_CLASSE(TCellCheckbox, TDrawCheckbox)
  using TDrawCheckbox::TDrawCheckbox;
};

class TCellComboBox : public TDrawCombobox {
 public:
  KZ_CLASSE(TCellComboBox, TDrawCombobox)
  using TDrawCombobox::TDrawCombobox;
};

class TCellRadioButton : public TDrawRadioButton {
 public:
  KZ_CLASSE(TCellRadioButton, TDrawRadioButton)
  using TDrawRadioButton::TDrawRadioButton;
};

class TCellToggleSwitch : public TDrawToggleSwitch {
 public:
  KZ_CLASSE(TCellToggleSwitch, TDrawToggleSwitch)
  using TDrawToggleSwitch::TDrawToggleSwitch;
};

class TCellZoneClick : public TTransparentZoneClick {
 public:
  KZ_CLASSE(TCellZoneClick, TTransparentZoneClick)
  using TTransparentZoneClick::TTransparentZoneClick;
};

// A cell's button: its drop-down menu, when it is the program's popup menu, opens at the point the
// click gives; any other attached object is left alone.
class TCellButton : public TDrawButton {
 public:
  KZ_CLASSE(TCellButton, TDrawButton)
  using TDrawButton::TDrawButton;

 protected:
  void DeroulerMenu(int32_t AX, int32_t AY) override;
};

// The button a list shows in its diagnostic mode, over the HTML cell whose document it carries.
class THtmlDebugButton : public TCellButton {
 public:
  KZ_CLASSE(THtmlDebugButton, TCellButton)
  using TCellButton::TCellButton;
  // The painted cell's, not owned.
  THtmlDocument* Document = nullptr;
};
