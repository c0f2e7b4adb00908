#pragma once

#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// The mail-sending profiles that the product's main server keeps, reached through the relay's
// routing. Failures come back as exceptions carrying the server's message.
class IServiceProfilsMessagerie : public IInterface {
 public:
  static constexpr TGUID IID{"{1330864F-3299-43DA-BD1D-46D3CA183B87}"};
  using Parent = IInterface;

  virtual TArrayProfilMessagerie RecupererListe() = 0;
  // The server gives the new profile its identifier.
  virtual void AjouterProfil(const TypeProfilMessagerie& AProfil) = 0;
  virtual void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) = 0;
  virtual void SupprimerProfil(const String& AIdentifiant) = 0;
};
