#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"

TOptionsWrapperCommunProduits::TOptionsWrapperCommunProduits() {
  InitialiserRTTI(OptionsCommunProduits(), TypeOptionsCommunProduits());
}

TOptionsWrapperCommunProduitsAS::TOptionsWrapperCommunProduitsAS() {
  MettreAZero(&FOptions, TypeInfoDe<TypeOptionsCommunProduits>());
  InitialiserRTTI(FOptions, TypeOptionsCommunProduits());
}

namespace {

void InitialiserOptionsCommunProduits() {
  RecenserClasseOptions(&CreerOptionsWrapper<TOptionsWrapperCommunProduits>);
}

}  // namespace

const TModule ModuleOptionsCommunProduits{"OptionsCommunProduits",
                                          &InitialiserOptionsCommunProduits, nullptr};
