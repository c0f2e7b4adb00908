/*
 * Builds a two-element document in memory, writes it out, then reads its text back through two
 * XPath queries. A failed check sets its code before throwing, and the single catch turns any
 * standard exception into one message carrying the last code set.
 */
#include "CommunProduits/Application/AutoTestXml.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(AutoTestXml, EnteteManquant, u"Entête XML manquant");
KZ_CHAINE_RESSOURCE(AutoTestXml, ErreurSelection, u"Erreur IDOMNodeSelect");

namespace {

// The test's own namespace: an address of nothing.
constexpr char16_t kEspaceNomsAutoTest[] = u"https://autotest.morvane.invalid/xml";

}  // namespace

std::string TAutoTestXml::Enregistrer(const IDocumentXml& ADocument) {
  return ADocument->EnTexteUtf8();
}

TNoeudXml TAutoTestXml::Selectionner(const TNoeudXml& ANoeud, StringView AXPath) {
  return ANoeud.SelectionnerPremier(AXPath);
}

void TAutoTestXml::Verifier() {
  // Still 0 when a library call throws before a check has failed, so the message can also show
  // code 0.
  int32_t code = 0;
  try {
    // The library writes the declaration itself: an "xml" processing instruction is reserved.
    const IDocumentXml document = TDocumentXml::Nouveau();
    TNoeudXml racine = document->Noeud().AjouterElement(u"racine");
    TNoeudXml element = racine.AjouterElementNS(kEspaceNomsAutoTest, u"element");
    element.AjouterTexte(u"valeur");

    const std::string octets = Enregistrer(document);
    if (octets.size() <= 5 || octets.compare(0, 5, "<?xml") != 0) {
      code = 1;
      throw Exception(ChargerChaine(AutoTestXml_RS_EnteteManquant));
    }
    // The prefix exists only for the query: XPath matches the namespace address, while the element
    // was added without a prefix.
    document->SetEspacesNomsSelection(String(u"xmlns:truc='") + kEspaceNomsAutoTest + u"'");
    TNoeudXml texte = Selectionner(document->Noeud(), u"//truc:element/text()");
    if (!texte || texte.Valeur() != u"valeur") {
      code = 2;
      throw Exception(ChargerChaine(AutoTestXml_RS_ErreurSelection));
    }
    // Here name() compares the name as written, so the query finds the element only if it carries
    // no prefix.
    texte = Selectionner(document->Noeud(), u"//*[name()=\"element\"]/text()");
    if (!texte || texte.Valeur() != u"valeur") {
      code = 3;
      throw Exception(ChargerChaine(AutoTestXml_RS_ErreurSelection));
    }
    // The value read is dropped; only an exception fails this step, with code 4.
    code = 4;
    (void)element.AAttribut(u"xmlns");
  } catch (const std::exception&) {
    throw Exception(Format(
        u"La bibliothèque XML (libxml2) est introuvable ou trop ancienne.\r\nCode = %d", {code}));
  }
}
