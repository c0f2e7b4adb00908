#pragma once

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

// An object that writes itself into an XML element and reads itself back from one.
class IFSSerialisableXml : public IAvecMetaInfoClasse {
 public:
  static constexpr TGUID IID{"{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}"};
  using Parent = IAvecMetaInfoClasse;

  virtual void EcrireDansXml(TNoeudXml AElement) = 0;
  virtual void LireDepuisXml(TNoeudXml AElement) = 0;
};

// Objects in XML elements: the attribute "metainfo" names the class, the object writes the rest.
class TFSSerialisationXml : public TClasseNonInstanciable {
 public:
  // Nothing without an instance. An instance that does not offer IAvecMetaInfoClasse and
  // IFSSerialisableXml raises EIntfCastError.
  static void SerialiserDansXml(TNoeudXml AElement, IInterface* AInstance);
  // No instance when "metainfo" is empty or absent; an unknown name raises "Meta info inconnue "
  // followed by the name.
  static IPtr<IInterface> DeserialiserDepuisXml(TNoeudXml AElement);
};

// Registers the meta-information "IFSSerialisableXml".
void EnregistrerMetaInfoSerialisationXml();
