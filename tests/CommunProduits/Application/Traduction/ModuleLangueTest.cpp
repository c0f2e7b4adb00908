/*
 * Checks two parsers on content built in memory. A language module is serialised by
 * EcrireModuleLangue and parsed back, first intact, then with one byte altered or its end cut off,
 * where the parser must return null. An INI text then shows how values are found when section
 * names repeat or differ in case.
 */
#include "CommunProduits/Application/Traduction/ModuleLangue.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/Traduction/FichierIni.h"

namespace {

TContenuModuleLangue Contenu() {
  TContenuModuleLangue contenu;
  contenu.Version = {2026, 2, 0, 0};
  contenu.Chaines = {{12, "fr"}, {0x0409, "en"}};
  contenu.Donnees = {{u"TFormeChoix", {1, 2, 3}}};
  return contenu;
}

// Keeps an absent entry distinct from an empty one, which would give an empty string.
std::string Texte(std::optional<std::span<const uint8_t>> AOctets) {
  return AOctets ? std::string(AOctets->begin(), AOctets->end()) : "<absent>";
}

TEST(ModuleLangue, WhatIsWrittenReadsBack) {
  const std::unique_ptr<TModuleLangue> module =
      TModuleLangue::Analyser(EcrireModuleLangue(Contenu()));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Version(), (TypeVersion{2026, 2}));
  EXPECT_EQ(module->LanguesChaines(), (TypeListeLangues{12, 0x0409}));
  EXPECT_EQ(Texte(module->Chaines(0x0409)), "en");
  // The lookup is exact: 9 is the neutral form of the stored 0x0409, yet it finds nothing.
  EXPECT_EQ(Texte(module->Chaines(9)), "<absent>");
  EXPECT_EQ(Texte(module->Donnees(u"TFormeChoix")), "\x01\x02\x03");
  EXPECT_EQ(Texte(module->Donnees(u"TForme")), "<absent>");
}

TEST(ModuleLangue, AFileFailingAnyCheckIsNoModule) {
  const std::vector<uint8_t> bon = EcrireModuleLangue(Contenu());
  struct Cas {
    const char* Quoi;
    size_t Position;
    uint8_t Valeur;
  };
  // The positions fit a 32-byte header followed by 16-byte entries at 32, 48 and 64: 44 is byte 12
  // of the first entry, and 66 and 76 are bytes 2 and 12 of the third. A change of layout must
  // move them too.
  const Cas cas[] = {{"signature", 7, '2'},
                     {"reserved word", 28, 1},
                     {"entry count", 24, 4},
                     {"kind", 32, 3},
                     {"kind 1 with a name", 44, 1},
                     {"kind 2 with a LANGID", 66, 1},
                     {"offset past the end", 39, 1},
                     {"length past the end", 43, 1},
                     {"name longer than blob", 76, 15}};
  for (const Cas& c : cas) {
    std::vector<uint8_t> octets = bon;
    octets[c.Position] = c.Valeur;
    EXPECT_FALSE(TModuleLangue::Analyser(octets)) << c.Quoi;
  }
  EXPECT_FALSE(TModuleLangue::Analyser({bon.begin(), bon.begin() + 31}));
  EXPECT_FALSE(TModuleLangue::Analyser({bon.begin(), bon.end() - 1})) << "the last blob cut";
}

TEST(FichierIni, SectionsExactKeysIgnoringCaseValuesTrimmed) {
  const TFichierIni ini = TFichierIni::Analyser(
      u"ignoree=1\r\n[Module_A]\n ; Fichier=commentaire\n FICHIER = a b \n[module_a]\n"
      u"Fichier=b\n[Module_A]\nFichier=c\nsans egal\n");
  // Section names keep their case and repeated sections stay separate. A lookup by name takes the
  // first match, so the value "c" of the second Module_A is reached by its index, 2.
  EXPECT_EQ(ini.Sections(), (std::vector<String>{u"Module_A", u"module_a", u"Module_A"}));
  EXPECT_EQ(ini.Valeur(u"Module_A", u"fichier"), u"a b");
  EXPECT_EQ(ini.Valeur(u"module_a", u"Fichier"), u"b");
  EXPECT_EQ(ini.Valeur(2, u"Fichier"), u"c");
  EXPECT_EQ(ini.Valeur(u"Absente", u"Fichier"), u"");
  EXPECT_EQ(ini.Valeur(7, u"Fichier"), u"");
}

}  // namespace
