#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"

#include <string>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/FinsDeLigne.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr const char16_t* kBalises[] = {u"Integer", u"Cardinal", u"Int64",      u"Double",
                                        u"String",  u"Boolean",  u"Proprietes", u"Set",
                                        u"Blob",    u"TDateTime"};

TypeTypeProp TypePropDepuisBalise(StringView ABalise) {
  if (ABalise == u"Extended") return tvDouble;
  for (size_t i = 0; i < std::size(kBalises); ++i)
    if (ABalise == kBalises[i]) return static_cast<TypeTypeProp>(i);
  throw EExceptionSauvegardeurXML(Format(u"Tag de type inconnu : %s", {ABalise}));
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

TypeValeurProp LireValeur(TypeTypeProp AType, const TNoeudXml& AElement) {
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
      TSauvegardeurXML::LireXML(sousNiveau, AElement);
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

}  // namespace

void TSauvegardeurXML::Ecrire(const TProprietes& AProps) {
  for (int32_t i = 0; i < AProps.NbProprietes(); ++i) {
    const TypeValeurProp& valeur = AProps.ValeurNumero(i);
    TNoeudXml element = TXMLUtils::AjouterNoeudFils(FNode, kBalises[valeur.TypeProp()]);
    String val;
    switch (valeur.TypeProp()) {
      case tvInteger:
        val = Decimal(valeur.VInteger());
        break;
      case tvCardinal:
        val = Decimal(valeur.VCardinal());
        break;
      case tvInt64:
        val = Decimal(valeur.VInt64());
        break;
      case tvDouble:
        val = ReelEnTexte(valeur.VDouble());
        break;
      case tvTDateTime:
        val = ReelEnTexte(valeur.VTDateTime());
        break;
      case tvBoolean:
        val = valeur.VBoolean() ? u"-1" : u"0";
        break;
      case tvString:
        TXMLUtils::AffecterTexte(element, valeur.VString());
        break;
      case tvSet:
        TXMLUtils::AffecterTexte(element,
                                 BufferEnHexa(valeur.VSet().data(), valeur.VSet().size(), true));
        break;
      case tvBlob:
        TXMLUtils::AffecterTexte(element, OctetsEnHexa(valeur.VBlob(), true));
        break;
      case tvProprietes:
        EcrireXML(valeur.VProprietes(), element);
        break;
    }
    TXMLUtils::AffecterAttribut(element, u"nom", AProps.NomNumero(i));
    TXMLUtils::AffecterAttribut(element, u"val", val);
  }
}

int32_t TSauvegardeurXML::Lire(TProprietes& AProps) {
  AProps.Vider();
  for (const TNoeudXml& fils : FNode.Fils()) {
    const TypeTypeProp type = TypePropDepuisBalise(fils.NomLocal());
    AProps.SetValeur(fils.Attribut(u"nom"), LireValeur(type, fils), false);
  }
  return 0;
}

void TSauvegardeurXML::EcrireXML(const TProprietes& AProps, const TNoeudXml& ANode) {
  TSauvegardeurXML(ANode).Ecrire(AProps);
}

int32_t TSauvegardeurXML::LireXML(TProprietes& AProps, const TNoeudXml& ANode) {
  return TSauvegardeurXML(ANode).Lire(AProps);
}
