/*
 * Checks a printed list on the finished document: a sixty-row list is previewed, exported to a PDF
 * and read back as text with the pdfinfo and pdftotext command-line tools. The fixture owns the
 * report and the whole chain from content to text, while the test supplies the content and counts
 * strings in the result. Both tools must be available where the test runs.
 */
#include "tools/affichage/imprimable-liste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/SortieCommande.h"

namespace {

// The demo's list printable over 60 rows of three columns, the last one starting past a
// landscape A4's printable width, turned into a PDF and read back as text.
struct ImprimableListe : ::testing::Test {
  TRapport Rapport;

  std::string TexteDuPdf(TContenuListeImprimee AContenu, int& APages) {
    ListerImprimantesEssai(false, "imprimable-liste");
    Rapport.Options().Orientation = poLandscape;
    Rapport.Options().NomDuJob = u"Liste";
    auto& cible = InstallerCibleEssai<TCibleRapportGenerationPDF>(Rapport, impCiblePDF);
    Creer<TImprimableListe>(Rapport, std::move(AContenu));
    Rapport.LancerApercu();
    TFluxMemoire flux;
    // The export reads the previewed report, so it runs between LancerApercu and LibererApercu.
    cible.CreerExport(false);
    EXPECT_TRUE(cible.GenererPDF(cible.Documents().GetValeur(0), &flux, 0));
    Rapport.LibererApercu();
    const std::filesystem::path chemin = DossierCaptures() / "imprimable-liste" / "liste.pdf";
    std::filesystem::create_directories(chemin.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before
    // pdfinfo opens it.
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(flux.Octets().data()),
               static_cast<std::streamsize>(flux.Octets().size()));
    const std::string infos = SortieCommande("pdfinfo '" + chemin.string() + "'");
    // "Pages:" is six characters long; stoi skips the padding that follows it.
    APages = std::stoi(infos.substr(infos.find("Pages:") + 6));
    return SortieCommande("pdftotext -layout '" + chemin.string() + "' -");
  }
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
  size_t nombre = 0;
  for (size_t position = ATexte.find(AMotif); position != std::string::npos;
       position = ATexte.find(AMotif, position + 1))
    ++nombre;
  return nombre;
}

TEST_F(ImprimableListe, EveryRowOnceTitlesOnEveryPageColumnsPastThePageLeftOut) {
  TContenuListeImprimee contenu;
  contenu.Titre = u"Utilisateurs";
  // Widths are in tenths of a millimetre despite the field's name: 400 is 40 mm.
  contenu.Colonnes = {{u"Poste", 400}, {u"Nom", 600}, {u"Hors page", 400}};
  // Past 277 mm: the third column starts at 300 mm.
  contenu.Colonnes[1].LargeurMM = 2600;
  contenu.NombreLignes = 60;
  contenu.Texte = [](int32_t ALigne, int32_t AColonne) {
    return Format(u"c%d-%d", {AColonne, ALigne + 1});
  };
  int pages = 0;
  const std::string texte = TexteDuPdf(std::move(contenu), pages);
  // Rows of 12 points one under the other: about 40 to a landscape page.
  ASSERT_EQ(pages, 2);
  EXPECT_EQ(Occurrences(texte, "Utilisateurs"), static_cast<size_t>(pages));
  EXPECT_EQ(Occurrences(texte, "Poste"), static_cast<size_t>(pages));
  for (int ligne = 1; ligne <= 60; ++ligne) {
    // The space after the number keeps row 1 from also matching "c0-10". The second column is the
    // last one printed, so a line break ends its cells instead.
    EXPECT_EQ(Occurrences(texte, "c0-" + std::to_string(ligne) + " "), 1u) << ligne;
    EXPECT_EQ(Occurrences(texte, "c1-" + std::to_string(ligne) + "\n"), 1u) << ligne;
  }
  EXPECT_EQ(texte.find("Hors page"), std::string::npos);
  EXPECT_EQ(texte.find("c2-"), std::string::npos);
}

}  // namespace
