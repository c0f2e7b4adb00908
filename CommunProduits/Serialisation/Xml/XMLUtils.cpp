#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ProfondeurArbres.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(XMLUtils, BaliseNonFermee, u"Balise non fermée");
KZ_CHAINE_RESSOURCE(XMLUtils, CommentaireNonFerme, u"Commentaire non fermé");
KZ_CHAINE_RESSOURCE(XMLUtils, TropDeBalisesFermantes, u"Trop de balises fermantes");
KZ_CHAINE_RESSOURCE(XMLUtils, NoeudSansParent, u"Le noeud n'a pas de parent");
KZ_CHAINE_RESSOURCE(XMLUtils, BooleenXsdIncorrect,
                    u"%s n'est pas une valeur correcte pour un type xsd:boolean.");

namespace {

constexpr char16_t kDeclarationUtf8[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char16_t kFinDeLigne[] = u"\r\n";

template <class Car>
std::basic_string_view<Car> Rogner(std::basic_string_view<Car> ATexte) {
  // Unsigned, so that the bytes of a UTF-8 sequence are never taken for blanks.
  const auto blanc = [](Car c) { return std::make_unsigned_t<Car>(c) <= ' '; };
  while (!ATexte.empty() && blanc(ATexte.front())) ATexte.remove_prefix(1);
  while (!ATexte.empty() && blanc(ATexte.back())) ATexte.remove_suffix(1);
  return ATexte;
}

// Where the pretty-printer writes: a first pass only counts, so that the second one writes into
// text allocated once at its final size.
template <class Car>
class TSortieFormat {
 public:
  explicit TSortieFormat(std::basic_string<Car>* ATexte) : FTexte(ATexte) {}
  void Ajouter(std::basic_string_view<Car> ATexte) {
    FTaille += ATexte.size();
    if (FTexte) FTexte->append(ATexte);
  }
  // Levels deeper than any parsed document keep the deepest indentation, so that the text stays
  // linear in its input.
  void NouvelleLigne(size_t ANiveau) {
    const size_t tabulations = std::min(ANiveau, size_t{kProfondeurArbresMax});
    FTaille += 2 + tabulations;
    if (!FTexte) return;
    FTexte->append({Car('\r'), Car('\n')});
    FTexte->append(tabulations, Car('\t'));
  }
  size_t Taille() const { return FTaille; }

 private:
  std::basic_string<Car>* FTexte;
  size_t FTaille = 0;
};

// True when ATexte holds AAscii at APosition.
template <class Car>
bool Suit(std::basic_string_view<Car> ATexte, size_t APosition, std::string_view AAscii) {
  if (APosition > ATexte.size() || ATexte.size() - APosition < AAscii.size()) return false;
  for (size_t i = 0; i < AAscii.size(); ++i)
    if (ATexte[APosition + i] != Car(AAscii[i])) return false;
  return true;
}

template <class Car>
size_t Trouver(std::basic_string_view<Car> ATexte, std::string_view AAscii, size_t ADepart) {
  const Car motif[3] = {Car(AAscii[0]), AAscii.size() > 1 ? Car(AAscii[1]) : Car(0),
                        AAscii.size() > 2 ? Car(AAscii[2]) : Car(0)};
  return ATexte.find(std::basic_string_view<Car>(motif, AAscii.size()), ADepart);
}

// The one pass of FormaterXML, on UTF-16 or UTF-8 alike: every mark it looks for is ASCII.
template <class Car>
void Formater(std::basic_string_view<Car> AContenu, TSortieFormat<Car>& ASortie) {
  constexpr size_t npos = std::basic_string_view<Car>::npos;
  size_t niveau = 0;
  size_t position = 0;
  bool ouvrant = false;
  for (;;) {
    size_t balise = AContenu.find(Car('<'), position);
    // A CDATA section is text: the next tag is the first "<" after its end.
    while (balise != npos && Suit(AContenu, balise + 1, "![")) {
      const size_t fin = Trouver(AContenu, "]]>", balise);
      if (fin == npos) throw Exception(ChargerChaine(XMLUtils_RS_BaliseNonFermee));
      balise = AContenu.find(Car('<'), fin + 3);
    }
    ASortie.Ajouter(
        Rogner(AContenu.substr(position, balise == npos ? npos : balise - position)));
    if (balise == npos) break;
    size_t finBalise;
    if (Suit(AContenu, balise + 1, "!-")) {
      const size_t fin = Trouver(AContenu, "->", balise + 3);
      if (fin == npos) throw Exception(ChargerChaine(XMLUtils_RS_CommentaireNonFerme));
      finBalise = fin + 2;
    } else if (Suit(AContenu, balise + 1, "?")) {
      // A processing instruction may hold ">" before its "?>".
      const size_t fin = Trouver(AContenu, "?>", balise + 2);
      if (fin == npos) throw Exception(ChargerChaine(XMLUtils_RS_BaliseNonFermee));
      finBalise = fin + 2;
    } else {
      const size_t fin = AContenu.find(Car('>'), balise);
      if (fin == npos) throw Exception(ChargerChaine(XMLUtils_RS_BaliseNonFermee));
      finBalise = fin + 1;
    }
    const std::basic_string_view<Car> texteBalise = AContenu.substr(balise, finBalise - balise);
    position = finBalise;
    const Car avantFin = texteBalise[texteBalise.size() - 2];
    if (texteBalise.size() > 1 && texteBalise[1] == Car('/')) {
      if (niveau == 0) throw Exception(ChargerChaine(XMLUtils_RS_TropDeBalisesFermantes));
      --niveau;
      if (ouvrant)
        ouvrant = false;
      else
        ASortie.NouvelleLigne(niveau);
    } else if (avantFin == Car('?') || avantFin == Car('-') || avantFin == Car('/')) {
      if (ASortie.Taille() != 0) ASortie.NouvelleLigne(niveau);
      ouvrant = false;
    } else {
      if (ASortie.Taille() != 0) ASortie.NouvelleLigne(niveau);
      ++niveau;
      ouvrant = true;
    }
    ASortie.Ajouter(texteBalise);
  }
}

// Appends the pretty-printed AContenu to ATexte, reserving AMarge more for what follows.
template <class Car>
void AjouterFormate(std::basic_string_view<Car> AContenu, std::basic_string<Car>& ATexte,
                    size_t AMarge) {
  TSortieFormat<Car> compte(nullptr);
  Formater(AContenu, compte);
  ATexte.reserve(ATexte.size() + compte.Taille() + AMarge);
  TSortieFormat<Car> sortie(&ATexte);
  Formater(AContenu, sortie);
}

bool Blanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The value of the attribute ANom of a declaration: where its quoted value starts and ends.
bool TrouverAttributDeclaration(StringView ADeclaration, StringView ANom, size_t& ADebut,
                                size_t& AFin) {
  for (size_t position = ADeclaration.find(ANom); position != StringView::npos;
       position = ADeclaration.find(ANom, position + 1)) {
    if (position == 0 || !Blanc(ADeclaration[position - 1])) continue;
    size_t i = position + ANom.size();
    while (i < ADeclaration.size() && Blanc(ADeclaration[i])) ++i;
    if (i >= ADeclaration.size() || ADeclaration[i] != u'=') continue;
    ++i;
    while (i < ADeclaration.size() && Blanc(ADeclaration[i])) ++i;
    if (i >= ADeclaration.size() || (ADeclaration[i] != u'"' && ADeclaration[i] != u'\'')) continue;
    const size_t fin = ADeclaration.find(ADeclaration[i], i + 1);
    if (fin == StringView::npos) return false;
    ADebut = i + 1;
    AFin = fin;
    return true;
  }
  return false;
}

TNoeudXml Cible(const TNoeudXml& ANoeud, StringView AXPath) {
  if (!ANoeud) return {};
  return AXPath.empty() ? ANoeud : ANoeud.SelectionnerPremier(AXPath);
}

bool TexteBooleen(StringView ATexte, bool ADefaut) {
  if (ATexte.empty()) return ADefaut;
  return ATexte == u"1" || MinusculesInvariantes(ATexte) == u"true";
}

}  // namespace

IDocumentXml TXMLUtils::NouveauDocument() { return TDocumentXml::Nouveau(); }

IDocumentXml TXMLUtils::NouveauDocumentAvecRacine(StringView ARacine) {
  return TDocumentXml::NouveauAvecRacine(ARacine);
}

String TXMLUtils::DocumentEnChaine(const IDocumentXml& ADocument, bool AFormater) {
  return DepuisUtf8(DocumentEnUtf8(ADocument, AFormater));
}

std::string TXMLUtils::DocumentEnUtf8(const IDocumentXml& ADocument, bool AFormater,
                                      std::string_view APrefixe) {
  // Room for the declaration's repair, so that it is made in place.
  constexpr size_t kMargeDeclaration = 64;
  std::string resultat(APrefixe);
  {
    const std::string texte = ADocument->EnTexteUtf8();
    if (AFormater) {
      AjouterFormate(std::string_view(texte), resultat, kMargeDeclaration);
    } else {
      resultat.reserve(resultat.size() + texte.size() + kMargeDeclaration);
      resultat += texte;
    }
  }
  // The declaration, or its place, is all that AssurerDeclarationUtf8 may change.
  const std::string_view contenu = std::string_view(resultat).substr(APrefixe.size());
  size_t tete = 0;
  if (contenu.starts_with("<?")) {
    const size_t fin = contenu.find("?>", 3);
    if (fin == std::string_view::npos) return resultat;
    tete = fin + 2;
  }
  resultat.replace(APrefixe.size(), tete,
                   EnUtf8(AssurerDeclarationUtf8(DepuisUtf8(contenu.substr(0, tete)))));
  return resultat;
}

void TXMLUtils::SauverDocument(const IDocumentXml& ADocument, StringView AFichier, uint32_t AMode) {
  const std::string texte = DocumentEnUtf8(ADocument, true, "\xEF\xBB\xBF");
  if (const uint32_t erreur = EcrireFichierAtomique(
          AFichier, std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()), AMode))
    RaiserErreurOuverture(AFichier, erreur, true);
}

void TXMLUtils::SauverDocument(const IDocumentXml& ADocument, TFlux& AFlux, bool AFormater) {
  const std::string texte = DocumentEnUtf8(ADocument, AFormater);
  if (AFlux.Ecrire(texte.data(), texte.size()) != texte.size()) ErreurEcritureFlux();
}

String TXMLUtils::FormaterXML(StringView AContenu) {
  String texte;
  AjouterFormate(AContenu, texte, 0);
  return texte;
}

String TXMLUtils::AssurerDeclarationUtf8(StringView AContenu) {
  if (AContenu.substr(0, 2) != u"<?")
    return kDeclarationUtf8 + String(kFinDeLigne) + String(AContenu);
  const size_t finDeclaration = AContenu.find(u"?>", 3);
  if (finDeclaration == StringView::npos) return String(AContenu);
  const StringView declaration = AContenu.substr(0, finDeclaration);
  String resultat(AContenu);
  size_t debut;
  size_t fin;
  if (TrouverAttributDeclaration(declaration, u"encoding", debut, fin)) {
    if (MinusculesInvariantes(declaration.substr(debut, fin - debut)) != u"utf-8")
      resultat.replace(debut, fin - debut, u"UTF-8");
  } else if (TrouverAttributDeclaration(declaration, u"version", debut, fin)) {
    resultat.insert(fin + 1, u" encoding=\"UTF-8\"");
  } else {
    resultat.insert(finDeclaration, u" encoding=\"UTF-8\"");
  }
  return resultat;
}

String TXMLUtils::ValeurAttribut(const TNoeudXml& ANoeud, StringView AAttributName) {
  return ANoeud ? ANoeud.Attribut(AAttributName) : String();
}

String TXMLUtils::ValeurTexte(const TNoeudXml& ANoeud, StringView AXPath, StringView ADefaut) {
  const TNoeudXml cible = Cible(ANoeud, AXPath);
  if (!cible) return String(ADefaut);
  if (cible.Type() != TypeNoeudXml::Element) return cible.Valeur();
  for (const TNoeudXml& fils : cible.Fils())
    if (fils.Type() == TypeNoeudXml::Texte) return fils.Valeur();
  return String(ADefaut);
}

bool TXMLUtils::ValeurBool(const TNoeudXml& ANoeud, StringView AXPath, bool ADefaut) {
  return TexteBooleen(ValeurTexte(ANoeud, AXPath, StringView()), ADefaut);
}

bool TXMLUtils::ValeurAttributBool(const TNoeudXml& ANoeud, StringView AAttributName,
                                   bool ADefaut) {
  return TexteBooleen(ValeurAttribut(ANoeud, AAttributName), ADefaut);
}

int32_t TXMLUtils::ValeurInt(const TNoeudXml& ANoeud, StringView AXPath, int32_t ADefaut) {
  int32_t valeur;
  return TryTexteEnEntier32(ValeurTexte(ANoeud, AXPath, StringView()), valeur) ? valeur : ADefaut;
}

int32_t TXMLUtils::ValeurTexteInt(const TNoeudXml& ANoeud, int32_t ADefaut) {
  return ValeurInt(ANoeud, StringView(), ADefaut);
}

int32_t TXMLUtils::ValeurAttributInt(const TNoeudXml& ANoeud, StringView AAttributName,
                                     int32_t ADefaut) {
  int32_t valeur;
  return TryTexteEnEntier32(ValeurAttribut(ANoeud, AAttributName), valeur) ? valeur : ADefaut;
}

uint32_t TXMLUtils::ValeurCardinal(const TNoeudXml& ANoeud, StringView AXPath, uint32_t ADefaut) {
  int64_t valeur;
  if (!TryTexteEnEntier64(ValeurTexte(ANoeud, AXPath, StringView()), valeur) || valeur < 0 ||
      valeur > UINT32_MAX)
    return ADefaut;
  return static_cast<uint32_t>(valeur);
}

uint32_t TXMLUtils::ValeurTexteCardinal(const TNoeudXml& ANoeud, uint32_t ADefaut) {
  return ValeurCardinal(ANoeud, StringView(), ADefaut);
}

int64_t TXMLUtils::ValeurInt64(const TNoeudXml& ANoeud, StringView AXPath, int64_t ADefaut) {
  int64_t valeur;
  return TryTexteEnEntier64(ValeurTexte(ANoeud, AXPath, StringView()), valeur) ? valeur : ADefaut;
}

String TXMLUtils::ValeurXPath(const TNoeudXml& ANoeud, StringView AXPath) {
  if (!ANoeud) return {};
  const TNoeudXml noeud = ANoeud.SelectionnerPremier(AXPath);
  return noeud ? noeud.Valeur() : String();
}

void TXMLUtils::AffecterAttribut(TNoeudXml ANoeud, StringView AAttributName, StringView AValeur) {
  if (AValeur.empty())
    ANoeud.SupprimerAttribut(AAttributName);
  else
    ANoeud.SetAttribut(AAttributName, AValeur);
}

void TXMLUtils::AffecterAttributNS(TNoeudXml ANoeud, StringView ANamespace,
                                   StringView AAttributName, StringView AValeur) {
  (void)ANamespace;
  AffecterAttribut(std::move(ANoeud), AAttributName, AValeur);
}

void TXMLUtils::AffecterTexte(TNoeudXml ANoeud, StringView AValeur) {
  for (const TNoeudXml& fils : ANoeud.Fils()) {
    if (fils.Type() != TypeNoeudXml::Texte) continue;
    if (AValeur.empty())
      ANoeud.SupprimerFils(fils);
    else
      TNoeudXml(fils).SetValeur(AValeur);
    return;
  }
  if (!AValeur.empty()) ANoeud.AjouterTexte(AValeur);
}

void TXMLUtils::AffecterDateTime(TNoeudXml ANoeud, TDateTime AValeur, bool AHeureLocale) {
  AffecterTexte(std::move(ANoeud), DateHeureEnTexte(AValeur, AHeureLocale));
}

void TXMLUtils::AffecterBool(TNoeudXml ANoeud, bool AValeur) {
  AffecterTexte(std::move(ANoeud), AValeur ? u"true" : u"false");
}

TNoeudXml TXMLUtils::AjouterNoeudFils(TNoeudXml ANoeudPere, StringView ANomFils) {
  return ANoeudPere.AjouterElement(ANomFils);
}

TNoeudXml TXMLUtils::AjouterNoeudFils(TNoeudXml ANoeudPere, const TNoeudXml& ANoeudFils) {
  return ANoeudPere.AjouterFils(ANoeudFils);
}

TNoeudXml TXMLUtils::AjouterNoeudFilsNS(TNoeudXml ANoeudPere, StringView ANamespace,
                                        StringView ANomFils) {
  return ANoeudPere.AjouterElementNS(ANamespace, ANomFils);
}

TNoeudXml TXMLUtils::AjouterNoeudTexte(TNoeudXml ANoeudPere, StringView ANomFils,
                                       StringView AValeur) {
  TNoeudXml element = ANoeudPere.AjouterElement(ANomFils);
  if (!AValeur.empty()) AffecterTexte(element, AValeur);
  return element;
}

TNoeudXml TXMLUtils::AjouterNoeudDatetime(TNoeudXml ANoeudPere, StringView ANomFils,
                                          TDateTime ADate, bool AHeureLocale) {
  TNoeudXml element = ANoeudPere.AjouterElement(ANomFils);
  if (ADate.Valeur != 0) AffecterDateTime(element, ADate, AHeureLocale);
  return element;
}

TNoeudXml TXMLUtils::AjouterNoeudCard(TNoeudXml ANoeudPere, StringView ANomFils, uint32_t AValeur) {
  return AjouterNoeudTexte(std::move(ANoeudPere), ANomFils, DepuisLatin1(std::to_string(AValeur)));
}

TNoeudXml TXMLUtils::AjouterNoeudInt(TNoeudXml ANoeudPere, StringView ANomFils, int32_t AValeur) {
  return AjouterNoeudTexte(std::move(ANoeudPere), ANomFils, DepuisLatin1(std::to_string(AValeur)));
}

TNoeudXml TXMLUtils::AjouterNoeudInt64(TNoeudXml ANoeudPere, StringView ANomFils, int64_t AValeur) {
  return AjouterNoeudTexte(std::move(ANoeudPere), ANomFils, DepuisLatin1(std::to_string(AValeur)));
}

TNoeudXml TXMLUtils::AjouterNoeudBool(TNoeudXml ANoeudPere, StringView ANomFils, bool AValeur) {
  return AjouterNoeudTexte(std::move(ANoeudPere), ANomFils, AValeur ? u"true" : u"false");
}

void TXMLUtils::SupprimerNoeud(TNoeudXml ANoeud) {
  TNoeudXml parent = ANoeud.Parent();
  if (!parent) throw EDOMError(ChargerChaine(XMLUtils_RS_NoeudSansParent));
  parent.SupprimerFils(ANoeud);
}

std::vector<TNoeudXml> SelectionnerNoeuds(const TNoeudXml& ANoeud, StringView AXPath) {
  return ANoeud.Selectionner(AXPath);
}

TNoeudXml SelectionnerNoeud(const TNoeudXml& ANoeud, StringView AXPath) {
  return ANoeud.SelectionnerPremier(AXPath);
}

bool NoeudExiste(const TNoeudXml& ANoeud, StringView AXPath) {
  return static_cast<bool>(ANoeud.SelectionnerPremier(AXPath));
}

bool XsdBooleanEnBool(StringView ATexte) {
  if (ATexte == u"true" || ATexte == u"1") return true;
  if (ATexte == u"false" || ATexte == u"0") return false;
  throw EConvertError(Format(ChargerChaine(XMLUtils_RS_BooleenXsdIncorrect), {ATexte}));
}

void TExtensionsMsxml::SetSelectionNamespaces(const IDocumentXml& ADocument, StringView AValeur) {
  ADocument->SetEspacesNomsSelection(AValeur);
}
