/*
 * Builds a person's display name from its parts, in the layout a style number selects.
 * FormaterNomPersonne gathers the parts in a TPartiesNom, settles which first name serves as the
 * usual one, lets Style compose the text and trims the result. Styles build on one another: most
 * of those with a civility call the plain style and put the civility in front.
 */
#include "relay/utilisateurs/NomPersonne.h"

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

// The first code point in upper case, then "."; empty for an empty text.
String Initiale(StringView ATexte) {
  if (ATexte.empty()) return {};
  // A high surrogate followed by a low one is a single character in two UTF-16 units; cutting
  // after the first would leave half a character.
  const size_t longueur = ATexte.size() > 1 && ATexte[0] >= 0xD800 && ATexte[0] <= 0xDBFF &&
                                  ATexte[1] >= 0xDC00 && ATexte[1] <= 0xDFFF
                              ? 2
                              : 1;
  return MajusculesInvariantes(ATexte.substr(0, longueur)) + u".";
}

// Two parts joined by one blank; the first alone when the second is empty.
String Joindre(StringView APremier, StringView ASecond) {
  if (ASecond.empty()) return String(APremier);
  return String(APremier) + u" " + String(ASecond);
}

// Holds views, not copies, so the caller's texts must outlive it.
struct TPartiesNom {
  StringView N;
  StringView P;
  StringView U;
  StringView Usuel;
  StringView C;
  std::span<const String> Prenoms;

  String AvecCivilite(const String& ANom) const {
    return C.empty() ? ANom : String(C) + u" " + ANom;
  }
  String TousPrenoms() const {
    String resultat;
    // Each first name brings its own leading blank, so style 25 can append the result straight to
    // N, while style 24 leaves the first blank to the final trim.
    for (const String& prenom : Prenoms)
      if (!prenom.empty()) resultat += u" " + prenom;
    return resultat;
  }
  // Indexes start at 0, so styles 21 and 22 give the second and third first names, or an empty
  // text when the person has fewer.
  String Prenom(size_t AIndice) const {
    return AIndice < Prenoms.size() ? Prenoms[AIndice] : String();
  }

  String Style(uint8_t AStyle) const {
    switch (AStyle) {
      case 0:
        return String(N);
      case 1:
        return AvecCivilite(String(N));
      case 2:
        return Joindre(N, P);
      case 3:
        return Joindre(N, U);
      case 4:
        return AvecCivilite(Style(2));
      case 5:
        return AvecCivilite(Style(3));
      case 6:
        return Joindre(N, Initiale(P));
      case 7:
        return Joindre(N, Initiale(U));
      case 8:
        return AvecCivilite(Style(6));
      case 9:
        return AvecCivilite(Style(7));
      case 10:
        return Initiale(P);
      case 11:
        return Initiale(Usuel.empty() ? P : Usuel);
      case 12:
        // The test keeps a stray blank out when there is no first name: N "Nom" with P "anne"
        // gives "A. Nom", and with P empty just "Nom".
        return Initiale(P).empty() ? String(N) : Initiale(P) + u" " + String(N);
      case 13:
        return Initiale(U).empty() ? String(N) : Initiale(U) + u" " + String(N);
      case 14:
        return AvecCivilite(Style(12));
      case 15:
        return AvecCivilite(Style(13));
      case 16:
        return P.empty() ? String(N) : String(P) + u" " + String(N);
      case 17:
        return U.empty() ? String(N) : String(U) + u" " + String(N);
      case 18:
        return AvecCivilite(Style(16));
      case 19:
        return AvecCivilite(Style(17));
      case 20:
        return String(P);
      case 21:
        return Prenom(1);
      case 22:
        return Prenom(2);
      case 23:
        return String(U);
      case 24:
        return TousPrenoms();
      case 25:
        return String(Rogner(String(N) + TousPrenoms()));
      case 26:
        return AvecCivilite(Style(25));
      default:
        return {};
    }
  }
};

}  // namespace

String FormaterNomPersonne(StringView ANom, std::span<const String> APrenoms,
                           StringView APrenomUsuel, StringView ACivilite, uint8_t AStyle) {
  TPartiesNom parties{.N = ANom,
                      .P = APrenoms.empty() ? StringView() : StringView(APrenoms[0]),
                      .U = {},
                      .Usuel = APrenomUsuel,
                      .C = ACivilite,
                      .Prenoms = APrenoms};
  // Set after the construction because it falls back on parties.P, the first of the first names.
  parties.U = APrenomUsuel.empty() ? parties.P : APrenomUsuel;
  return String(Rogner(parties.Style(AStyle)));
}
