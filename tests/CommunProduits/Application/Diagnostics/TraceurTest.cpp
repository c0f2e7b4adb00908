/*
 * Checks the tracer that formats lines with optional number, date and indent, and writes them to a
 * stream. Each tracing call returns the text it wrote, so most tests compare that value and look
 * at the stream for byte order marks and file handling. The stream is a file, or memory when there
 * is none to open.
 */
#include "CommunProduits/Application/Diagnostics/Traceur.h"

#include <vector>

#include "tests/CommunProduits/Application/Diagnostics/EssaiDiagnostics.h"

namespace {

using TraceurTest = TEssaiDiagnostics;

// The cast is not checked: the tracer passed must be writing to memory, not to a file.
std::string Octets(const TCustomTraceur& ATraceur) {
  const TBytes& octets = static_cast<const TFluxMemoire*>(ATraceur.Stream())->Octets();
  return std::string(octets.begin(), octets.end());
}

TEST_F(TraceurTest, NumberedDatedIndentedLineAndItsEvent) {
  TCustomTraceur traceur(u"");
  traceur.SetAvecNumerosDeLigne(true);
  traceur.SetAvecDateEtHeure(true);
  traceur.SetIndentation(2);
  std::vector<String> evenements;
  traceur.SetOnTraceChangeEvent(
      [&](TCustomTraceur&, StringView ALigne) { evenements.emplace_back(ALigne); });
  // Eleven lines come first, so "douze" is number 12, padded to six characters. Two levels of two
  // spaces follow the separator. The byte order mark goes to the stream once and never into the
  // returned line or the event.
  for (int i = 1; i < 12; ++i) traceur.TracerChaine(u"x");
  const String ligne = traceur.TracerChaine(u"douze");
  EXPECT_EQ(ligne, u"[    12 ] 13/12/26 04:45:36 |     douze\r\n");
  EXPECT_EQ(evenements.back(), ligne);
  EXPECT_EQ(Octets(traceur).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(Octets(traceur).find("\xEF\xBB\xBF", 3), std::string::npos);
}

TEST_F(TraceurTest, ContinuationLinesAreIndentedLikeTheFirst) {
  TCustomTraceur traceur(u"");
  traceur.SetIndentation(3);
  EXPECT_EQ(traceur.TracerChaine(u"a\r\nb"), u"      a\r\n      b\r\n");
}

TEST_F(TraceurTest, PropertiesAreClamped) {
  TCustomTraceur traceur(u"");
  const struct { int32_t Ecrite, Lue; } tailles[] = {{0, 1}, {-5, 1}, {9, 8}, {100, 8}, {4, 4}};
  for (const auto& t : tailles) {
    traceur.SetTailleIndent(t.Ecrite);
    EXPECT_EQ(traceur.TailleIndent(), t.Lue) << t.Ecrite;
  }
  traceur.SetIndentation(-1);
  EXPECT_EQ(traceur.Indentation(), 0);
}

TEST_F(TraceurTest, NothingWrittenOrCountedWithoutTextOrActivity) {
  TCustomTraceur traceur(u"");
  EXPECT_EQ(traceur.TracerChaine(u""), u"");
  traceur.SetActif(false);
  EXPECT_EQ(traceur.TracerChaine(u"x"), u"");
  EXPECT_EQ(traceur.LigneCourante(), 0);
  // The byte order mark waits for the first real line, so the stream is still empty here.
  EXPECT_EQ(traceur.Stream()->Taille(), 0u);
  traceur.SetActif(true);
  EXPECT_EQ(traceur.TracerFinParagraphe(u"p"), u"");
  EXPECT_EQ(traceur.TracerAttribut(u"Port", u"25"), u"Port = 25\r\n");
  EXPECT_EQ(traceur.TracerChaine(u"%s:%d", {u"a", 7}), u"a:7\r\n");
  EXPECT_EQ(traceur.TracerDebutParagraphe(u"type", u"nom"), u"nom\r\n");
}

TEST_F(TraceurTest, LargeLineNumbersKeepAllTheirDigits) {
  TCustomTraceur traceur(u"");
  traceur.SetAvecNumerosDeLigne(true);
  for (int i = 1; i < 123456; ++i) traceur.TracerChaine(u"x");
  EXPECT_EQ(traceur.TracerChaine(u"x"), u"[ 123456 ] x\r\n");
}

// The inner blocks close the first tracer before the second opens the same file.
TEST_F(TraceurTest, FilesGetOneByteOrderMarkAndAreAppended) {
  {
    TCustomTraceur traceur(Chemin("t.log"));
    traceur.TracerChaine(u"un");
  }
  {
    TCustomTraceur traceur(Chemin("t.log"));
    traceur.TracerChaine(u"deux");
  }
  EXPECT_EQ(Contenu("t.log"), "\xEF\xBB\xBFun\r\ndeux\r\n");
  // The file exists but is empty, so it must still get its mark: the length decides, not the
  // existence.
  std::ofstream((FDossier / "vide.log").string());
  TCustomTraceur vide(Chemin("vide.log"));
  vide.TracerChaine(u"é");
  // Lets go of the file before it is read, as the tracer itself is still alive.
  vide.SetStream(nullptr);
  EXPECT_EQ(Contenu("vide.log"), "\xEF\xBB\xBF\xC3\xA9\r\n");
}

TEST_F(TraceurTest, UnopenableFileFallsBackToMemory) {
  // Stays open for the whole test, so the second case finds t.log already held by a writer.
  TCustomTraceur bloqueur(Chemin("t.log"));
  const struct {
    String Chemin;
  } cas[] = {{Chemin("absent/t.log")}, {Chemin("t.log")}};  // no folder; writers refused
  for (const auto& c : cas) {
    TCustomTraceur traceur(c.Chemin);
    traceur.TracerChaine(u"x");
    EXPECT_NE(dynamic_cast<TFluxMemoire*>(traceur.Stream()), nullptr);
  }
}

}  // namespace
