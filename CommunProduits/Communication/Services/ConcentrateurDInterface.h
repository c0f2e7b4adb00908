#pragma once

#include <memory>

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

// The generated interface of a declared service, whose calls from method 3 on all reach one
// handler, TraiterAppel, with their number and the addresses of their result and arguments; and
// the reverse, a method of a real interface called by its number (AppelerMethode).
//
// Methods 0 to 2 of the generated interface are its container's: its counts go to the container
// and its QueryInterface answers as the container does, so a holder of the generated interface
// keeps the container alive. Owned by its container; lives no longer than it.
class TConcentrateurDInterface : public IAppelantMethodes {
 public:
  explicit TConcentrateurDInterface(IInterface& AConteneur) : FConteneur(AConteneur) {}
  TConcentrateurDInterface(const TConcentrateurDInterface&) = delete;
  TConcentrateurDInterface& operator=(const TConcentrateurDInterface&) = delete;
  virtual ~TConcentrateurDInterface();

  // Makes the generated interface of AEntree's declaration, marshalled with AInfo (which must
  // concord with it). Only once.
  void GenererInterface(const TEntreeServiceInvocable& AEntree, IPtr<IInfoServiceInvocable> AInfo);
  bool InterfaceGeneree() const { return FGeneree != nullptr; }
  // The generated interface for AIid, counted on the container; false before GenererInterface.
  bool ChercherInterfaceGeneree(const TGUID& AIid, void** AObjet);

  virtual void TraiterAppel(int32_t ANumero, void* const* AArguments) = 0;

  // Method ANumero (3 to its count - 1, else ERangeError) of ACible, an interface of the
  // generated one's GUID.
  void AppelerMethode(IInterface* ACible, int32_t ANumero, void* const* AArguments);

 protected:
  IInterface& Conteneur() { return FConteneur; }
  IInfoServiceInvocable& Info() { return *FInfo; }

 private:
  void AppelerMethode(int32_t ANumero, void* const* AArguments) final {
    TraiterAppel(ANumero, AArguments);
  }

  IInterface& FConteneur;
  TypeExecuteurMethodes FExecuter = nullptr;
  IPtr<IInfoServiceInvocable> FInfo;
  TObjetInterfacable* FGeneree = nullptr;  // owned
};
