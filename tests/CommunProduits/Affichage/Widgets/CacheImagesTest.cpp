/*
 * Exercises a cache that loads pictures by resource name and hands back the same object on later
 * requests. It also covers what hangs on a picture's name or key: the replacement text, the HTML
 * tag and a treatment that draws on another resource. The treatment used here counts its runs,
 * which makes loads visible from outside the cache. Tests that need embedded pictures or the
 * language mode build a cache of their own instead of using the fixture's.
 */
#include "CommunProduits/Affichage/Widgets/CacheImages.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

namespace {

// A treatment loading another resource, counting its runs.
class TTraitementEssai final : public TImplemente<TObjetInterfacable, ITraitementImage> {
 public:
  explicit TTraitementEssai(String ARessource)
      : TImplemente(true), Ressource(std::move(ARessource)) {}
  // The picture is left untouched; the count is all a test reads from here.
  void AppliquerTraitement(const TRect&, TCanvas&) override { ++Executions; }
  String NomRessourceTraitee() override { return Ressource; }
  String Ressource;
  int Executions = 0;
};

class CacheImages : public testing::Test {
 protected:
  IPtr<TGestionCacheImages> FCache{Creer<TGestionCacheImages>(uint8_t{0}, false)};
};

TEST_F(CacheImages, UneImageEstChargeeUneFoisAvecSonTexteDeRemplacement) {
  TKzPngImage* coche = FCache->GetImage(u"CocheVerte");
  // Comparing pointers, not contents, is what shows that the second request was served without a
  // new load.
  EXPECT_EQ(FCache->GetImage(u"CocheVerte"), coche);
  EXPECT_EQ(FCache->TexteRemplacement(coche), u"X");
  EXPECT_EQ(FCache->TexteRemplacement(FCache->GetImage(u"CocheGrise")), u"(X)");
  TKzPngImage* absente = FCache->GetImage(u"ImageQuiNExistePas");
  EXPECT_EQ(absente->GetWidth(), 20) << "the red placeholder, cached like any picture";
  EXPECT_EQ(FCache->GetImage(u"ImageQuiNExistePas"), absente);
  EXPECT_EQ(FCache->TexteRemplacement(absente), u"");
  // The text comes first and the name second. It is registered before the picture is first
  // requested, and is then found from the picture's pointer.
  FCache->AjouterTexteRemplacement(u"Z", u"Autre");
  EXPECT_EQ(FCache->TexteRemplacement(FCache->GetImage(u"Autre")), u"Z");
  EXPECT_EQ(FCache->GetCle(u"CocheVerte"), u"TKzPngImage-#CocheVerte");
}

TEST_F(CacheImages, LaBaliseParNom) {
  struct TCas {
    TRect Marges;
    StringView Titre;
    StringView Id;
    StringView Attendu;
  };
  // The rectangle holds left, top, right, bottom while CSS wants top, right, bottom, left, so {1,
  // 2, 3, 4} is written as 2px 3px 4px 1px. Empty margins, title and id leave out their attribute,
  // and quotes in a title are escaped.
  const TCas cas[] = {
      {{}, u"", u"", u"<img  resourceid=\"CocheVerte\"/>"},
      {{1, 2, 3, 4},
       u"",
       u"",
       u"<img style=\"margin: 2px 3px 4px 1px;\"  resourceid=\"CocheVerte\"/>"},
      {{},
       u"Dit \"oui\"",
       u"c1",
       u"<img id=\"c1\" title=\"Dit &quot;oui&quot;\"  resourceid=\"CocheVerte\"/>"},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(FCache->GetBaliseImg(u"CocheVerte", c.Marges, c.Titre, c.Id), c.Attendu);
  EXPECT_EQ(FCache->TexteRemplacement(nullptr), u"");
  // With the second argument true the tag is still an img, but it no longer refers to its picture
  // by resourceid.
  const IPtr<TGestionCacheImages> incorpore(Creer<TGestionCacheImages>(uint8_t{0}, true));
  EXPECT_TRUE(incorpore->GetBaliseImg(u"CocheVerte", {}, u"", u"").starts_with(u"<img"));
  EXPECT_EQ(incorpore->GetBaliseImg(u"CocheVerte", {}, u"", u"").find(u"resourceid"), String::npos);
}

TEST_F(CacheImages, LePremierTraitementDUneCleReste) {
  IPtr<TTraitementEssai> premier(Creer<TTraitementEssai>(u"CocheGrise"));
  IPtr<TTraitementEssai> second(Creer<TTraitementEssai>(u"CocheVerte"));
  // The key comes from the name requested later, not from the resource that either treatment
  // loads.
  const String cle = FCache->GetCle(u"Traitee");
  FCache->AjouterTraitement(cle, IPtr<ITraitementImage>(premier.get()));
  FCache->AjouterTraitement(cle, IPtr<ITraitementImage>(second.get()));
  TKzPngImage* image = FCache->GetImage(u"Traitee");
  // A second treatment under the same key is ignored, not swapped in: the picture keeps the first
  // one and the other never runs.
  EXPECT_EQ(image->GetTraitement().get(), static_cast<ITraitementImage*>(premier.get()));
  EXPECT_GE(premier->Executions, 1);
  EXPECT_EQ(second->Executions, 0);
}

TEST_F(CacheImages, PurgerVariantesNeRechargeQueLesImagesAVariante) {
  // The treatment runs at each load: its count tells a reload.
  IPtr<TTraitementEssai> traitement(Creer<TTraitementEssai>(u"CocheCroixRouge"));
  FCache->AjouterTraitement(FCache->GetCle(u"Variante"), IPtr<ITraitementImage>(traitement.get()));
  DeclarerVarianteDaltonien(FCache->GetCle(u"Variante"));
  FCache->GetImage(u"Variante");
  // Kept as a baseline instead of being compared with 1: the test needs to know whether more runs
  // follow, not how many one load takes.
  const int chargements = traitement->Executions;
  TKzPngImage* simple = FCache->GetImage(u"CocheVerte");
  FCache->GetImage(u"Variante");
  EXPECT_EQ(traitement->Executions, chargements);
  FCache->PurgerVariantes();
  // The picture without a variant survives the purge as the same object, so pointers to it held
  // elsewhere remain usable.
  EXPECT_EQ(FCache->GetImage(u"CocheVerte"), simple);
  EXPECT_EQ(FCache->TexteRemplacement(simple), u"X");
  FCache->GetImage(u"Variante");
  EXPECT_GT(traitement->Executions, chargements);
}

TEST(CacheImagesModeLangue, LaCleDeRechercheSuitLaLangue) {
  const IPtr<TGestionCacheImages> cache(Creer<TGestionCacheImages>(uint8_t{1}, false));
  IPtr<TTraitementEssai> traitement(Creer<TTraitementEssai>(u"CocheVerte"));
  // The treatment is registered only under the key with the language suffix, while the request
  // below uses the bare name; it can run only if the cache tries the suffixed key.
  cache->AjouterTraitement(u"TKzPngImage-#Langue-L1036", IPtr<ITraitementImage>(traitement.get()));
  cache->GetImage(u"Langue");
  EXPECT_GE(traitement->Executions, 1) << "in mode 1, the language's key when the name has none";
}

}  // namespace
