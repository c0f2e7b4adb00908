#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"

#include <gtest/gtest.h>

namespace {

TEST(NomsFichiers, AccentsLigaturesAndForbiddenCharactersGoAndFolderNamesBecomeUnderscore) {
  const struct {
    const char16_t* Texte;
    const char16_t* Nom;
    const char16_t* NomSansEspace;
  } cas[] = {
      {u"Mon fichier: été?", u"Mon fichier ete", u"Mon_fichier_ete"},
      {u"cœur/Æther\\a*b,c\"d~e<f>g|h", u"coeurAEtherabcdefgh", u"coeurAEtherabcdefgh"},
      {u"prix 10 €", u"prix 10 ", u"prix_10_"},
      {u"..", u"_", u"_"},
      {u".", u"_", u"_"},
      {u"?.?", u"_", u"_"},
      {u"a..b", u"a..b", u"a..b"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(NormaliserNomFichier(c.Texte), c.Nom) << EnUtf8(c.Texte);
    EXPECT_EQ(NormaliserNomFichierSansEspace(c.Texte), c.NomSansEspace) << EnUtf8(c.Texte);
  }
}

}  // namespace
