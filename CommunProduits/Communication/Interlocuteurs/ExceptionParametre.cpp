#include "CommunProduits/Communication/Interlocuteurs/ExceptionParametre.h"

#include "CommunProduits/Serialisation/Formateur.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

void TExceptionParametre::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.EcrireBooleen(FException != nullptr);
  if (FException) EcrireExceptionPourTransport(AFormateur, *FException);
}

void TExceptionParametre::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  FException.reset();
  if (!AFormateur.LireBooleen()) return;
  // The object read is freed with `objet`, an exception or not.
  TObjetPossede objet = AFormateur.LireObjet(TFSTout::Classe());
  EExceptionSerialisable* exception = CommeExceptionSerialisable(objet.get());
  if (!exception) throw EInvalidCast(u"Transtypage de classe invalide");
  FException = exception->Cloner();
}
