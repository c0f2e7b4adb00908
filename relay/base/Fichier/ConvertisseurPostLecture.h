#pragma once

#include "CommunProduits/Objets/Modele/Objet.h"
#include "CommunProduits/Serialisation/Resultats.h"

// A converter run once a file of an older version has been read.
class IConvertisseurPostLecture : public IInterface {
 public:
  static constexpr TGUID IID{"{6A3B7C8F-2DAA-4215-9293-DA0BCF316013}"};
  using Parent = IInterface;

  virtual IPtr<IResultat> TraiterPostLecture() = 0;
};
