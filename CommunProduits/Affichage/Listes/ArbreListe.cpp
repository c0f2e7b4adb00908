/*
 * Builds tree nodes from default values, either with a plain caption or with an empty caption and
 * a newly parsed HTML document of their own.
 */
#include "CommunProduits/Affichage/Listes/ArbreListe.h"

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

TypeTreeNode TypeTreeNode::DefaultTreeNode(StringView ACaption, TObject* AData) {
  TypeTreeNode noeud;
  noeud.Caption = ACaption;
  noeud.Data = AData;
  return noeud;
}

TypeTreeNode TypeTreeNode::DefaultHtmlTreeNode(StringView AHTML, TObject* AData) {
  TypeTreeNode noeud = DefaultTreeNode(u"", AData);
  noeud.HtmlDocument = std::make_shared<THtmlDocument>();
  noeud.HtmlDocument->SetHTMLString(AHTML);
  return noeud;
}
