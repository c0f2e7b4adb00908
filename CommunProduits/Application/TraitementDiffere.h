#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Work that must not run inside an event handler, queued to run later from the application
// services (one processing per pass of a queue).

class ITraitementDiffere : public IInterface {
 public:
  static constexpr TGUID IID{"{043B3F62-9AA6-446E-8362-72AB4B7D15EB}"};
  using Parent = IInterface;

  virtual String GetNom() = 0;
  virtual void Executer() = 0;
  // 0: run now; 1: not yet, keep it queued; 2: drop it. AArretEnCours: the application is
  // terminating.
  virtual uint8_t Etat(bool AArretEnCours) = 0;
  // An exception of Etat (AEnExecution False) or of Executer (True); True: handled.
  virtual bool SurErreur(bool AEnExecution, const std::exception& AException) = 0;
  // An extra notification that the manager never calls.
  virtual void Notifier() = 0;
  // True: other processings may run while this one runs.
  virtual bool AutoriserReentrance() = 0;
};

// Base of processings: runs now, and is dropped once the application terminates.
class TTraitementDiffere : public TImplemente<TObjetInterfacable, ITraitementDiffere> {
 public:
  KZ_CLASSE(TTraitementDiffere, TObjetInterfacable)
  TTraitementDiffere() : TImplemente(true) {}

  String GetNom() override { return FNom; }
  uint8_t Etat(bool AArretEnCours) override { return AArretEnCours ? 2 : 0; }
  bool SurErreur(bool AEnExecution, const std::exception& AException) override {
    (void)AEnExecution;
    (void)AException;
    return false;
  }
  void Notifier() override {}
  bool AutoriserReentrance() override { return false; }

 protected:
  String FNom;
};

using TNotifyEvent = TDelegue<void(TObject*)>;

// ABouclePrincipale: True, the queue served from the main loop; False, the one served at idle
// time. The menus are the GUI layer's: the manager forwards their recording to the registry that
// layer installs (RegistreMenusDiffere.h), and asks it for the item to click.
class IGestionTraitementDiffere : public IInterface {
 public:
  static constexpr TGUID IID{"{E8540033-B8D2-47A6-96C8-0DF357408A50}"};
  using Parent = IInterface;

  // AMenu, AElement: a menu and a menu item of the GUI layer.
  virtual void EnregistrerMenu(TObject* AMenu) = 0;
  virtual void EnregistrerElementMenu(TObject* AElement) = 0;
  // ALibererSender: the sender is freed after the event ran.
  virtual bool AjouterNotifyEvent(const TNotifyEvent& AEvenement, TObject* ASender,
                                  bool ALibererSender, bool ABouclePrincipale) = 0;
  // Clicks the menu item recorded under ANomElement, now (False when the click raised) or queued;
  // False when no enabled item with a click handler is recorded so (always, without registry).
  virtual bool AjouterMenu(StringView ANomElement, TObject* ASender, bool AImmediat,
                           bool ABouclePrincipale) = 0;
  // No duplicate check: ContientTraitement lets callers avoid them.
  virtual bool Ajouter(const IPtr<ITraitementDiffere>& ATraitement, bool ABouclePrincipale) = 0;
  virtual bool AjouterCallback(std::function<void()> ACallback, bool ABouclePrincipale) = 0;
  virtual bool GetTraitementsEnAttente() = 0;
  // Exact comparison of the names.
  virtual bool ContientTraitement(StringView ANom) = 0;
  // Unregisters the two services and drops every queued processing unrun.
  virtual void Arreter() = 0;
};
