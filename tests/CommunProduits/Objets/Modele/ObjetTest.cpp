#include "CommunProduits/Objets/Modele/Objet.h"

#include <utility>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Support.h"

namespace {

class TDeclareeIci : public TObjetInterfacable {
 public:
  KZ_CLASSE(TDeclareeIci, TObjetInterfacable)
};

// Units are paths in the source tree, never the build machine's: the same in every clone.
TEST(Objet, UnitOfAClassIsItsFileInTheSourceTree) {
  EXPECT_EQ(TObject::Classe().Unite(), u"CommunProduits/Objets/Modele/Objet");
  EXPECT_EQ(TObjetInterfacable::Classe().Unite(),
            u"CommunProduits/Objets/Modele/ObjetInterfacable");
  EXPECT_EQ(TDeclareeIci::Classe().Unite(), u"tests/CommunProduits/Objets/Modele/ObjetTest");
}

TEST(Objet, UnitDropsTheFileExtensionAndResolvesDotParts) {
  const std::pair<const char*, StringView> cas[] = {
      {"a/b.h", u"a/b"},
      {"a.d/b", u"a.d/b"},
      {"a/b.tar.h", u"a/b.tar"},
      {"b.cpp", u"b"},
      {"b", u"b"},
      {"../../console/a.h", u"console/a"},
      {"Unity/x/../../../../console/a.cpp", u"console/a"},
      {"./a/./b.h", u"a/b"}};
  for (const auto& [fichier, unite] : cas) {
    const TClasse classe{u"T", nullptr, 0, fichier};
    EXPECT_EQ(classe.Unite(), unite) << fichier;
  }
}

}  // namespace
