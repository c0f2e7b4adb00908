#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/MessagesFenetre.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Keeps the console's forms from taking input during a long operation, then gives them back.
class IDesactivateurFenetres : public IInterface {
 public:
  static constexpr TGUID IID{"{C33A8B64-364F-40F4-AC22-31E21A0477E6}"};
  using Parent = IInterface;

  // Disables the windows of the visible, enabled forms (but those answering True to
  // NePasDesactiver) and remembers the active one; a second call starts a new list.
  virtual void Desactiver() = 0;
  // Enables the windows this object disabled that still exist and activates the one that was
  // active.
  virtual void Reactiver() = 0;
};

// Lives by its interface references; the last one going enables the windows again. Main thread.
class TDesactivateurFenetres final
    : public TImplemente<TObjetInterfacable, IDesactivateurFenetres> {
 public:
  KZ_CLASSE(TDesactivateurFenetres, TObjetInterfacable)
  TDesactivateurFenetres() : TImplemente(true) {}

  void Desactiver() override;
  void Reactiver() override;

 protected:
  ~TDesactivateurFenetres() override { Reactiver(); }

 private:
  std::vector<HWND> FFenetres;
  int32_t FPositionActive = -1;
};

IPtr<IDesactivateurFenetres> CreerDesactivateurFenetres();
