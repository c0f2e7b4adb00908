#pragma once

// The status callback of an asynchronous service: the called side keeps the callback it was
// passed (a proxy of the caller's object) and signals the end of the work on it later.

#include <cstdint>

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// Methods 3, 4, 5: these numbers travel in calls back.
KZ_INTERFACE_INVOCABLE(ICallbackStatutOperation, "{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}",
                       IInterface, (SignalerSucces, void),
                       (SignalerEchec, void, (Const, String, AErreur)),
                       (SignalerCodeEchec, void, (Valeur, uint32_t, ACode),
                        (Const, String, AErreur)));

// Every ICallbackStatutOperation parameter of a remotely callable method travels as a callback
// (TSerialisateurParametreCallback).
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackStatutOperation>>(
    IFournisseurSerialisateurs* AFournisseur);

// The caller's side: the outcome, and the wait for it. Methods 6 to 11, never called remotely.
class ICallbackStatutOperationResult : public ICallbackStatutOperation {
 public:
  static constexpr TGUID IID{"{12E140B1-F832-48E4-B7B7-680E1874052A}"};
  using Parent = ICallbackStatutOperation;

  virtual bool EstUnSucces() = 0;
  virtual bool EstUnEchec() = 0;
  virtual bool EstFait() = 0;
  virtual String Erreur() = 0;
  virtual uint32_t CodeErreur() = 0;
  // Runs the application through AAttente until the outcome is known, the application stops,
  // the user interrupts AProgression (may be null) or ATimeOutMsec have passed; raises an
  // Exception with the failure's message unless the operation succeeded.
  virtual void Attendre(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression,
                        int32_t ATimeOutMsec) = 0;

 protected:
  ~ICallbackStatutOperationResult() = default;
};

// Offered by a callback object that wants to hear that the called side let go of it without
// a word, or that the exchange was cancelled (AAbandon).
class ICallbackServiceAsynchrone : public IInterface {
 public:
  static constexpr TGUID IID{"{76E94CC4-7B56-4BDF-B658-983786818A35}"};
  using Parent = IInterface;

  virtual void SurErreurServiceAsynchrone(bool AAbandon, const String& AMessage) = 0;

 protected:
  ~ICallbackServiceAsynchrone() = default;
};
