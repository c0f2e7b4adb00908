#pragma once

#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Messages.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Objets/Modele/Objet.h"

class TWinControl;

// Style hooks: the classes a custom theme would paint a control's class through. Themes here are
// data that the layer's own painters read (CouleurStyle), so the engine accepts and keeps the
// program's registrations and nothing makes a hook. Thread: main thread.
class TStyleHook : public TObject {
 public:
  KZ_CLASSE(TStyleHook, TObject)
  explicit TStyleHook(TWinControl* AControl) : FControl(AControl) {}
  TWinControl* Control() const { return FControl; }

 protected:
  virtual void WndProc(TMessage& AMessage) { (void)AMessage; }
  TColor FontColor = clWindowText;

 private:
  TWinControl* FControl;
};

#define KZ_CROCHET_STYLE(Nom, Parent) \
  class Nom : public Parent {         \
   public:                            \
    KZ_CLASSE(Nom, Parent)            \
    using Parent::Parent;             \
  };
KZ_CROCHET_STYLE(TButtonStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TEditStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TListBoxStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TComboBoxStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TScrollBoxStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TTabControlStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TToolBarStyleHook, TStyleHook)
KZ_CROCHET_STYLE(TTrackBarStyleHook, TStyleHook)
#undef KZ_CROCHET_STYLE

class TStyleEngine {
 public:
  // A pair registered twice is kept once.
  void RegisterStyleHook(const TClasse& AControlClass, const TClasse& AStyleHookClass);
  void UnRegisterStyleHook(const TClasse& AControlClass, const TClasse& AStyleHookClass);
  // The hooks registered for exactly that class, in registration order.
  std::vector<const TClasse*> StyleHooks(const TClasse& AControlClass) const;

 private:
  std::vector<std::pair<const TClasse*, const TClasse*>> FCrochets;  // control class, hook class
};
