#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

#include <string>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

namespace {

constexpr char16_t kDeclarationUtf8[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char16_t kFinDeLigne[] = u"\r\n";

StringView Rogner(StringView ATexte) {
  while (!ATexte.empty() && ATexte.front() <= u' ') ATexte.remove_prefix(1);
  while (!ATexte.empty() && ATexte.back() <= u' ') ATexte.remove_suffix(1);
  return ATexte;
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
  const String texte = DepuisUtf8(ADocument->EnTexteUtf8());
  return AssurerDeclarationUtf8(AFormater ? FormaterXML(texte) : texte);
}

void TXMLUtils::SauverDocument(const IDocumentXml& ADocument, StringView AFichier, uint32_t AMode) {
  const std::string texte = "\xEF\xBB\xBF" + EnUtf8(DocumentEnChaine(ADocument, true));
  if (const uint32_t erreur = EcrireFichierAtomique(
          AFichier, std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()), AMode))
    RaiserErreurOuverture(AFichier, erreur, true);
}

void TXMLUtils::SauverDocument(const IDocumentXml& ADocument, TFlux& AFlux, bool AFormater) {
  const std::string texte = EnUtf8(DocumentEnChaine(ADocument, AFormater));
  if (AFlux.Ecrire(texte.data(), texte.size()) != texte.size()) ErreurEcritureFlux();
}

String TXMLUtils::FormaterXML(StringView AContenu) {
  String resultat;
  resultat.reserve(AContenu.size() + AContenu.size() / 4);
  size_t niveau = 0;
  size_t position = 0;
  bool ouvrant = false;
  const auto nouvelleLigne = [&] {
    resultat += kFinDeLigne;
    resultat.append(niveau, u'\t');
  };
  for (;;) {
    size_t balise = AContenu.find(u'<', position);
    // A CDATA section is text: the next tag is the first "<" after its end.
    while (balise != StringView::npos && AContenu.substr(balise + 1, 2) == u"![") {
      const size_t fin = AContenu.find(u"]]>", balise);
      if (fin == StringView::npos) throw Exception(u"Balise non fermée");
      balise = AContenu.find(u'<', fin + 3);
    }
    resultat += Rogner(AContenu.substr(
        position, balise == StringView::npos ? StringView::npos : balise - position));
    if (balise == StringView::npos) break;
    size_t finBalise;
    if (AContenu.substr(balise + 1, 2) == u"!-") {
      const size_t fin = AContenu.find(u"->", balise + 3);
      if (fin == StringView::npos) throw Exception(u"Commentaire non fermé");
      finBalise = fin + 2;
    } else if (AContenu.substr(balise + 1, 1) == u"?") {
      // A processing instruction may hold ">" before its "?>".
      const size_t fin = AContenu.find(u"?>", balise + 2);
      if (fin == StringView::npos) throw Exception(u"Balise non fermée");
      finBalise = fin + 2;
    } else {
      const size_t fin = AContenu.find(u'>', balise);
      if (fin == StringView::npos) throw Exception(u"Balise non fermée");
      finBalise = fin + 1;
    }
    const StringView texteBalise = AContenu.substr(balise, finBalise - balise);
    position = finBalise;
    const char16_t avantFin = texteBalise[texteBalise.size() - 2];
    if (texteBalise.size() > 1 && texteBalise[1] == u'/') {
      if (niveau == 0) throw Exception(u"Trop de balises fermantes");
      --niveau;
      if (ouvrant)
        ouvrant = false;
      else
        nouvelleLigne();
    } else if (avantFin == u'?' || avantFin == u'-' || avantFin == u'/') {
      if (!resultat.empty()) nouvelleLigne();
      ouvrant = false;
    } else {
      if (!resultat.empty()) nouvelleLigne();
      ++niveau;
      ouvrant = true;
    }
    resultat += texteBalise;
  }
  return resultat;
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
  if (!parent) throw EDOMError(u"Le noeud n'a pas de parent");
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
  throw EConvertError(
      Format(u"%s n'est pas une valeur correcte pour un type xsd:boolean.", {ATexte}));
}

void TExtensionsMsxml::SetSelectionNamespaces(const IDocumentXml& ADocument, StringView AValeur) {
  ADocument->SetEspacesNomsSelection(AValeur);
}
