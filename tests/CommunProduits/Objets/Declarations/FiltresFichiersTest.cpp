#include "CommunProduits/Objets/Declarations/FiltresFichiers.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"

namespace {

TypeDefinitionsFiltre Definitions(std::vector<TypeDefinitionFiltre> ADefinitions, bool ATous) {
  return {std::make_shared<const std::vector<TypeDefinitionFiltre>>(std::move(ADefinitions)),
          ATous};
}

TEST(FiltresFichiers, FilterTextsOfTheDialogs) {
  EXPECT_EQ(Definitions({{u"Fichiers XML", u".xml", u""}}, true).ConstruireChaineFiltre(),
            u"Fichiers XML (*.xml)|*.xml");
  EXPECT_EQ(Definitions({{u"XML", u".xml", u"Données"}, {u"JSON", u".json", u"Données"}}, true)
                .ConstruireChaineFiltre(),
            u"Tous les fichiers (*.xml;*.json)|*.xml;*.json|Données (*.xml;*.json)|*.xml;*.json|"
            u"XML (*.xml)|*.xml|JSON (*.json)|*.json");
  EXPECT_EQ(Definitions({{u"XML", u".xml", u""},
                         {u"Texte", u".txt", u"T"},
                         {u"CSV", u".csv", u""},
                         {u"Log", u".log", u"T"}},
                        false)
                .ConstruireChaineFiltre(),
            u"XML (*.xml)|*.xml|T (*.txt;*.log)|*.txt;*.log|Texte (*.txt)|*.txt|CSV (*.csv)|*.csv|"
            u"Log (*.log)|*.log");
  EXPECT_EQ(Definitions({}, true).ConstruireChaineFiltre(), u"");
  EXPECT_EQ(TypeDefinitionsFiltre().ConstruireChaineFiltre(), u"");
  const TypeDefinitionsFiltre deux = Definitions({{u"A", u".a", u""}, {u"B", u".b", u""}}, false);
  EXPECT_EQ(deux.NombreFiltres(), 2);
  EXPECT_EQ(deux.Get(1).Titre, u"B");
  EXPECT_THROW(deux.Get(2), ERangeError);
  TypeDefinitionFiltre definition;
  definition.Init(u"T", u".t", u"G");
  EXPECT_EQ(definition.TitreRegroupement, u"G");
}

}  // namespace
