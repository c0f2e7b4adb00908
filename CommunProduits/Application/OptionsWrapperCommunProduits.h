#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/Options/OptionsWrapperRTTI.h"

// The options common to the products ("Options CommunProduits"), bound to the process-wide
// record. Its file holds keys, so it is made 0640 as every options file is.
class TOptionsWrapperCommunProduits : public TOptionsWrapperRTTI<TypeOptionsCommunProduits> {
 public:
  KZ_CLASSE(TOptionsWrapperCommunProduits, TOptionsWrapperRTTIBase)
  TOptionsWrapperCommunProduits();
};

// The same options bound to a copy of their own, all zero at creation: the console shows and
// edits an administered server's options with it without touching its own.
class TOptionsWrapperCommunProduitsAS : public TOptionsWrapperRTTI<TypeOptionsCommunProduits> {
 public:
  KZ_CLASSE(TOptionsWrapperCommunProduitsAS, TOptionsWrapperRTTIBase)
  TOptionsWrapperCommunProduitsAS();

  const TypeOptionsCommunProduits& Options() const { return FOptions; }

 private:
  TypeOptionsCommunProduits FOptions;
};

// Lists TOptionsWrapperCommunProduits for reading at start-up. Programs list it after
// ModuleOptions.
extern const TModule ModuleOptionsCommunProduits;
