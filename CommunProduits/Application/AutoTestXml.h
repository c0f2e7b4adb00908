#pragma once

#include <string>

#include "CommunProduits/Plateforme/DocumentXml.h"

// Proves that the XML library writes the XML declaration and resolves namespaced XPath, which
// every settings file relies on. The two operations that can fail on a broken library are virtual,
// so that a test can make each step fail.
class TAutoTestXml {
 public:
  virtual ~TAutoTestXml() = default;

  // Raises Exception "La bibliothèque XML (libxml2) est introuvable ou trop ancienne.\r\nCode = n",
  // n telling how far the test got: 1 no declaration, 2 and 3 a selection that failed.
  void Verifier();

 protected:
  virtual std::string Enregistrer(const IDocumentXml& ADocument);
  virtual TNoeudXml Selectionner(const TNoeudXml& ANoeud, StringView AXPath);
};
