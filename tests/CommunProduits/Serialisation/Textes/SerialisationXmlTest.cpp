/*
 * Checks that an object which writes itself to XML can be stored in an element and created again
 * from it. The object handles its own attributes, and the serialiser adds a metainfo attribute
 * that names the class. Reading goes the other way: the name finds the class, an instance is made,
 * and that instance reads its attributes. The class must be declared before any of this, which
 * SetUp does ahead of each test.
 */
#include "CommunProduits/Serialisation/Textes/SerialisationXml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/Support.h"

namespace {

class TEnXml : public TImplemente<TObjetSerialisable, IFSSerialisableXml> {
 public:
  KZ_OBJET_SERIALISABLE(TEnXml, TObjetSerialisable)
  explicit TEnXml(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  void EcrireDansXml(TNoeudXml AElement) override { AElement.SetAttribut(u"valeur", Valeur); }
  void LireDepuisXml(TNoeudXml AElement) override { Valeur = AElement.Attribut(u"valeur"); }

  String Valeur;
};

class SerialisationXml : public TTestObjets {
 protected:
  void SetUp() override { TObjetSerialisable::DeclarerMetaInfoClasse<TEnXml>(); }
};

TEST_F(SerialisationXml, AnObjectGoesIntoAnElementAndComesBack) {
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"e");
  auto objet = CreerReference<TEnXml>(TCreationVirtuelle{true});
  const IPtr<IInterface> garde(objet->CommeInterface());
  objet->Valeur = u"été";
  TFSSerialisationXml::SerialiserDansXml(document->Racine(), garde.get());
  // The class name is stored in upper case.
  EXPECT_EQ(document->Racine().Attribut(u"metainfo"), u"TENXML");
  const IPtr<IInterface> relu = TFSSerialisationXml::DeserialiserDepuisXml(document->Racine());
  const IPtr<IFSSerialisableXml> xml = Supports<IFSSerialisableXml>(relu);
  ASSERT_TRUE(xml);
  // The cast from interface to class holds because metainfo named TEnXml, so no other class can be
  // behind the pointer.
  EXPECT_EQ(static_cast<TEnXml*>(xml.get())->Valeur, u"été");
}

TEST_F(SerialisationXml, NoMetaInfoGivesNoInstanceAndAnUnknownOneRaises) {
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"e");
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(document->Racine()));
  document->Racine().SetAttribut(u"metainfo", u"Inconnue");
  EXPECT_RAISES_MESSAGE(TFSSerialisationXml::DeserialiserDepuisXml(document->Racine()), Exception,
                        u"Meta info inconnue Inconnue");
  // A null object leaves the element alone: the name set above is still there and is not cleared.
  TFSSerialisationXml::SerialiserDansXml(document->Racine(), nullptr);
  EXPECT_EQ(document->Racine().Attribut(u"metainfo"), u"Inconnue");
}

}  // namespace
