#include "CommunProduits/Objets/Texte/ListeChaines.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"

namespace {

std::vector<std::string> Chaines(const TStrings& AListe) {
  std::vector<std::string> chaines;
  for (int32_t i = 0; i < AListe.GetCount(); ++i) chaines.push_back(EnUtf8(AListe.Get(i)));
  return chaines;
}

TEST(ListeChaines, CommaTextSplitsAtCommasAndSpacesAndQuotesWhatNeedsIt) {
  struct Cas {
    const char16_t* Texte;
    std::vector<std::string> Chaines;
    const char16_t* Relu;  // CommaText of the result
  };
  const Cas cas[] = {
      {u"a,b,c", {"a", "b", "c"}, u"a,b,c"},
      {u"a b, c", {"a", "b", "c"}, u"a,b,c"},
      {u"\"a b\",\"x\"\"y\"", {"a b", "x\"y"}, u"\"a b\",\"x\"\"y\""},
      {u"a,,b", {"a", "", "b"}, u"a,,b"},
      {u"a,", {"a", ""}, u"a,"},
      {u"\"a,b\"", {"a,b"}, u"\"a,b\""},
      {u"\"ouvert", {"ouvert"}, u"ouvert"},
      {u"\"\"", {""}, u"\"\""},
      {u"", {}, u""},
  };
  for (const Cas& c : cas) {
    TStringList liste;
    liste.SetCommaText(c.Texte);
    EXPECT_EQ(Chaines(liste), c.Chaines) << EnUtf8(c.Texte);
    EXPECT_EQ(EnUtf8(liste.GetCommaText()), EnUtf8(c.Relu)) << EnUtf8(c.Texte);
  }
}

TEST(ListeChaines, StrictDelimiterKeepsSpacesAndUsesItsOwnDelimiterAndQuote) {
  TStringList liste;
  liste.Delimiter = u';';
  liste.QuoteChar = u'\'';
  liste.StrictDelimiter = true;
  liste.SetDelimitedText(u"a b; c;'d;e'");
  EXPECT_EQ(Chaines(liste), (std::vector<std::string>{"a b", " c", "d;e"}));
  EXPECT_EQ(EnUtf8(liste.GetDelimitedText()), "a b; c;'d;e'");
  EXPECT_EQ(EnUtf8(liste.GetCommaText()), "\"a b\",\" c\",d;e") << "CommaText keeps its own rules";
  EXPECT_EQ(liste.Delimiter, u';');
}

TEST(ListeChaines, TextUsesCrLfAndReadsEveryLineBreak) {
  TStringList liste;
  liste.SetText(u"un\r\ndeux\ntrois\r\rcinq\r\n");
  EXPECT_EQ(Chaines(liste), (std::vector<std::string>{"un", "deux", "trois", "", "cinq"}));
  EXPECT_EQ(EnUtf8(liste.GetText()), "un\r\ndeux\r\ntrois\r\n\r\ncinq\r\n");
}

TEST(ListeChaines, NamesAndValues) {
  TStringList liste;
  liste.SetText(u"Hote=serveur\nPort=49600\nsans valeur");
  EXPECT_EQ(EnUtf8(liste.GetValue(u"port")), "49600") << "names ignore case";
  EXPECT_EQ(EnUtf8(liste.GetName(0)), "Hote");
  EXPECT_EQ(EnUtf8(liste.GetName(2)), "");
  liste.SetValue(u"Port", u"49500");
  liste.SetValue(u"Nouveau", u"1");
  liste.SetValue(u"Hote", u"");
  EXPECT_EQ(Chaines(liste), (std::vector<std::string>{"Port=49500", "sans valeur", "Nouveau=1"}));
  EXPECT_EQ(EnUtf8(liste.GetValueFromIndex(2)), "1");
}

TEST(ListeChaines, SortedListPlacesStringsAndFollowsItsDuplicatesRule) {
  TStringList liste;
  liste.SetSorted(true);
  for (const char16_t* chaine : {u"poire", u"Abricot", u"banane"}) liste.Add(chaine);
  EXPECT_EQ(Chaines(liste), (std::vector<std::string>{"Abricot", "banane", "poire"}));
  EXPECT_EQ(liste.Add(u"BANANE"), 1) << "dupIgnore: the one there";
  EXPECT_EQ(liste.GetCount(), 3);
  liste.Duplicates = dupError;
  try {
    liste.Add(u"Poire");
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(EnUtf8(e.Message()), "Doublons non autorisés");
  }
  liste.Duplicates = dupAccept;
  liste.Add(u"Poire");
  EXPECT_EQ(liste.GetCount(), 4);
  EXPECT_EQ(liste.IndexOf(u"ABRICOT"), 0);
  EXPECT_THROW(liste.Insert(0, u"x"), EListError);
  EXPECT_THROW(liste.Put(0, u"x"), EListError);
  liste.SetCaseSensitive(true);
  EXPECT_EQ(liste.IndexOf(u"ABRICOT"), -1);
}

TEST(ListeChaines, ObjectsStayBesideTheirStringsAndIndexesAreChecked) {
  TStringList liste;
  TObject un, deux;
  liste.AddObject(u"b", &deux);
  liste.AddObject(u"a", &un);
  liste.SetSorted(true);
  EXPECT_EQ(liste.GetObject(0), &un);
  EXPECT_EQ(liste.IndexOfObject(&deux), 1);
  try {
    liste.Get(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(EnUtf8(e.Message()), "Index de liste hors limites (2)");
  }
  EXPECT_THROW(liste.Delete(-1), EListError);
}

TEST(ListeChaines, OnChangeOnceForAWholeUpdate) {
  TStringList liste;
  int avant = 0, apres = 0;
  liste.OnChanging = [&](TObject*) { ++avant; };
  liste.OnChange = [&](TObject* ASender) {
    EXPECT_EQ(ASender, &liste);
    ++apres;
  };
  liste.Add(u"a");
  EXPECT_EQ(apres, 1);
  liste.SetCommaText(u"x,y,z");
  EXPECT_EQ(apres, 2);
  EXPECT_EQ(avant, 2);
  liste.BeginUpdate();
  liste.Add(u"1");
  liste.Delete(0);
  liste.EndUpdate();
  EXPECT_EQ(apres, 3);
}

}  // namespace
