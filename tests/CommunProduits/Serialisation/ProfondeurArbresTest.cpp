// Every tree built from outside bytes nests up to the one limit and is refused one level deeper,
// with its reader's error.

#include "CommunProduits/Base/ProfondeurArbres.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Plateforme/Json.h"
#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"
#include "tests/Support/DocumentXmlTexte.h"
#include "tests/Support/Support.h"

namespace {

std::string Repeter(std::string_view AMotif, int AFois) {
  std::string texte;
  for (int i = 0; i < AFois; ++i) texte += AMotif;
  return texte;
}

// A name of AProfondeur levels.
std::string Pointe(int AProfondeur) { return "a" + Repeter(".a", AProfondeur - 1); }

// Reads a property document; the root is no level of the tree.
void LireProprietes(const std::string& ATexte) {
  TProprietes props;
  TSauvegardeurXML::LireXML(props, ChargerXml(ATexte)->Racine());
}

TEST(ProfondeurArbres, EachReaderTakesTheLimitAndRefusesOneLevelMore) {
  const struct {
    const char* Lecteur;
    // Raises, or returns false, when refused.
    std::function<bool(int)> Lire;
    const char16_t* Erreur;
  } lecteurs[] = {
      {"XML elements",
       [](int n) { return bool(ChargerXml(Repeter("<a>", n) + Repeter("</a>", n))); }, nullptr},
      {"JSON values",
       [](int n) {
         nlohmann::ordered_json document;
         return AnalyserJson(Repeter("[", n) + Repeter("]", n), document);
       },
       nullptr},
      {"dotted property names",
       [](int n) {
         TProprietes props;
         props.Ajouter(DepuisUtf8(Pointe(n)), 1);
         return props.ProprieteExiste(DepuisUtf8(Pointe(n)));
       },
       u"Path invalide : plus de 256 niveaux"},
      {"property names in XML",
       [](int n) {
         LireProprietes("<O><Integer nom=\"" + Pointe(n) + "\" val=\"1\"/></O>");
         return true;
       },
       u"Propriétés imbriquées sur plus de 256 niveaux"},
      // Levels of elements and levels of names add up.
      {"nested property elements with dotted names",
       [](int n) {
         const int elements = n / 2;
         LireProprietes("<O>" + Repeter("<Proprietes nom=\"p\">", elements) + "<Integer nom=\"" +
                        Pointe(n - elements) + "\" val=\"1\"/>" +
                        Repeter("</Proprietes>", elements) + "</O>");
         return true;
       },
       u"Propriétés imbriquées sur plus de 256 niveaux"},
  };
  ASSERT_EQ(kProfondeurArbresMax, 256);
  for (const auto& l : lecteurs) {
    SCOPED_TRACE(l.Lecteur);
    EXPECT_TRUE(l.Lire(kProfondeurArbresMax - 1));
    EXPECT_TRUE(l.Lire(kProfondeurArbresMax));
    if (!l.Erreur)
      EXPECT_FALSE(l.Lire(kProfondeurArbresMax + 1));
    else
      EXPECT_RAISES_MESSAGE(l.Lire(kProfondeurArbresMax + 1), EExceptionPropriete, l.Erreur);
  }
}

// The fuzzer's find: one element whose name goes 5,000 levels down.
TEST(ProfondeurArbres, AVeryLongDottedNameIsRefusedWithoutTouchingTheTree) {
  TProprietes props;
  EXPECT_THROW(LireProprietes("<O><Integer nom=\"" + Pointe(5000) + "\" val=\"1\"/></O>"),
               EExceptionSauvegardeurXML);
  EXPECT_THROW(props.Affecter(DepuisUtf8(Pointe(5000)), 1), EExceptionProprietePathInvalide);
  EXPECT_EQ(props.NbProprietes(), 0);
  props.Affecter(DepuisUtf8(Pointe(kProfondeurArbresMax) + "."), 1);
  EXPECT_TRUE(props.ProprieteExiste(DepuisUtf8(Pointe(kProfondeurArbresMax))));
}

}  // namespace
