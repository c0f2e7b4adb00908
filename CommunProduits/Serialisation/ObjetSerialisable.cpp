#include "CommunProduits/Serialisation/ObjetSerialisable.h"

void TObjetSerialisable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  (void)AFormateur;
  (void)AFormat;
}

void TObjetSerialisable::Deserialiser(IFormatter& AFormateur,
                                      TypeClasseFormatSerialisation AFormat) {
  (void)AFormateur;
  (void)AFormat;
}

void TObjetSerialisable::DeclarerInstanciateurs(IMetaInfoClasse& AMetaInfo, const TClasse& AClasse,
                                                TypeFabriqueObjetSerialisable AFabrique) {
  // Held while attached, so that one refused is freed.
  for (const TGUID& guid : {IInstanciateur::IID, IInstanciateurObjetSerialisable::IID}) {
    const auto instanciateur =
        CreerReference<IAvecConteneur, TInstanciateurObjetSerialisable>(AClasse, AFabrique);
    AMetaInfo.AjouterInterfaceDeleguee(guid, instanciateur.get());
  }
}

void EnregistrerMetaInfoObjetSerialisable() {
  TSingletonMetaInfo::GetMetaInfo(IInstanciateurObjetSerialisable::IID,
                                  u"IInstanciateurObjetSerialisable");
}
