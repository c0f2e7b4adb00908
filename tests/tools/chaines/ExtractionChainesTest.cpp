/*
 * Checks the chain that turns string macros in C++ source into a resource script: extraction
 * yields declarations, sorting orders them by key and rejects repeats, and writing numbers them.
 * Malformed input must throw rather than be skipped.
 */
#include "tools/chaines/ExtractionChaines.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractionChaines, DeclarationsOutsideCommentsWithTheirDecodedText) {
  // Only two uses count: the commented ones, the macro's own #define and the longer identifier
  // ending in the same name must all be ignored.
  const std::string source =
      "// KZ_CHAINE_RESSOURCE(Commentaire, A, u\"non\");\n"
      "/* KZ_CHAINE_RESSOURCE(Bloc, A, u\"non\"); */\n"
      "#define KZ_CHAINE_RESSOURCE(Unite, Nom, Texte) \\\n"
      "KZ_CHAINE_RESSOURCE(Unite, B,\n    u\"\\u00e9t\\u00e9 \\\"x\\\"\\r\\n\\t\\\\ \xC3\xA0\");\n"
      "MON_KZ_CHAINE_RESSOURCE(Autre, A, u\"non\");\n"
      "KZ_CHAINE_RESSOURCE(Unite, A, u\"a\"\n    u\"b\");\n";
  const std::vector<TDeclarationChaine> declarations = ExtraireDeclarations(source, "f.cpp");
  ASSERT_EQ(declarations.size(), 2u);
  EXPECT_EQ(declarations[0].Cle, "Unite_RS_B");
  EXPECT_EQ(declarations[0].Texte, u"été \"x\"\r\n\t\\ à");
  EXPECT_EQ(declarations[0].Origine, "f.cpp:4");
  const auto chaines = TrierDeclarations(declarations);
  // Identifiers descend from 65535 in key order, so A comes first though B was declared first.
  EXPECT_EQ(EcrireDrc(chaines, "p").substr(EcrireDrc(chaines, "p").find("#define")),
            "#define Unite_RS_A 65535\n#define Unite_RS_B 65534\n\nSTRINGTABLE\nBEGIN\n"
            "\tUnite_RS_A,\tL\"ab\"\n"
            "\tUnite_RS_B,\tL\"\\x00e9t\\x00e9 \\\"x\\\"\\r\\n\\t\\\\ \\x00e0\"\nEND\n");
}

TEST(ExtractionChaines, MalformedUsesAndDuplicatesFailTheBuild) {
  for (const char* source :
       {"KZ_CHAINE_RESSOURCE(U, A, \"sans u\");", "KZ_CHAINE_RESSOURCE(U, A, u\"\\a\");",
        "KZ_CHAINE_RESSOURCE(U, A, u\"\\u00g9\");", "KZ_CHAINE_RESSOURCE(U, A, u\"ouvert);\n",
        "KZ_CHAINE_RESSOURCE(U, , u\"x\");", "KZ_CHAINE_RESSOURCE(U, A, u\"x\" \"y\");"})
    EXPECT_THROW(ExtraireDeclarations(source, "f.cpp"), EDeclarationChaine) << source;
  // Extraction accepts the repeated key U_RS_A; only sorting sees the clash.
  const auto deux = ExtraireDeclarations(
      "KZ_CHAINE_RESSOURCE(U, A, u\"x\");\nKZ_CHAINE_RESSOURCE(U, A, u\"y\");", "f.cpp");
  EXPECT_THROW(TrierDeclarations(deux), EDeclarationChaine);
}

}  // namespace
