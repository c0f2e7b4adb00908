/*
 * Exercises the mail attachment that carries the event journal, first over a real journal kept in
 * an emptied directory, then over a source that throws. The attachment reaches its data only
 * through ISourceJournalEvenements, which is what lets the second test put a failing source behind
 * the same class. EcrireContenu fills a TFluxMemoire and reports success as a bool, and the tests
 * compare the bytes it wrote as text.
 */
#include "CommunProduits/ServicesServeur/PieceJointeJournalEvenement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "tests/Support/RacineTests.h"

namespace {

// Both reads throw, so the failure is met whichever of them the attachment uses.
class TSourceEnPanne final : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
 public:
  TSourceEnPanne() : TImplemente(true) {}
  IDocumentXml GetJournal(const String&, int32_t) override { throw Exception(u"panne"); }
  IDocumentXml ExtraireJournal(const String&) override { throw Exception(u"panne"); }
};

// Built from the iterator pair, so the length comes from the stream and not from a terminating
// zero.
std::string Texte(const TFluxMemoire& AFlux) {
  return {AFlux.Octets().begin(), AFlux.Octets().end()};
}

TEST(PieceJointeJournalEvenement, JournalVideJointTelQuel) {
  const std::filesystem::path dossier = RacineTests() / "piece-jointe-journal";
  // Events left by an earlier run would otherwise break the expectation of an empty EVENTS
  // element.
  std::filesystem::remove_all(dossier);
  const auto journal = CreerReference<TAdminServeurJournalEvenement>(
      DepuisUtf8(dossier.string()));
  const auto piece = CreerReference<IPieceJointeCourrierAssistance, TPieceJointeJournalEvenement>(
      ReferenceVers<ISourceJournalEvenements>(journal.get()));
  EXPECT_TRUE(piece->GetSelectionnee());
  EXPECT_TRUE(piece->EstActivee());
  EXPECT_TRUE(piece->AvecCaseACocher());
  EXPECT_EQ(piece->GetLibelle(), u"Joindre le journal d'évènements");
  EXPECT_EQ(piece->GetNomFichier(), u"JournalEvenements.xml");
  piece->SetSelectionnee(false);
  EXPECT_FALSE(piece->GetSelectionnee());
  TFluxMemoire flux;
  ASSERT_TRUE(piece->EcrireContenu(flux));
  const std::string texte = Texte(flux);
  EXPECT_TRUE(texte.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << texte;
  EXPECT_NE(texte.find("<ROOT><JOURNALPRECEDENT>false</JOURNALPRECEDENT><JOURNALSUIVANT>false"
                       "</JOURNALSUIVANT><EVENTS/></ROOT>"),
            std::string::npos)
      << texte;
  // The same attachment is written again after the event is added: the journal is read at each
  // write, not captured at construction.
  journal->AjouterEvenement({u"HIST"}, 0, u"Démarrage");
  TFluxMemoire suite;
  ASSERT_TRUE(piece->EcrireContenu(suite));
  EXPECT_NE(Texte(suite).find("<MESSAGE>Démarrage</MESSAGE>"), std::string::npos);
}

TEST(PieceJointeJournalEvenement, SourceEnPanne) {
  const auto piece = CreerReference<IPieceJointeCourrierAssistance, TPieceJointeJournalEvenement>(
      CreerReference<ISourceJournalEvenements, TSourceEnPanne>());
  TFluxMemoire flux;
  // The source's exception must come out as false; if it escaped EcrireContenu, the test would
  // fail.
  EXPECT_FALSE(piece->EcrireContenu(flux));
}

}  // namespace
