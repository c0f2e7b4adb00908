/*
 * Binds the common options record to the options serialiser through its type information, once for
 * the process-wide record and once for a private copy. Both constructors mark the same two keys as
 * secret after the binding.
 */
#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"

namespace {

// The two keys of the common options.
void MarquerSecretsCommunProduits(TOptionsWrapper& AWrapper) {
  AWrapper.MarquerSecret(u"VisioBigBlueButton.Cle");
  AWrapper.MarquerSecret(u"AideContextuelleDyn.ApiKey");
}

}  // namespace

TOptionsWrapperCommunProduits::TOptionsWrapperCommunProduits() {
  InitialiserRTTI(OptionsCommunProduits(), TypeOptionsCommunProduits());
  MarquerSecretsCommunProduits(*this);
}

TOptionsWrapperCommunProduitsAS::TOptionsWrapperCommunProduitsAS() {
  // Zeroed before the binding, as the record starts without a set content.
  MettreAZero(&FOptions, TypeInfoDe<TypeOptionsCommunProduits>());
  InitialiserRTTI(FOptions, TypeOptionsCommunProduits());
  MarquerSecretsCommunProduits(*this);
}

namespace {

void InitialiserOptionsCommunProduits() {
  // Only the process-wide variant is listed here; the private copy is not.
  RecenserClasseOptions(&CreerOptionsWrapper<TOptionsWrapperCommunProduits>);
}

}  // namespace

const TModule ModuleOptionsCommunProduits{"OptionsCommunProduits",
                                          &InitialiserOptionsCommunProduits, nullptr};
