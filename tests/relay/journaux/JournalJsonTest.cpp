/*
 * Fixes the exact text that the JSON journal produces, first for single values rendered in memory,
 * then for whole files. Texte() fills one object and formats it directly, while the file tests
 * activate a journal, write entries, release it at the end of a block and compare the complete
 * lines. The format departs from strict JSON in several places, and these expectations hold it to
 * that.
 */
#include "relay/journaux/JournalJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/relay/journaux/EssaiJournaux.h"

namespace {

class JournalJson : public EssaiJournaux {
 protected:
  // The model is a path relative to the test's folder; its "*" is replaced by the period, such as
  // 2025-03 for a monthly journal or 2025-03-07 for a daily one.
  IPtr<IJournal> Creer(const char16_t* ANom, StringView AModele, TypePeriodicite APeriodicite) {
    return CreerReference<IJournal, TJournalJson>(ANom, Chemin(EnUtf8(AModele)), APeriodicite);
  }
  // The text of one object holding what ARemplir adds.
  String Texte(const std::function<void(IJournalObject&)>& ARemplir) {
    // The journal is never activated here; it serves only to reach FormaterObjet, so no entry is
    // written.
    IPtr<IJournal> journal = Creer(u"Rendu", u"Rendu/*.log", pQuotidien);
    IPtr<IJournalObject> objet = CreerObjetJournal();
    ARemplir(*objet);
    return static_cast<TJournalJson*>(journal.get())->FormaterObjet(*objet, cjPrincipale);
  }
};

TEST_F(JournalJson, EveryKindOfValueIsRenderedAsTheFormatWritesIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each case pairs a function that fills the object with the text expected for it.
  struct TCas {
    std::function<void(IJournalObject&)> Remplir;
    const char16_t* Attendu;
  } cas[] = {
      {[](IJournalObject& o) { o.Ajouter(u"i", int32_t(-2147483647 - 1)); },
       u"{\"i\":-2147483648}"},
      {[](IJournalObject& o) { o.Ajouter(u"r", 0.1).Ajouter(u"g", 1e20).Ajouter(u"p", 0.0001); },
       u"{\"r\":0.1,\"g\":1E20,\"p\":0.0001}"},
      {[](IJournalObject& o) {
         // These are the limits between plain and exponent form: 0.0001 stays as it is but 0.00001
         // becomes 1E-5, and fifteen digits stay plain while 1e15 becomes 1E15.
         o.Ajouter(u"a", 0.00001).Ajouter(u"b", 999999999999999.0).Ajouter(u"c", 1e15);
       },
       u"{\"a\":1E-5,\"b\":999999999999999,\"c\":1E15}"},
      {[&](IJournalObject& o) {
         // A whole number held as a double loses its decimal part, and the non-finite values are
         // written as bare words, which a strict JSON parser rejects.
         o.Ajouter(u"d", 12.0).Ajouter(u"n", nan).Ajouter(u"p", inf).Ajouter(u"m", -inf);
       },
       u"{\"d\":12,\"n\":NAN,\"p\":INF,\"m\":-INF}"},
      {[](IJournalObject& o) { o.Ajouter(u"v", true).Ajouter(u"f", false); },
       u"{\"v\":-1,\"f\":0}"},
      {[](IJournalObject& o) { o.Ajouter(u"nil", IPtr<IEntreeJournal>()); }, u"{\"nil\":\"null\"}"},
      {[](IJournalObject& o) { o.Ajouter(u"s", u"a\r\nb\tc\\d\"e"); },
       u"{\"s\":\"a\\r\\nb\tc\\\\d\\\"e\"}"},
      {[](IJournalObject& o) { o.Ajouter(u"k\"\x01", u"\x01\u00e9"); },
       u"{\"k\\\"\x01\":\"\x01\u00e9\"}"},
      {[](IJournalObject& o) { o.AjouterJson(u"j", u"{\"deja\":\"rendu\\n\"}"); },
       u"{\"j\":{\"deja\":\"rendu\\n\"}}"},
      {[](IJournalObject& o) {
         // An object and an array without content keep their brackets instead of being left out or
         // written as null.
         o.Ajouter(u"o", IPtr<IEntreeJournal>(CreerObjetJournal()))
             .Ajouter(u"t", std::span<const int32_t>());
       },
       u"{\"o\":{},\"t\":[]}"},
      {[](IJournalObject& o) {
         // Booleans are written as -1 and 0 inside arrays too, exactly as they are for single
         // values.
         const bool booleens[] = {true, false};
         const int32_t entiers[] = {1, -2};
         const String textes[] = {u"x\"", u"y"};
         o.Ajouter(u"b", std::span<const bool>(booleens))
             .Ajouter(u"e", std::span<const int32_t>(entiers))
             .Ajouter(u"s", std::span<const String>(textes));
       },
       u"{\"b\":[-1,0],\"e\":[1,-2],\"s\":[\"x\\\"\",\"y\"]}"},
      {[](IJournalObject& o) {
         IPtr<IJournalObject> imbrique = CreerObjetJournal();
         imbrique->Ajouter(u"x", 1);
         // A null element keeps its place in the array and is written as the quoted text "null",
         // not as the JSON literal.
         const IPtr<IEntreeJournal> elements[] = {imbrique, nullptr};
         o.Ajouter(u"t", std::span<const IPtr<IEntreeJournal>>(elements));
       },
       u"{\"t\":[{\"x\":1},\"null\"]}"},
  };
  // Both sides are converted to UTF-8 so that a failed comparison prints readable text.
  for (const TCas& c : cas) EXPECT_EQ(EnUtf8(Texte(c.Remplir)), EnUtf8(c.Attendu));
}

TEST_F(JournalJson, AKeyAddedTwiceToOneObjectRaises) {
  IPtr<IJournalObject> objet = CreerObjetJournal();
  objet->Ajouter(u"cle", 1);
  try {
    // The duplicate is refused even though the second value has another type: the key alone
    // decides.
    objet->Ajouter(u"cle", u"autre");
    FAIL() << "a second value was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Impossible d'ajouter deux fois la même clé");
  }
  objet->Ajouter(u"Cle", 2);  // keys compare exactly
  // Two keys, "cle" and "Cle"; the refused addition has not been counted.
  EXPECT_EQ(objet->GetCount(), 2);
}

TEST_F(JournalJson, ATracedJournalWritesTheFirstLineAndItsControlLinesAroundItsEntries) {
  {
    IPtr<IJournal> journal = Creer(u"CommunicationAdmin", u"CommunicationAdmin/*.log", pMensuel);
    // Activation accounts for the first two lines of the file: the file's own header, without a
    // timestamp, then ActivationTrace with the current level.
    journal->Activer(true);
    // An entry given only a level has no event and no fields, and the line leaves both out.
    journal->Warning(journal->NouvelleEntree(lnWarning).get());
    // The arguments after the message are a key and its value, stored beside the message in
    // "fields". Releasing the journal at the end of the block then writes the DésactivationTrace
    // line, with no explicit call.
    journal->Ecrire(lnInformation,
                    journal
                        ->NouvelleEntree(lnInformation, TypeEvenementJournal{u"Connexion"},
                                         u"bonjour", u"poste", u"P1")
                        .get());
  }
  EXPECT_EQ(
      Lignes("CommunicationAdmin/2025-03.log"),
      (std::vector<std::string>{
          "{\"event\":\"NouveauFichierLog\",\"level\":\"information\",\"version\":"
          "\"CommunicationAdmin v0.0.0\",\"format\":0}",
          "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"event\":\"ActivationTrace\",\"level\":"
          "\"information\",\"fields\":{\"niveauLogCourant\":\"information\"},\"version\":"
          "\"CommunicationAdmin v0.0.0\",\"format\":0}",
          "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"warning\"}",
          "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"event\":\"Connexion\",\"level\":"
          "\"information\",\"fields\":{\"message\":\"bonjour\",\"poste\":\"P1\"}}",
          "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"event\":\"DésactivationTrace\","
          "\"level\":\"information\"}"}));
}

TEST_F(JournalJson, TheFirstLineCarriesTheVersionUnescapedAndAnUntracedJournalNeverWritesIt) {
  {
    IPtr<IJournal> trace = Creer(u"Trace", u"Trace/*.log", pQuotidien);
    // The version is set before activation because the header line that carries it is written
    // then. Its quote and backslash are expected unchanged, so that line is not valid JSON.
    trace->SetVersion(u"v\"2\\", 4);
    trace->Activer(true);
    IPtr<IJournal> muet = Creer(u"Muet", u"Muet/*.log", pQuotidien);
    // Turned off before activation, this removes the header as well as the activation and
    // deactivation lines, leaving just the error entry.
    muet->ActiverTracesControle(false);
    muet->Activer(true);
    muet->Error(muet->NouvelleEntree(lnError).get());
  }
  EXPECT_EQ(Lignes("Trace/2025-03-07.log").at(0),
            "{\"event\":\"NouveauFichierLog\",\"level\":\"information\",\"version\":\"v\"2\\\","
            "\"format\":4}");
  EXPECT_EQ(Lignes("Muet/2025-03-07.log"),
            (std::vector<std::string>{
                "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"error\"}"}));
}

}  // namespace
