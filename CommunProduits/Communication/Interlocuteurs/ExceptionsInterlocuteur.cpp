#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

bool ArretCommunicationNecessaire(const std::exception& AException) {
  auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&AException);
  if (!serialisable) return false;
  // Its interfaces are not counted: the query changes nothing in the exception.
  void* arret = nullptr;
  return const_cast<EExceptionSerialisable*>(serialisable)
             ->QueryInterface(IArretCommunicationNecessaire::IID, &arret) == S_OK;
}

TBytes ExceptionEnOctets(const std::exception& AException,
                         const IPtr<IContexteSerialisation>& AContexte) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  formateur.SetContexte(AContexte);
  EcrireExceptionPourTransport(formateur, AException);
  return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
}

std::unique_ptr<Exception> OctetsEnException(std::span<const uint8_t> AOctets,
                                             const IPtr<IContexteSerialisation>& AContexte) {
  String erreur;
  try {
    auto lecteur = CreerPossede<TBinaryFormatter>(
        TEncodage::UTF8(), std::make_unique<TFluxMemoire>(TBytes(AOctets.begin(), AOctets.end())));
    IBinaryFormatter& formateur = *lecteur;
    formateur.SetContexte(AContexte);
    // An object read that is not an exception is freed with `objet`.
    TObjetPossede objet = formateur.LireObjet(TFSTout::Classe());
    if (EExceptionSerialisable* exception = CommeExceptionSerialisable(objet.get()))
      return exception->Cloner();
    erreur = EInvalidCast(u"Transtypage de classe invalide").Message();
  } catch (const std::exception& e) {
    erreur = MessageException(e);
  }
  return std::make_unique<Exception>(
      Format(u"Une exception s'est produite mais n'a pas pu être transmise (%s).", {erreur}));
}

void EnregistrerExceptionsRoutage() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<ERoutageImpossible>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<ERoutageImpossibleSilencieux>();
}

void EnregistrerExceptionInterruptionAttente() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EInterruptionAttenteReponse>();
}
