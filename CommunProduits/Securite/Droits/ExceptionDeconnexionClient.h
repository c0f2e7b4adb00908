#pragma once

#include "CommunProduits/Securite/Droits/ModeDeconnexionApplicatif.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

// Raised towards a client that the server disconnects, with the reason and a title for the
// window that shows it.
//
// Serialised form, after the message: EcrireEntier8 the mode (any byte read is kept), then
// EcrireChaine the title.
class EExceptionDeconnexionClient : public EExceptionSerialisable {
 public:
  EExceptionDeconnexionClient(TypeModeDeconnexionApplicatif AModeDeconnexion, String ATitre,
                              String AMessage)
      : EExceptionSerialisable(std::move(AMessage)),
        FModeDeconnexion(AModeDeconnexion),
        FTitre(std::move(ATitre)) {}
  // Empty, to be filled by Deserialiser.
  explicit EExceptionDeconnexionClient(String AMessage)
      : EExceptionDeconnexionClient(MDA_Aucun, String(), std::move(AMessage)) {}
  KZ_EXCEPTION_SERIALISABLE(EExceptionDeconnexionClient, EExceptionSerialisable)

  TypeModeDeconnexionApplicatif ModeDeconnexion() const { return FModeDeconnexion; }
  const String& Titre() const { return FTitre; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  TypeModeDeconnexionApplicatif FModeDeconnexion;
  String FTitre;
};

// Declares the class's meta-information, so that a peer rebuilds it.
void EnregistrerExceptionDeconnexionClient();
