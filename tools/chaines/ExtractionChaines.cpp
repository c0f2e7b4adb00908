/*
 * Reads resource-string declarations out of C++ source text and turns them into a DRC text and a
 * generated C++ unit. ExtraireDeclarations finds the uses of the macro and parses them with a
 * TLecture cursor; TrierDeclarations merges the declarations of all sources into one map ordered
 * by key. EcrireDrc and EcrireUniteGeneree then walk that map, both numbering from
 * kPremierIdentifiant downwards, so their identifiers agree only when they are given the same map.
 * The DRC text comes first, since the unit embeds its bytes. Malformed or duplicate input ends in
 * an EDeclarationChaine.
 */
#include "tools/chaines/ExtractionChaines.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr std::string_view kMacro = "KZ_CHAINE_RESSOURCE(";
// Identifiers count down from here, so this is also the largest number of strings: 65535 of them
// end at identifier 1, and TrierDeclarations refuses more.
constexpr int32_t kPremierIdentifiant = 65535;

size_t Ligne(const std::string& ASource, size_t APosition) {
  size_t ligne = 1;
  for (size_t i = 0; i < APosition; ++i) ligne += ASource[i] == '\n';
  return ligne;
}

bool EstIdentifiant(char ACaractere) {
  return (ACaractere >= 'a' && ACaractere <= 'z') || (ACaractere >= 'A' && ACaractere <= 'Z') ||
         (ACaractere >= '0' && ACaractere <= '9') || ACaractere == '_';
}

// A cursor over one declaration. Attendre, Identifiant and Litteral skip blanks, consume what they
// accept and leave FPosition just after it; anything else raises through Echec with the
// declaration's file and line. The source is held by reference, so it must outlive the cursor.
class TLecture {
 public:
  TLecture(const std::string& ASource, size_t APosition, std::string AOrigine)
      : FSource(ASource), FPosition(APosition), FOrigine(std::move(AOrigine)) {}

  [[noreturn]] void Echec(const std::string& AQuoi) const {
    throw EDeclarationChaine(FOrigine + ": " + AQuoi);
  }
  void Blancs() {
    // The cast matters: isspace is undefined for a negative char, which a byte of an accented
    // letter can be.
    while (FPosition < FSource.size() &&
           std::isspace(static_cast<unsigned char>(FSource[FPosition])))
      ++FPosition;
  }
  void Attendre(char ACaractere) {
    Blancs();
    if (FPosition >= FSource.size() || FSource[FPosition] != ACaractere)
      Echec(std::string("'") + ACaractere + "' attendu");
    ++FPosition;
  }
  std::string Identifiant() {
    Blancs();
    const size_t debut = FPosition;
    while (FPosition < FSource.size() && EstIdentifiant(FSource[FPosition])) ++FPosition;
    if (FPosition == debut) Echec("identifiant attendu");
    return FSource.substr(debut, FPosition - debut);
  }
  // A u"..." literal: its text as written and its value.
  void Litteral(std::string& ALitteral, String& ATexte) {
    Blancs();
    const size_t debut = FPosition;
    // FPosition never passes the end of the source, so at worst compare sees an empty tail and
    // fails to match instead of throwing.
    if (FSource.compare(FPosition, 2, "u\"") != 0) Echec("littéral u\"...\" attendu");
    FPosition += 2;
    // Plain bytes gather here and are converted together, so a character of several UTF-8 bytes
    // reaches DepuisUtf8 whole.
    std::string utf8;
    for (;;) {
      if (FPosition >= FSource.size() || FSource[FPosition] == '\n') Echec("littéral non terminé");
      const char c = FSource[FPosition++];
      if (c == '"') break;
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      if (FPosition >= FSource.size()) Echec("littéral non terminé");
      const char e = FSource[FPosition++];
      switch (e) {
        case '\\':
          utf8 += '\\';
          break;
        case '"':
          utf8 += '"';
          break;
        case 'r':
          utf8 += '\r';
          break;
        case 'n':
          utf8 += '\n';
          break;
        case 't':
          utf8 += '\t';
          break;
        case 'u': {
          // sscanf alone would take 12g4 as 0x12, hence the second check that all four characters
          // are hexadecimal digits.
          unsigned code = 0;
          if (FPosition + 4 > FSource.size() ||
              std::sscanf(FSource.substr(FPosition, 4).c_str(), "%4x", &code) != 1 ||
              FSource.substr(FPosition, 4).find_first_not_of("0123456789abcdefABCDEF") !=
                  std::string::npos)
            Echec("\\u sans quatre chiffres hexadécimaux");
          ATexte += DepuisUtf8(utf8);
          utf8.clear();
          ATexte += static_cast<char16_t>(code);
          FPosition += 4;
          break;
        }
        default:
          Echec(std::string("échappement \\") + e + " non admis");
      }
    }
    ATexte += DepuisUtf8(utf8);
    ALitteral = FSource.substr(debut, FPosition - debut);
  }
  // Looks ahead without consuming the literal; only the blanks before it are passed.
  bool LitteralSuit() {
    Blancs();
    return FSource.compare(FPosition, 2, "u\"") == 0;
  }

 private:
  const std::string& FSource;
  size_t FPosition;
  std::string FOrigine;
};

// On a line comment, a preprocessor line (the macro's definition) or inside a block comment.
bool DansCommentaire(const std::string& ASource, size_t APosition) {
  // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
  const size_t debutLigne = ASource.rfind('\n', APosition) + 1;
  const std::string avant = ASource.substr(debutLigne, APosition - debutLigne);
  if (avant.find("//") != std::string::npos || avant.find('#') != std::string::npos) return true;
  // The position is inside a block comment when the last opening before it has no closing after
  // it. Opened at 10 and closed at 40, position 60 is outside; with a further opening at 50 it is
  // inside.
  const size_t ouvert = ASource.rfind("/*", APosition);
  const size_t ferme = ASource.rfind("*/", APosition);
  return ouvert != std::string::npos && (ferme == std::string::npos || ferme < ouvert);
}

std::string Hexa4(unsigned AValeur) {
  char texte[8];
  std::snprintf(texte, sizeof texte, "%04x", AValeur);
  return texte;
}

}  // namespace

std::vector<TDeclarationChaine> ExtraireDeclarations(const std::string& ASource,
                                                     const std::string& AFichier) {
  std::vector<TDeclarationChaine> declarations;
  for (size_t position = ASource.find(kMacro); position != std::string::npos;
       position = ASource.find(kMacro, position + kMacro.size())) {
    // An identifier character just before the match means the macro's name is only the tail of a
    // longer one.
    if ((position > 0 && EstIdentifiant(ASource[position - 1])) ||
        DansCommentaire(ASource, position))
      continue;
    const std::string origine = AFichier + ":" + std::to_string(Ligne(ASource, position));
    TLecture lecture(ASource, position + kMacro.size(), origine);
    TDeclarationChaine declaration;
    const std::string unite = lecture.Identifiant();
    lecture.Attendre(',');
    const std::string nom = lecture.Identifiant();
    lecture.Attendre(',');
    lecture.Litteral(declaration.Litteral, declaration.Texte);
    // The formatter splits long texts into adjacent literals.
    while (lecture.LitteralSuit()) {
      // Litteral overwrites its first argument but appends to the second, so the written form
      // needs a temporary while the value simply grows. Joined by a space, the pieces stay
      // adjacent literals that the compiler concatenates in the generated unit.
      std::string suite;
      lecture.Litteral(suite, declaration.Texte);
      declaration.Litteral += " " + suite;
    }
    lecture.Attendre(')');
    declaration.Cle = unite + "_RS_" + nom;
    declaration.Origine = origine;
    declarations.push_back(std::move(declaration));
  }
  return declarations;
}

std::map<std::string, TDeclarationChaine> TrierDeclarations(
    const std::vector<TDeclarationChaine>& ADeclarations) {
  std::map<std::string, TDeclarationChaine> chaines;
  for (const TDeclarationChaine& declaration : ADeclarations) {
    // emplace leaves the first declaration in place, so the message can name both origins. A
    // repeated key is refused even when the two texts are equal.
    const auto [existante, ajoutee] = chaines.emplace(declaration.Cle, declaration);
    if (!ajoutee)
      throw EDeclarationChaine(declaration.Origine + ": clé " + declaration.Cle +
                               " déjà déclarée en " + existante->second.Origine);
  }
  if (chaines.size() > static_cast<size_t>(kPremierIdentifiant))
    throw EDeclarationChaine("trop de chaînes de ressources");
  return chaines;
}

std::string EcrireDrc(const std::map<std::string, TDeclarationChaine>& AChaines,
                      const std::string& AProgramme) {
  std::string defines =
      "/****************************************************************\n"
      "   Resource strings of " +
      AProgramme +
      ", written by the build.\n"
      "****************************************************************/\n\n";
  std::string lignes = "STRINGTABLE\nBEGIN\n";
  int32_t identifiant = kPremierIdentifiant;
  for (const auto& [cle, declaration] : AChaines) {
    defines += "#define " + cle + " " + std::to_string(identifiant--) + "\n";
    std::string valeur;
    for (const char16_t c : declaration.Texte) {
      switch (c) {
        case u'\r':
          valeur += "\\r";
          break;
        case u'\n':
          valeur += "\\n";
          break;
        case u'\t':
          valeur += "\\t";
          break;
        case u'"':
          valeur += "\\\"";
          break;
        case u'\\':
          valeur += "\\\\";
          break;
        default:
          // Anything outside printable ASCII becomes \x and four digits per UTF-16 unit: U+00E9
          // gives \x00e9, and a character beyond the basic plane gives two such escapes.
          if (c >= 0x20 && c <= 0x7E)
            valeur += static_cast<char>(c);
          else
            valeur += "\\x" + Hexa4(c);
      }
    }
    lignes += "\t" + cle + ",\tL\"" + valeur + "\"\n";
  }
  return defines + "\n" + lignes + "END\n";
}

std::string EcrireUniteGeneree(const std::map<std::string, TDeclarationChaine>& AChaines,
                               const std::string& ADrc) {
  std::string unite =
      "// Written by the build: the program's DRC text and resource-string identifiers.\n"
      "#include \"CommunProduits/Application/Traduction/ChainesProgramme.h\"\n\n"
      "#include \"CommunProduits/Objets/Fichiers/FluxTexte.h\"\n\n"
      "namespace {\n\nconstexpr uint8_t kDrc[] = {";
  for (size_t i = 0; i < ADrc.size(); ++i)
    unite += (i % 16 == 0 ? "\n    " : " ") + std::to_string(static_cast<uint8_t>(ADrc[i])) + ",";
  unite += "\n};\n\nconstexpr TIdentifiantChaineRessource kIdentifiants[] = {\n";
  // Must restart from the same value and follow the same order as EcrireDrc, or the table would
  // disagree with the #define lines of the embedded text.
  int32_t identifiant = kPremierIdentifiant;
  for (const auto& [cle, declaration] : AChaines)
    unite += "    {u\"" + cle + "\", " + std::to_string(identifiant--) + "},\n";
  // The closing null row keeps the array from being empty when the program declares no string, as
  // C++ has no zero-length arrays. The spans written below leave it out with size - 1.
  unite += "    {nullptr, 0}};\n\nconstexpr TTexteCompile kTextes[] = {\n";
  for (const auto& [cle, declaration] : AChaines)
    unite += "    {u\"" + cle + "\", " + declaration.Litteral + "},\n";
  unite +=
      "    {nullptr, nullptr}};\n\n}  // namespace\n\n"
      "void EnregistrerChainesRessourcesProgramme() {\n"
      "  TRessourceTexte::Enregistrer(u\"DRC\", kDrc);\n"
      "  EnregistrerIdentifiantsChainesRessources(\n"
      "      std::span(kIdentifiants, std::size(kIdentifiants) - 1));\n"
      "}\n\n"
      "std::span<const TTexteCompile> TextesCompilesProgramme() {\n"
      "  return std::span(kTextes, std::size(kTextes) - 1);\n"
      "}\n";
  return unite;
}
