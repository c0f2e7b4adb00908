#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"

#include <string>
#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/FinsDeLigne.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(SauvegardeurXML, TagInconnu, u"Tag de type inconnu : %s");
KZ_CHAINE_RESSOURCE(SauvegardeurXML, ProprietesTropImbriquees,
                    u"Propriétés imbriquées sur plus de %d niveaux");

namespace {

constexpr const char16_t* kBalises[] = {u"Integer", u"Cardinal", u"Int64",      u"Double",
                                        u"String",  u"Boolean",  u"Proprietes", u"Set",
                                        u"Blob",    u"TDateTime"};

TypeTypeProp TypePropDepuisBalise(StringView ABalise) {
  if (ABalise == u"Extended") return tvDouble;
  for (size_t i = 0; i < std::size(kBalises); ++i)
    if (ABalise == kBalises[i]) return static_cast<TypeTypeProp>(i);
  throw EExceptionSauvegardeurXML(Format(ChargerChaine(SauvegardeurXML_RS_TagInconnu), {ABalise}));
}

String Decimal(auto AValeur) { return DepuisLatin1(std::to_string(AValeur)); }

// Pairs of hexadecimal digits into AOctets until it is full or a digit is invalid.
void LireHexa(StringView ATexte, uint8_t* AOctets, size_t ATaille) {
  for (size_t i = 0; i < ATaille && 2 * i + 1 < ATexte.size(); ++i) {
    uint8_t haut;
    uint8_t bas;
    if (!ChiffreHexa(ATexte[2 * i], haut) || !ChiffreHexa(ATexte[2 * i + 1], bas)) return;
    AOctets[i] = static_cast<uint8_t>(haut << 4 | bas);
  }
}

// The value of an element and its attributes; a nested level's elements are written apart.
void EcrireAttributs(const TypeValeurProp& AValeur, StringView ANom, TNoeudXml& AElement) {
  String val;
  switch (AValeur.TypeProp()) {
    case tvInteger:
      val = Decimal(AValeur.VInteger());
      break;
    case tvCardinal:
      val = Decimal(AValeur.VCardinal());
      break;
    case tvInt64:
      val = Decimal(AValeur.VInt64());
      break;
    case tvDouble:
      val = ReelEnTexte(AValeur.VDouble());
      break;
    case tvTDateTime:
      val = ReelEnTexte(AValeur.VTDateTime());
      break;
    case tvBoolean:
      val = AValeur.VBoolean() ? u"-1" : u"0";
      break;
    case tvString:
      TXMLUtils::AffecterTexte(AElement, AValeur.VString());
      break;
    case tvSet:
      TXMLUtils::AffecterTexte(AElement,
                               BufferEnHexa(AValeur.VSet().data(), AValeur.VSet().size(), true));
      break;
    case tvBlob:
      TXMLUtils::AffecterTexte(AElement, OctetsEnHexa(AValeur.VBlob(), true));
      break;
    case tvProprietes:
      break;
  }
  TXMLUtils::AffecterAttribut(AElement, u"nom", ANom);
  TXMLUtils::AffecterAttribut(AElement, u"val", val);
}

void LireNiveau(TProprietes& AProps, const TNoeudXml& ANode, int AProfondeur);

TypeValeurProp LireValeur(TypeTypeProp AType, const TNoeudXml& AElement, int AProfondeur) {
  const auto val = [&AElement] { return AElement.Attribut(u"val"); };
  switch (AType) {
    case tvInteger:
      return TexteEnEntier32(val());
    case tvCardinal:
      return static_cast<uint32_t>(TexteEnEntier64(val()));
    case tvInt64:
      return TexteEnEntier64(val());
    case tvDouble:
      return TexteEnReel(val());
    case tvTDateTime:
      return TDateTime(TexteEnReel(val()));
    case tvBoolean:
      return TexteEnBooleen(val());
    case tvString:
      return AjusterFinsDeLigne(TXMLUtils::ValeurTexte(AElement, StringView(), StringView()),
                                TypeStyleFinDeLigne::CRLF);
    case tvProprietes: {
      TProprietes sousNiveau;
      LireNiveau(sousNiveau, AElement, AProfondeur);
      return TypeValeurProp(std::move(sousNiveau));
    }
    case tvSet: {
      TypeByteSet octets{};
      LireHexa(
          AjusterFinsDeLigneParDefaut(TXMLUtils::ValeurTexte(AElement, StringView(), StringView())),
          octets.data(), octets.size());
      return TypeValeurProp::Set(octets.data(), static_cast<uint32_t>(octets.size()));
    }
    case tvBlob: {
      const String texte = TXMLUtils::ValeurTexte(AElement, StringView(), StringView());
      TBytes octets(texte.size() / 2);
      LireHexa(texte, octets.data(), octets.size());
      return TypeValeurProp::Blob(octets);
    }
  }
  return {};
}

// AProfondeur: the levels of the tree above ANode's entries. Elements nest within the parser's
// limit, but each name may add levels of its own: the sum is what is bounded.
void LireNiveau(TProprietes& AProps, const TNoeudXml& ANode, int AProfondeur) {
  for (const TNoeudXml& fils : ANode.Fils()) {
    const TypeTypeProp type = TypePropDepuisBalise(fils.NomLocal());
    const String nom = fils.Attribut(u"nom");
    const int profondeur = AProfondeur + TProprietes::NombreNiveaux(nom);
    if (profondeur > kProfondeurArbresMax)
      throw EExceptionSauvegardeurXML(
          Format(ChargerChaine(SauvegardeurXML_RS_ProprietesTropImbriquees),
                 {int32_t{kProfondeurArbresMax}}));
    AProps.SetValeur(nom, LireValeur(type, fils, profondeur), false);
  }
}

// Writes the levels with an explicit stack: a tree built in memory has no depth limit.
void EcrireNiveaux(const TProprietes& AProps, const TNoeudXml& ANode) {
  struct TNiveauAEcrire {
    const TProprietes* Props;
    TNoeudXml Noeud;
  };
  std::vector<TNiveauAEcrire> aEcrire{{&AProps, ANode}};
  while (!aEcrire.empty()) {
    const TNiveauAEcrire niveau = std::move(aEcrire.back());
    aEcrire.pop_back();
    const TProprietes& props = *niveau.Props;
    for (int32_t i = 0; i < props.NbProprietes(); ++i) {
      const TypeValeurProp& valeur = props.ValeurNumero(i);
      TNoeudXml element = TXMLUtils::AjouterNoeudFils(niveau.Noeud, kBalises[valeur.TypeProp()]);
      if (valeur.TypeProp() == tvProprietes) aEcrire.push_back({&valeur.VProprietes(), element});
      EcrireAttributs(valeur, props.NomNumero(i), element);
    }
  }
}

}  // namespace

void TSauvegardeurXML::Ecrire(const TProprietes& AProps) { EcrireNiveaux(AProps, FNode); }

int32_t TSauvegardeurXML::Lire(TProprietes& AProps) {
  AProps.Vider();
  LireNiveau(AProps, FNode, 0);
  return 0;
}

void TSauvegardeurXML::EcrireXML(const TProprietes& AProps, const TNoeudXml& ANode) {
  TSauvegardeurXML(ANode).Ecrire(AProps);
}

int32_t TSauvegardeurXML::LireXML(TProprietes& AProps, const TNoeudXml& ANode) {
  return TSauvegardeurXML(ANode).Lire(AProps);
}
