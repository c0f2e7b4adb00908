/*
 * Checks how printed pages are gathered into documents. TypeEnsemblePages keeps pages sorted by
 * number without duplicates. TListeDocuments files each page under a trimmed name, and also in a
 * single document that holds all pages. Random runs compare both with standard maps; the other
 * tests pin down the edges: positions outside the range, blank names, clearing, and what a
 * document keeps from each filing.
 */
#include "CommunProduits/Affichage/Impression/Documents.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr TGUID kIdSourceLettre1("{0C1D2E3F-0000-4000-8000-000000000001}");
constexpr TGUID kIdSourceLettre2("{0C1D2E3F-0000-4000-8000-000000000002}");

// Lists the numbers in the set's own order, without sorting them, so comparing the result also
// checks the order.
std::vector<int32_t> NumerosPages(const TypeEnsemblePages& APages) {
  std::vector<int32_t> numeros;
  for (const TPage& page : APages) numeros.push_back(page.FNumeroPage);
  return numeros;
}

// Files a portrait page with no recipients and no address frame. The answer tells whether the page
// was new to the whole list.
bool DeposerPage(TListeDocuments& ADocuments, StringView ANom, int32_t ANumero,
                 const TGUID& ASource = TGUID()) {
  return ADocuments.AjouterPage(ANom, ANumero, poPortrait, false, {}, ASource);
}

TEST(TypeEnsemblePages, MatchesASortedMapOverRandomAddsAndCopies) {
  // A fixed seed makes a failing run repeatable.
  std::mt19937 alea(116);
  TypeEnsemblePages pages;
  std::map<int32_t, TPrinterOrientation> modele;
  for (int32_t tour = 0; tour < 400; ++tour) {
    const int32_t numero = std::uniform_int_distribution<int32_t>(1, 150)(alea);
    const auto orientation = static_cast<TPrinterOrientation>(tour % 2);
    // With 400 draws from 150 numbers, repeats are certain. Like the map's emplace, Ajouter must
    // refuse them and keep the orientation filed first.
    EXPECT_EQ(pages.Ajouter({numero, orientation}), modele.emplace(numero, orientation).second);
    if (tour % 37 == 0) {
      // A copy changed afterwards leaves the original as it was, and the other way round.
      TypeEnsemblePages copie = pages;
      const std::vector<int32_t> avant = NumerosPages(pages);
      // Both numbers lie outside the drawn range of 1 to 150 and are new to the set, so the count
      // must grow by exactly two. Page 0 also forces an insertion at the front.
      copie.Ajouter({1000 + tour, poPortrait});
      copie.Ajouter({0, poLandscape});
      EXPECT_EQ(NumerosPages(pages), avant);
      EXPECT_EQ(copie.Nombre, pages.Nombre + 2);
      // Now the original changes and the copy must not. The model gets the same page to stay in
      // step for the final comparison.
      const TypeEnsemblePages gardee = pages;
      pages.Ajouter({2000 + tour, poPortrait});
      modele.emplace(2000 + tour, poPortrait);
      EXPECT_EQ(NumerosPages(gardee), avant);
    }
  }
  ASSERT_EQ(pages.Nombre, static_cast<int32_t>(modele.size()));
  int32_t position = 0;
  for (const auto& [numero, orientation] : modele) {
    EXPECT_EQ(pages.GetItem(position).FNumeroPage, numero);
    EXPECT_EQ(pages.GetItem(position).FOrientation, orientation);
    EXPECT_TRUE(pages.Contient(numero));
    ++position;
  }
  // Draws stop at 150 and the extra pages start at 2000, so 151 cannot be present.
  EXPECT_FALSE(pages.Contient(151));
  // Negative positions count back from the end: -1 is the last page and -Nombre the first.
  EXPECT_EQ(pages.GetItem(-1).FNumeroPage, modele.rbegin()->first);
  EXPECT_EQ(pages.GetItem(-pages.Nombre).FNumeroPage, modele.begin()->first);
  EXPECT_EQ(pages.VersTableau().Longueur(), pages.Nombre);
}

TEST(TypeEnsemblePages, APositionOutsideRaisesTheRangeError) {
  TypeEnsemblePages pages;
  pages.Ajouter({4, poPortrait});
  pages.Ajouter({2, poPortrait});
  // Two pages allow positions -2 to 1, so 2 and -3 are the first ones outside on each side.
  for (int32_t position : {2, -3, 100}) {
    try {
      pages.GetItem(position);
      ADD_FAILURE() << position;
    } catch (const ERangeError& AErreur) {
      EXPECT_EQ(AErreur.Message(), u"Erreur de vérification d'étendue");
    }
  }
  pages.Vider();
  EXPECT_TRUE(pages.EstVide());
  EXPECT_THROW(pages.GetItem(0), ERangeError);
  EXPECT_TRUE(pages.Ajouter({2, poPortrait}));
}

TEST(TypeEnsemblePages, GrowsToEightThenByHalf) {
  TypeEnsemblePages pages;
  std::vector<int32_t> capacites;
  for (int32_t numero = 1; numero <= 13; ++numero) {
    pages.Ajouter({numero, poPortrait});
    // The length of Elements is the allocated room, not the number of pages, which is in Nombre.
    capacites.push_back(pages.Elements.Longueur());
  }
  // The first page allocates 8 places. The ninth finds them full and gives 8 + 4 = 12, and the
  // thirteenth gives 12 + 6 = 18.
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 18}));
}

TEST(TListeDocuments, MatchesAModelOverRandomFilings) {
  // Six spellings make four documents: the first two trim to "A", "a" stays apart, and the two
  // blank ones share the default name.
  const std::vector<StringView> noms{u"A", u" A\t", u"B", u"a", u"", u"  "};
  std::mt19937 alea(22102);
  TListeDocuments documents;
  std::vector<String> ordre;  // documents in the order of their first page
  std::map<String, std::map<int32_t, bool>> modele;
  // Maps each page number to the name that filed it first. A number has one owner across all
  // documents, so a later filing under another name is refused as well.
  std::map<int32_t, String> proprietaire;
  for (int32_t tour = 0; tour < 300; ++tour) {
    const int32_t numero = std::uniform_int_distribution<int32_t>(1, 120)(alea);
    const StringView nom = noms[alea() % noms.size()];
    String nomRogne(Rogner(nom));
    if (nomRogne.empty()) nomRogne = u"DocumentSansNom";
    const bool nouvelle = proprietaire.emplace(numero, nomRogne).second;
    EXPECT_EQ(DeposerPage(documents, nom, numero), nouvelle);
    // A refused page must not open a document either, so the expected order is left untouched.
    if (!nouvelle) continue;
    if (!modele.contains(nomRogne)) ordre.push_back(nomRogne);
    modele[nomRogne][numero] = true;
  }
  ASSERT_EQ(documents.Count(), static_cast<int32_t>(ordre.size()));
  int32_t total = 0;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument& document = *documents.GetValeur(i);
    EXPECT_EQ(document.GetNom(), ordre[static_cast<size_t>(i)]);
    std::vector<int32_t> attendues;
    for (const auto& [numero, _] : modele[document.GetNom()]) attendues.push_back(numero);
    EXPECT_EQ(NumerosPages(document.GetPages()), attendues) << EnUtf8(document.GetNom());
    total += static_cast<int32_t>(attendues.size());
  }
  EXPECT_EQ(documents.NombrePagesTotal(), total);
  EXPECT_EQ(documents.GetDocumentUnique().GetPages().Nombre, total);
  EXPECT_EQ(documents.GetNumeroDernierePage(), proprietaire.rbegin()->first);
  // The current document is the one opened last, even when a later page went to an older document.
  EXPECT_EQ(documents.NombrePagesDocumentCourant(),
            documents.GetValeur(documents.Count() - 1)->GetPages().Nombre);
}

TEST(TListeDocuments, NamesAreTrimmedCaseSensitiveAndNeverBlank) {
  TListeDocuments documents;
  EXPECT_TRUE(DeposerPage(documents, u"A", 3));
  EXPECT_TRUE(DeposerPage(documents, u"A", 1));
  EXPECT_TRUE(DeposerPage(documents, u" A ", 2));
  EXPECT_TRUE(DeposerPage(documents, u"a", 4));
  EXPECT_TRUE(DeposerPage(documents, u"   ", 5));
  ASSERT_EQ(documents.Count(), 3);
  EXPECT_EQ(NumerosPages(documents.GetValeur(0)->GetPages()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(documents.GetValeur(1)->GetNom(), u"a");
  EXPECT_EQ(documents.GetValeur(2)->GetNom(), u"DocumentSansNom");
  // Outside the range the list answers null, where the page set raises an error. Here -1 does not
  // mean the last one.
  EXPECT_EQ(documents.GetValeur(3), nullptr);
  EXPECT_EQ(documents.GetValeur(-1), nullptr);
}

TEST(TListeDocuments, APageFiledTwiceStaysWithItsFirstDocument) {
  TListeDocuments documents;
  EXPECT_TRUE(DeposerPage(documents, u"A", 2));
  EXPECT_FALSE(DeposerPage(documents, u"B", 2));
  ASSERT_EQ(documents.Count(), 1);
  EXPECT_EQ(documents.GetValeur(0)->GetNom(), u"A");
  EXPECT_EQ(documents.NombrePagesTotal(), 1);
}

TEST(TListeDocuments, PagesAlternatingBetweenTwoNamesMakeTwoDocuments) {
  TListeDocuments documents;
  for (int32_t numero = 1; numero <= 4; ++numero)
    DeposerPage(documents, numero % 2 ? u"Durand" : u"Martin", numero);
  ASSERT_EQ(documents.Count(), 2);
  // Coming back to an earlier name continues its document instead of opening another.
  EXPECT_EQ(NumerosPages(documents.GetValeur(0)->GetPages()), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(NumerosPages(documents.GetValeur(1)->GetPages()), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(documents.NombrePagesTotal(), 4);
  EXPECT_EQ(documents.GetNumeroPremierePage(), 1);
  EXPECT_EQ(documents.GetNumeroDernierePage(), 4);
  EXPECT_EQ(documents.NombrePagesDocumentCourant(), 2);
}

TEST(TListeDocuments, ClearKeepsTheSameSingleDocumentWithoutPages) {
  TListeDocuments documents;
  DeposerPage(documents, u"A", 1);
  DeposerPage(documents, u"B", 2);
  // The address is taken before the clear to prove that the object is emptied in place and not
  // replaced, so references held by callers stay valid.
  const TDocument* unique = &documents.GetDocumentUnique();
  documents.Clear();
  EXPECT_EQ(documents.Count(), 0);
  EXPECT_EQ(documents.GetValeur(0), nullptr);
  EXPECT_EQ(documents.NombrePagesDocumentCourant(), 0);
  EXPECT_EQ(&documents.GetDocumentUnique(), unique);
  EXPECT_TRUE(unique->GetPages().EstVide());
  // With no pages filed, the first and last page numbers are both 0.
  EXPECT_EQ(documents.GetNumeroPremierePage(), 0);
  EXPECT_EQ(documents.GetNumeroDernierePage(), 0);
  // The pages of a new run file again.
  EXPECT_TRUE(DeposerPage(documents, u"B", 2));
}

TEST(TListeDocuments, ADocumentKeepsItsSourcesAndTheLastPageRecipients) {
  TListeDocuments documents;
  TypeListeDestinataires premiers;
  TypeDestinataireImpressionCourrier durand;
  durand.FNom = u"Durand";
  premiers.Ajouter(durand);
  documents.AjouterPage(u"Lettre", 1, poLandscape, true, premiers, kIdSourceLettre1);
  // Page 2 brings no recipients and an empty source id. The id is still added to the document's
  // sources, while the recipients are replaced by none until page 3 brings one again.
  documents.AjouterPage(u"Lettre", 2, poPortrait, false, {}, TGUID());
  documents.AjouterPage(u"Lettre", 3, poPortrait, false, premiers, kIdSourceLettre2);
  // The list given is copied: changing it afterwards changes no document.
  premiers.Ajouter(durand);

  const TDocument& lettre = *documents.GetValeur(0);
  EXPECT_EQ(lettre.GetIdsSource().Nombre, 3);
  EXPECT_TRUE(lettre.GetIdsSource().Contient(TGUID()));
  EXPECT_TRUE(lettre.GetIdsSource().Contient(kIdSourceLettre2));
  EXPECT_EQ(lettre.GetDestinataires().Nombre, 1);
  // Page 1 asked for the address frame but the last page did not, and the last page decides.
  // Orientation, by contrast, is kept page by page.
  EXPECT_FALSE(lettre.GetAvecCadreAdresse());
  EXPECT_EQ(lettre.GetPages().GetItem(0).FOrientation, poLandscape);
  // The single document records no sources, and a document built directly from an empty id has
  // none either, unlike one filed with it.
  EXPECT_EQ(documents.GetDocumentUnique().GetIdsSource().Nombre, 0);
  EXPECT_EQ(TDocument(TGUID()).GetIdsSource().Nombre, 0);
}

TEST(TDocument, NameAsAsciiFileName) {
  TListeDocuments documents;
  DeposerPage(documents, u"Bulletin Cœur: élève/3A?", 1);
  // Accents are removed and the ligature is written as two letters. The colon, slash and question
  // mark are dropped without a replacement, while spaces stay.
  EXPECT_EQ(documents.GetValeur(0)->NomEnAscii(), u"Bulletin Coeur eleve3A");
}

}  // namespace
