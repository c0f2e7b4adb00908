#pragma once

// An exception as an in/out parameter of a remote call: the marshalling engine carries objects
// only, so the exception travels inside this one, in the form of the answers' failures.

#include <memory>

#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

class TExceptionParametre : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TExceptionParametre, TObjetSerialisable)

  explicit TExceptionParametre(TCreationVirtuelle ACreation) : TObjetSerialisable(ACreation) {}
  // Keeps a copy of AException.
  explicit TExceptionParametre(const Exception& AException)
      : TObjetSerialisable({false}), FException(AException.Cloner()) {}

  // Null when none was given or read.
  const Exception* GetException() const { return FException.get(); }

  // A flag, then the exception as EcrireExceptionPourTransport writes it.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Raises EInvalidCast for an object that is not an exception.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  std::unique_ptr<Exception> FException;
};
