#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

HRESULT EExceptionSerialisable::QueryInterface(const TGUID& AIid, void** AObjet) {
  void* trouve = nullptr;
  if (!TrouverInterface(AIid, &trouve)) return E_NOINTERFACE;
  *AObjet = trouve;
  return S_OK;
}

bool EExceptionSerialisable::TrouverInterface(const TGUID& AIid, void** AObjet) {
  if (AIid == IInterface::IID || AIid == IFSTout::IID)
    *AObjet = static_cast<IFSTout*>(this);
  else if (AIid == IAvecMetaInfoClasse::IID)
    *AObjet = static_cast<IAvecMetaInfoClasse*>(this);
  else
    return false;
  return true;
}

void EExceptionSerialisable::Serialiser(IFormatter& AFormateur,
                                        TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  AFormateur.EcrireChaine(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter& AFormateur,
                                          TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  SetMessage(AFormateur.LireChaine());
}

void EExceptionSerialisableAvecTitre::Serialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FTitre);
}

void EExceptionSerialisableAvecTitre::Deserialiser(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur.LireChaine();
}

void EExceptionRendueSerialisable::Serialiser(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FNomClasseExceptionOrigine);
}

void EExceptionRendueSerialisable::Deserialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FNomClasseExceptionOrigine = AFormateur.LireChaine();
}

void EcrireExceptionPourTransport(IFormatter& AFormateur, const std::exception& AException) {
  if (auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&AException)) {
    // Writing changes nothing in the exception, whose interfaces are not counted.
    AFormateur.EcrireObjet(const_cast<EExceptionSerialisable*>(serialisable), TFSTout::Classe());
  } else {
    EExceptionRendueSerialisable rendue(MessageException(AException),
                                        NomClasseException(AException));
    AFormateur.EcrireObjet(&rendue, TFSTout::Classe());
  }
}

EExceptionSerialisable* CommeExceptionSerialisable(TObject* AObjet) {
  return AObjet && AObjet->ClasseType().HeriteDe(EExceptionSerialisable::Classe())
             ? static_cast<EExceptionSerialisable*>(AObjet)
             : nullptr;
}

void EnregistrerMetaInfoExceptionsSerialisables() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisable>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisableAvecTitre>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionRendueSerialisable>();
}
