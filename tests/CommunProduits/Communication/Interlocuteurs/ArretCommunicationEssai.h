/*
 * Combines a serialisable exception with the interface IArretCommunicationNecessaire, so that code
 * holding the exception can find that interface by querying it.
 */
#pragma once

// An exception that must end the communication rather than be answered.

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

namespace InterlocuteursEssai {

class EArretCommunicationEssai : public EExceptionSerialisable,
                                 public IArretCommunicationNecessaire {
 public:
  using EExceptionSerialisable::EExceptionSerialisable;
  KZ_EXCEPTION_SERIALISABLE(EArretCommunicationEssai, EExceptionSerialisable)
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override {
    return EExceptionSerialisable::QueryInterface(AIid, AObjet);
  }
  // The count is fixed because references do not own an exception object: releasing an interface
  // obtained from it must never destroy it.
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

 protected:
  // Answers for the added interface first, then leaves other identifiers to the base class, so
  // what the base already exposes stays reachable.
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override {
    if (AIid == IArretCommunicationNecessaire::IID) {
      *AObjet = static_cast<IArretCommunicationNecessaire*>(this);
      return true;
    }
    return EExceptionSerialisable::TrouverInterface(AIid, AObjet);
  }
};

}  // namespace InterlocuteursEssai
